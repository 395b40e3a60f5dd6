#pragma once

#include "TestGIF.h"
#include "analytics/UsageAnalytics.h"
#include "app/model/AppState.h"
#include "app/model/CaptureKey.h"
#include "app/shell/AppDelegate.h"
#include "characters/packs/CharacterPackModel.h"
#include "core/AppSettings.h"
#include "platform/defaults/UserDefaults.h"
#include "support/FakeAlertPresenter.h"
#include "support/FakeCaptureEnvironment.h"
#include "support/FakeCaptureOverlays.h"
#include "support/FakeClock.h"
#include "support/FakeDisplayLocator.h"
#include "support/FakeFilePanels.h"
#include "support/FakePasteboard.h"
#include "support/FakeScreenSource.h"
#include "support/FakeTextRecognizer.h"
#include "support/FakeTimer.h"
#include "support/FakeWorkspace.h"
#include "support/RecordingUsage.h"
#include "support/TemporaryDataHome.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace glimplet {

// What the shelf was asked to show.
struct ShelfShow {
    CaptureItem item;
    QList<QUrl> stackURLs;
    bool keepOpen = false;
};

class RecordingShelf final : public QuickShelf {
public:
    void show(const CaptureItem& item, const QList<QUrl>& stackURLs, bool keepOpen) override
    {
        shown.append({ item, stackURLs, keepOpen });
    }
    void dismiss() override { ++dismissals; }

    QList<ShelfShow> shown;
    int dismissals = 0;
};

// An editor window that closes like the real one: saves, then reports its capture.
class FakeEditor final : public EditorHandle {
public:
    FakeEditor(CaptureItem capture, QList<CaptureItem> pages, std::function<void(QUuid)> onClose, int* saves)
        : capture(std::move(capture))
        , pages(std::move(pages))
        , m_onClose(std::move(onClose))
        , m_saves(saves)
    { }
    QWidget* window() const override { return nullptr; }
    void show() override { ++shows; }
    void close() override
    {
        saveAllPages();
        if (auto onClose = std::exchange(m_onClose, nullptr))
            onClose(capture.id);
    }
    void saveAllPages() override { ++*m_saves; }

    CaptureItem capture;
    QList<CaptureItem> pages;
    int shows = 0;

private:
    std::function<void(QUuid)> m_onClose;
    int* m_saves;
};

// The one fixture of the shell's tests, over a temporary data home and defaults of its own. It serves two
// kinds of test:
// - the views on a capture library on disk: image files in the captures folder, with labels, text and stacks
//   stored before the model starts (state()), so no analysis runs unless a test asks for one;
// - the whole application delegate on fakes (make(), launch()): fake screens and overlays, a hand-driven
//   timer, scripted dialogs, and views that record what they were given.
class ShellFixture : public ::testing::Test {
protected:
    QString capturesFolder() const { return home.capturesFolder(); }
    QString capturePath(const QString& name) const { return capturesFolder() + QLatin1Char('/') + name; }

