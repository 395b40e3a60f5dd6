/*
 * Checks the address rule in Workspace::isOpenable and several DesktopWorkspace behaviours: it
 * passes on only openable addresses, reveals files by opening their containing folders when no
 * session bus is connected, and supplies file icons. It also checks that FakeWorkspace records its
 * calls under the same address rule. The URL tests register UrlCatcher through CatchScheme as the
 * QDesktopServices handler for chosen schemes, so each opened URL lands in catcher.urls and never
 * reaches the desktop. Each test declares the catcher before its CatchScheme, so the handlers are
 * unset before the catcher they point to is destroyed.
 */
#include "platform/workspace/DesktopWorkspace.h"
#include "support/FakeWorkspace.h"

#include <QDBusConnection>
#include <QDesktopServices>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace glimplet {

namespace {

// Catches what QDesktopServices would hand to the desktop.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Every URL handed to open, in arrival order; tests compare the whole list, so a duplicate
    // would fail them.
    QList<QUrl> urls;
public Q_SLOTS:
    // QDesktopServices finds this slot by the name "open" at run time, so renaming it or changing
    // its parameter breaks the registration.
    void open(const QUrl& url) { urls.append(url); }
};

struct CatchScheme {
    explicit CatchScheme(UrlCatcher& catcher, std::initializer_list<const char*> schemes)
    {
        for (const char* scheme : schemes) {
            m_schemes.append(QString::fromLatin1(scheme));
            // Passes the copy kept in m_schemes, the same string the destructor later unsets.
            QDesktopServices::setUrlHandler(m_schemes.last(), &catcher, "open");
        }
    }
    // Unsets each scheme this object set, so a later test that catches nothing gets the normal
    // handling back.
    ~CatchScheme()
    {
        for (const QString& scheme : m_schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QStringList m_schemes;
};

} // namespace

TEST(Workspace, OnlyPlainAddressesAreOpenable)
{
    struct Case {
        const char* url;
        bool openable;
    };
    // The file cases expect only local files, with no host, to count as openable; an https address
    // with no host and the empty string are both refused.
    const Case cases[] = {
        { "https://example.com/a?b=c", true },
        { "http://127.0.0.1:8080/", true },
        { "HTTPS://EXAMPLE.COM", true },
        { "mailto:someone@example.com", true },
        { "file:///home/user/Pictures/a.png", true },
        { "https://", false },
        { "javascript:alert(1)", false },
        { "ftp://example.com/file", false },
        { "smb://server/share", false },
        { "x-scheme-handler:whatever", false },
        { "file://remote-host/share/a.png", false },
        { "", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Workspace::isOpenable(QUrl(QString::fromLatin1(c.url))), c.openable) << c.url;
}

TEST(DesktopWorkspace, OpensOnlyOpenableAddresses)
{
    UrlCatcher catcher;
    // ftp is caught too, so a refused address that openUrl passed on anyway would show up in
    // catcher.urls; the last check proves only the https one arrived.
    CatchScheme catching(catcher, { "https", "ftp" });
    DesktopWorkspace& workspace = DesktopWorkspace::shared();
    EXPECT_TRUE(workspace.openUrl(QUrl(QStringLiteral("https://example.com/help"))));
    EXPECT_FALSE(workspace.openUrl(QUrl(QStringLiteral("ftp://example.com/x"))));
    EXPECT_EQ(catcher.urls, QList<QUrl> { QUrl(QStringLiteral("https://example.com/help")) });
}

TEST(DesktopWorkspace, RevealWithoutAFileManagerOpensEachContainingFolder)
{
    // Traced from the input: both Captures files give one /data/Captures, c.gif gives /data/Other,
    // and the path ending in a slash names the folder itself, so its container /data comes last;
    // duplicates collapse in first-seen order.
    EXPECT_EQ(DesktopWorkspace::containingFolders(
                  { QStringLiteral("/data/Captures/a.png"), QStringLiteral("/data/Captures/b.png"),
                      QStringLiteral("/data/Other/c.gif"), QStringLiteral("/data/Captures/") }),
        (QStringList { "/data/Captures", "/data/Other", "/data" }));

    // The tests run without a session bus, so the request goes straight to the folder.
    if (QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "a session bus is present; the file manager would be asked";
    UrlCatcher catcher;
    CatchScheme catching(catcher, { "file" });
    QTemporaryDir dir;
    // The file need not exist; only its directory is expected to be opened.
    DesktopWorkspace::shared().revealFiles({ dir.filePath(QStringLiteral("shot.png")) });
    EXPECT_EQ(catcher.urls, QList<QUrl> { QUrl::fromLocalFile(dir.path()) });
}

TEST(DesktopWorkspace, FileIconsComeFromTheDesktop)
{
    QTemporaryDir dir;
    EXPECT_FALSE(DesktopWorkspace::shared().fileIcon(dir.path()).isNull());
}

TEST(FakeWorkspace, KeepsTheRealAddressContract)
{
    FakeWorkspace fake;
    EXPECT_TRUE(fake.openUrl(QUrl(QStringLiteral("https://example.com"))));
    EXPECT_FALSE(fake.openUrl(QUrl(QStringLiteral("javascript:x"))));
    fake.opensUrls = false;
    EXPECT_FALSE(fake.openUrl(QUrl(QStringLiteral("https://example.com/2"))));
    fake.revealFiles({ QStringLiteral("/a/b.png") });
    fake.beep();
    // Traced: openedUrls holds both https addresses, the second one included although opensUrls
    // was false and the call returned false, while refusedUrls holds only the javascript address
    // that fails isOpenable.
    EXPECT_EQ(fake.openedUrls.size(), 2);
    EXPECT_EQ(fake.refusedUrls.size(), 1);
    EXPECT_EQ(fake.revealed, QList<QStringList> { { QStringLiteral("/a/b.png") } });
    EXPECT_EQ(fake.beeps, 1);
}

} // namespace glimplet

#include "WorkspaceTest.moc"
