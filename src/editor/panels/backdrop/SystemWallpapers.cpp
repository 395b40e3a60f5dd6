#include "editor/panels/backdrop/SystemWallpapers.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace glimplet {

namespace {

// Orders names as a file browser does: runs of digits by their value, everything else ignoring case.
bool precedes(const QString& a, const QString& b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            auto run = [](const QString& text, qsizetype& at) {
                while (at < text.size() && text[at] == QLatin1Char('0') && at + 1 < text.size()
                    && text[at + 1].isDigit())
                    ++at;
                const qsizetype start = at;
                while (at < text.size() && text[at].isDigit())
                    ++at;
                return QStringView(text).mid(start, at - start);
            };
            const QStringView x = run(a, i);
            const QStringView y = run(b, j);
            if (x.size() != y.size())
                return x.size() < y.size();
            if (const int order = x.compare(y); order != 0)
                return order < 0;
            continue;
        }
        const char32_t x = a[i].toCaseFolded().unicode();
        const char32_t y = b[j].toCaseFolded().unicode();
        if (x != y)
            return x < y;
        ++i;
        ++j;
    }
    return a.size() - i < b.size() - j;
}

} // namespace

QStringList SystemWallpapers::defaultFolders()
{
    // Desktops install their sets one folder down (backgrounds/gnome, backgrounds/sway …); only the
    // folders named here are read, never their sub-folders.
    return { QStringLiteral("/usr/share/backgrounds"), QStringLiteral("/usr/share/backgrounds/gnome"),
        QStringLiteral("/usr/share/backgrounds/mate"), QStringLiteral("/usr/share/backgrounds/sway"),
        QStringLiteral("/usr/share/backgrounds/xfce"), QStringLiteral("/usr/share/wallpapers"),
        QStringLiteral("/usr/share/images/desktop-base") };
}

SystemWallpapers& SystemWallpapers::system()
{
    static SystemWallpapers wallpapers(defaultFolders());
    return wallpapers;
}

SystemWallpapers::SystemWallpapers(QStringList folders)
    : m_folders(std::move(folders))
{ }

const QStringList& SystemWallpapers::files()
{
    if (!m_files)
        m_files = list(m_folders);
    return *m_files;
}

QStringList SystemWallpapers::list(const QStringList& folders)
{
    static const QStringList extensions { QStringLiteral("heic"), QStringLiteral("jpg"),
        QStringLiteral("jpeg"), QStringLiteral("png") };
    QList<QFileInfo> found;
    for (const QString& folder : folders) {
        // Hidden entries are left out by not asking for them; a missing folder lists nothing.
        const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot);
        for (const QFileInfo& entry : entries) {
            if (extensions.contains(entry.suffix().toLower()))
                found.append(entry);
        }
    }
    // Stable, so a name found in two folders keeps the earlier folder's entry first.
    std::stable_sort(found.begin(), found.end(),
        [](const QFileInfo& a, const QFileInfo& b) { return precedes(a.fileName(), b.fileName()); });
    QStringList files;
    files.reserve(found.size());
    for (const QFileInfo& entry : found)
        files.append(entry.absoluteFilePath());
    return files;
}

} // namespace glimplet