    // Writes a capture into the captures folder; later calls are newer. GIF names get a real one-frame GIF.
    QUrl write(const QString& name, QSize size = { 40, 30 }, QColor colour = Qt::darkCyan)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        QDir().mkpath(capturesFolder());
        const QString path = capturePath(name);
        const QByteArray format = QFileInfo(name).suffix().toLower() == "gif" ? "GIF" : "PNG";
        if (format == "GIF") {
            // Qt reads GIF but does not write it: the smallest valid one-pixel GIF.
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACwAAAAAAQABAAACAkQBADs="));
        } else {
            EXPECT_TRUE(image.save(path, format));
        }
        // Distinct, increasing times so "newest first" is the order of writing also where the file
        // system keeps no creation time.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(
            QDateTime::currentDateTime().addSecs(m_written++), QFileDevice::FileModificationTime);
        m_stamped.insert(QFileInfo(path).absoluteFilePath());
        return QUrl::fromLocalFile(path);
    }

    static QUrl writePNG(const QString& path, QSize size = { 40, 30 }, QColor colour = Qt::red)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        EXPECT_TRUE(image.save(path, "PNG"));
        return QUrl::fromLocalFile(path);
    }

    static QUrl writeGIF(const QString& path, QSize size = { 20, 10 }, int frames = 3)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        return writeTestGIF(path, size, frames);
    }

    static void writeBytes(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    void store(const QString& name, QStringList labels, QStringList suggestions = {}, QString text = {})
    {
        m_metadata.insert(captureKey(QUrl::fromLocalFile(capturePath(name))),
            CaptureMetadata { std::move(labels), std::move(suggestions), std::move(text) });
        CaptureMetadataStore(defaults, nullptr).save(m_metadata);
    }

    void stack(const QStringList& names)
    {
        const QUuid id = QUuid::createUuid();
        CaptureStackStore stacks(defaults);
        for (const QString& name : names)
            stacks.assign(QUrl::fromLocalFile(capturePath(name)), id);
    }

    AppState& state()
    {
        if (!m_state) {
            QDir().mkpath(capturesFolder());
            // The library orders by creation time. Files written by write() in one test are a moment apart,
            // so their order comes from the modification times write() set instead.
            auto service = std::make_unique<CaptureService>(
                settings, captureFakes.environment(), captureFakes.overlays);
            service->setBirthTimeReader([this](const QFileInfo& info) {
                return m_stamped.contains(info.absoluteFilePath()) ? QDateTime() : info.birthTime();
            });
            m_state = std::make_unique<AppState>(settings,
                std::make_unique<CaptureMetadataStore>(defaults, recognizer),
                std::make_unique<CaptureStackStore>(defaults), std::move(service));
        }
        return *m_state;
    }

    CaptureItem item(const QString& name)
    {
        for (const CaptureItem& item : state().captures()) {
            if (QFileInfo(item.url.path()).fileName() == name)
                return item;
        }
        ADD_FAILURE() << "no capture " << name.toStdString();
        return {};
    }

    // Adds the capture to the library and lets its analysis finish, so nothing runs after the test.
    CaptureItem add(const QUrl& url, std::optional<QUuid> stack = std::nullopt)
    {
        const int before = recognizer->callCount();
        const CaptureItem item = state().addCapture(url, stack);
        EXPECT_TRUE(QTest::qWaitFor([&] { return recognizer->callCount() > before; }, 5000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return recognizer->pendingCount() == 0; }, 5000));
        return item;
    }

    // Waits until `count` recognitions have run in all and none is held, then lets their results land.
    void waitForAnalyses(int count)
    {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return recognizer->callCount() >= count && recognizer->pendingCount() == 0; }, 5000));
        QTest::qWait(10);
    }

    static QStringList namesOf(const QList<CaptureItem>& items)
    {
        QStringList names;
        for (const CaptureItem& item : items)
            names.append(QFileInfo(item.url.path()).fileName());
        return names;
    }

    // ---- The application delegate on fakes ----

    // Analytics configured with a token, consent not yet given.
    void configureAnalytics()
    {
        auto configuration
            = MixpanelUsageConfiguration::make(QStringLiteral("0123456789abcdef0123456789abcdef"), QString(),
                MixpanelHosts { QStringLiteral("us.example"), {}, {} });
        analytics = std::make_unique<UsageAnalytics>(
            configuration, defaults, [](HttpRequest) -> QCoro::Task<void> { co_return; }, *timer,
            [] { return QStringLiteral("1.0"); });
    }

    ShellServices services()
    {
        ShellServices s { .defaults = defaults,
            .recognizer = recognizer,
            .alerts = alerts,
            .panels = panels,
            .workspace = workspace,
            .pasteboard = pasteboard,
            .timer = *timer,
            .analytics = *analytics,
            .characters = characters,
            .capture = { .screens = *screens,
                .access = *access,
                .displays = displays,
                .timer = *timer,
                .clock = clock,
                .analytics = captureUsage,
                .alerts = alerts,
                .ownProcessID = 4242 },
            .overlays = *overlays,
            .views = {},
            .arguments = [this] { return arguments; },
            .terminate = [this] { ++terminations; },
            .hotKeys = false };

        s.views.popover = [this](AppState&, PopoverCallbacks) -> QWidget* {
            ++popoversMade;
            return new QLabel(QStringLiteral("popover"));
        };
        s.views.introduction
            = [](std::function<void()>) -> QWidget* { return new QLabel(QStringLiteral("bubble")); };
        s.views.library
            = [](AppState&, LibraryCallbacks) -> QWidget* { return new QLabel(QStringLiteral("library")); };
        s.views.settings = [](AppSettings&, UsageAnalytics&) -> QWidget* {
            return new QLabel(QStringLiteral("settings"));
        };
        s.views.screenRecordingSetup = []() -> QWidget* { return new QLabel(QStringLiteral("setup")); };
        s.views.gifPreview = [this](const QUrl& url) {
            GIFPreviewContent content;
            const std::optional<QSizeF> size = gifDecoder(url);
            content.view = new QLabel(QStringLiteral("gif"));
            content.animates = size.has_value();
            content.imageSize = size.value_or(QSizeF());
            content.stop = [this] { ++gifStops; };
            return content;
        };
        s.views.shelf = [this](AppState&, QuickShelf::EditCallback, QuickShelf::DeleteCallback) {
            auto made = std::make_unique<RecordingShelf>();
            shelf = made.get();
            return std::unique_ptr<QuickShelf>(std::move(made));
        };
        s.views.editor = [this](const CaptureItem& capture, const QList<CaptureItem>& pages, AppSettings&,
                             std::function<void(QUuid)> onClose) {
            auto made = std::make_unique<FakeEditor>(capture, pages, std::move(onClose), &editorSaves);
            editorsMade.push_back(made.get());
            return std::unique_ptr<EditorHandle>(std::move(made));
        };
        return s;
    }

    AppDelegate& make()
    {
        delegate = std::make_unique<AppDelegate>(services());
        return *delegate;
    }
    AppDelegate& launch()
    {
        make().applicationDidFinishLaunching();
        return *delegate;
    }

    // Writes an image file of `format` at `path`, making its folder; GIFs are real one-frame GIFs.
    static QUrl writeImage(const QString& path, QSize size = QSize(40, 30), const char* format = "PNG")
    {
        if (QByteArray(format) == "GIF")
            return writeGIF(path, size, 1);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        image.save(path, format);
        return QUrl::fromLocalFile(path);
    }
    // Writes a capture and adds it to the delegate's library.
    CaptureItem addCapture(const QString& name, std::optional<QUuid> stack = std::nullopt)
    {
        return delegate->state().addCapture(writeImage(capturePath(name)), stack);
    }

    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    TemporaryDataHome home;
    UserDefaults defaults { QString() };
    AppSettings settings { defaults };
    std::shared_ptr<FakeTextRecognizer> recognizer = std::make_shared<FakeTextRecognizer>();
    FakeCaptureEnvironment captureFakes;

    // What the delegate is made of.
    FakeAlertPresenter alerts;
    FakeFilePanels panels;
    FakeWorkspace workspace;
    FakePasteboard pasteboard;
    FakeClock clock;
    std::shared_ptr<FakeTimer> timer = std::make_shared<FakeTimer>(&clock);
    std::shared_ptr<FakeScreenSource> screens = std::make_shared<FakeScreenSource>();
    std::shared_ptr<FakeScreenAccess> access = std::make_shared<FakeScreenAccess>();
    std::shared_ptr<FakeCaptureOverlays> overlays = std::make_shared<FakeCaptureOverlays>();
    FakeDisplayLocator displays { [this] { return screens->content.displays; } };
    RecordingUsage captureUsage;
    // Unconfigured (no events, no consent question) until configureAnalytics().
    std::unique_ptr<UsageAnalytics> analytics = std::make_unique<UsageAnalytics>(
        std::nullopt, defaults, [](HttpRequest) -> QCoro::Task<void> { co_return; }, *timer,
        [] { return QStringLiteral("1.0"); });
    QStringList arguments { QStringLiteral("glimplet") };
    int terminations = 0;

    RecordingShelf* shelf = nullptr;
    std::vector<FakeEditor*> editorsMade;
    int editorSaves = 0;
    // What the GIF preview reads from a file: its size, or nothing when it does not decode.
    std::function<std::optional<QSizeF>(const QUrl&)> gifDecoder
        = [](const QUrl&) { return std::optional<QSizeF>(QSizeF(100, 50)); };
    int gifStops = 0;
    int popoversMade = 0;

    // Made last so that it goes first, before the fakes it holds.
    // An empty character library of the test's own, with no generation service.
    QTemporaryDir characterFolder;
    CharacterPackModel characters { CharacterPackLibrary(characterFolder.path()), nullptr };
    std::unique_ptr<AppDelegate> delegate;

private:
    QMap<QString, CaptureMetadata> m_metadata;
    QSet<QString> m_stamped;
    std::unique_ptr<AppState> m_state;
    int m_written = -1000;
};

} // namespace glimplet
