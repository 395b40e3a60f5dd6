/*
 * Builds an AppDelegate whose services all come from objects the test owns, so a test can drive it
 * and then inspect what it did. services() gathers the fields into a ShellServices, adding view
 * factories that return plain labels and that keep the shelf and editors they make in shelf and
 * editorsMade. make() constructs the delegate from those services, and launch() also runs
 * applicationDidFinishLaunching. The harness must outlive the delegate, because several services
 * are lambdas that capture this. addCapture() goes through delegate->state(), so it needs make()
 * first.
 */
#pragma once

#include "TestGIF.h"
#include "analytics/UsageAnalytics.h"
#include "app/shell/AppDelegate.h"
#include "platform/defaults/UserDefaults.h"
#include "support/FakeAlertPresenter.h"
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

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <memory>

namespace glimplet {

// What the shelf was asked to show.
struct ShelfShow {
    // One entry per show() call, holding its arguments as given.
    CaptureItem item;
    QList<QUrl> stackURLs;
    bool keepOpen = false;
};

// Returned by the shelf view factory. It keeps every show() in order and counts dismiss() calls,
// and does nothing else.
class RecordingShelf final : public QuickShelf {
public:
    void show(const CaptureItem& item, const QList<QUrl>& stackURLs, bool keepOpen) override
    {
        shown.append({ item, stackURLs, keepOpen });
    }
    void dismiss() override { ++dismissals; }

    // Oldest first, so back() is the latest request.
    QList<ShelfShow> shown;
    int dismissals = 0;
};

// An editor window that closes like the real one: saves, then reports its capture.
class FakeEditor final : public EditorHandle {
public:
    // saves points at the harness's editorSaves, which every editor the harness makes shares, so
    // it counts saves across all of them. The int must outlive the editor.
    FakeEditor(CaptureItem capture, QList<CaptureItem> pages, std::function<void(QUuid)> onClose, int* saves)
        : capture(std::move(capture))
        , pages(std::move(pages))
        , m_onClose(std::move(onClose))
        , m_saves(saves)
    {
    }
    // No widget exists, so callers asking for the window get nullptr.
    QWidget* window() const override { return nullptr; }
    void show() override { ++shows; }
    // Saves before reporting the close. std::exchange empties m_onClose before the call, so a
    // second close() still saves but reports nothing, and a callback that closes the editor again
    // cannot run twice.
    void close() override
    {
        saveAllPages();
        if (auto onClose = std::exchange(m_onClose, nullptr))
            onClose(capture.id);
    }
    // Also reached through close(), so each close adds one save.
    void saveAllPages() override { ++*m_saves; }

    CaptureItem capture;
    QList<CaptureItem> pages;
    int shows = 0;

private:
    std::function<void(QUuid)> m_onClose;
    int* m_saves;
};

// An application delegate on fakes: a captures folder and defaults of its own, fake screens and overlays,
// a hand-driven timer, scripted dialogs, and views that record what they were given.
struct ShellHarness {
    // Holds the captures folder that capturesFolder(), writeImage paths and addCapture all use.
    TemporaryDataHome home;
    UserDefaults defaults { QString() };
    std::shared_ptr<FakeTextRecognizer> recognizer = std::make_shared<FakeTextRecognizer>();
    FakeAlertPresenter alerts;
    FakeFilePanels panels;
    FakeWorkspace workspace;
    FakePasteboard pasteboard;
    FakeClock clock;
    // Built over &clock, which works because clock is declared earlier and members initialise in
    // declaration order.
    std::shared_ptr<FakeTimer> timer = std::make_shared<FakeTimer>(&clock);
    std::shared_ptr<FakeScreenSource> screens = std::make_shared<FakeScreenSource>();
    std::shared_ptr<FakeScreenAccess> access = std::make_shared<FakeScreenAccess>();
    std::shared_ptr<FakeCaptureOverlays> overlays = std::make_shared<FakeCaptureOverlays>();
    // The lambda reads screens->content.displays on every call, so a test can change the displays
    // after the harness is built.
    FakeDisplayLocator displays { [this] { return screens->content.displays; } };
    // Gets the capture service's usage events, kept apart from the analytics object.
    RecordingUsage captureUsage;
    // Unconfigured (no events, no consent question) until configureAnalytics().
    std::unique_ptr<UsageAnalytics> analytics = std::make_unique<UsageAnalytics>(
        std::nullopt, defaults, [](HttpRequest) -> QCoro::Task<void> { co_return; }, *timer,
        [] { return QStringLiteral("1.0"); });
    // Read through a lambda when the delegate asks, so a test may change it after make().
    QStringList arguments { QStringLiteral("glimplet") };
    int terminations = 0;

    // Repointed each time the delegate asks for a shelf. It stays null until then and points into
    // the unique_ptr handed to the delegate, so it is valid only while the delegate keeps that
    // shelf.
    RecordingShelf* shelf = nullptr;
    // In order of creation. These are raw pointers into editors the delegate owns, so they are
    // valid only while the delegate holds them.
    std::vector<FakeEditor*> editorsMade;
    int editorSaves = 0;
    // What the GIF preview reads from a file: its size, or nothing when it does not decode.
    std::function<std::optional<QSizeF>(const QUrl&)> gifDecoder = [](const QUrl&) {
        // By default every preview animates at 100 by 50. Set a decoder that returns nullopt to
        // test a file that does not decode.
        return std::optional<QSizeF>(QSizeF(100, 50));
    };
    int gifStops = 0;

    std::unique_ptr<AppDelegate> delegate;

    // Analytics configured with a token, consent not yet given.
    void configureAnalytics()
    {
        auto configuration = MixpanelUsageConfiguration::make(
            QStringLiteral("0123456789abcdef0123456789abcdef"), QString(), MixpanelHosts { QStringLiteral("us.example"), {}, {} });
        // Replaces the previous object. services() passes *analytics as it is at that moment, so
        // call this before make().
        analytics = std::make_unique<UsageAnalytics>(
            configuration, defaults, [](HttpRequest) -> QCoro::Task<void> { co_return; }, *timer,
            [] { return QStringLiteral("1.0"); });
    }

    ShellServices services()
    {
        // The timer and alerts objects serve both the shell and the capture services, so both see
        // the same scripted dialogs and the same hand-driven timer. The views are filled in after
        // the aggregate is built.
        ShellServices s { .defaults = defaults,
            .recognizer = recognizer,
            .alerts = alerts,
            .panels = panels,
            .workspace = workspace,
            .pasteboard = pasteboard,
            .timer = *timer,
            .analytics = *analytics,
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

        // Each of these factories returns a new QLabel that only names its view. The harness keeps
        // no pointer to it.
        s.views.popover = [](AppState&, PopoverCallbacks) -> QWidget* { return new QLabel(QStringLiteral("popover")); };
        s.views.introduction = [](std::function<void()>) -> QWidget* { return new QLabel(QStringLiteral("bubble")); };
        s.views.library = [](AppState&, LibraryCallbacks) -> QWidget* { return new QLabel(QStringLiteral("library")); };
        s.views.settings = [](AppSettings&, UsageAnalytics&) -> QWidget* {
            return new QLabel(QStringLiteral("settings"));
        };
        s.views.screenRecordingSetup = []() -> QWidget* { return new QLabel(QStringLiteral("setup")); };
        // With the default decoder this gives animates true and imageSize 100 by 50. With nullopt
        // it gives animates false and an empty QSizeF. stop only counts into gifStops.
        s.views.gifPreview = [this](const QUrl& url) {
            GIFPreviewContent content;
            const std::optional<QSizeF> size = gifDecoder(url);
            content.view = new QLabel(QStringLiteral("gif"));
            content.animates = size.has_value();
            content.imageSize = size.value_or(QSizeF());
            content.stop = [this] { ++gifStops; };
            return content;
        };
        // Each call makes a new shelf and repoints shelf, so after a second call the field refers
        // to the newest one.
        s.views.shelf = [this](AppState&, QuickShelf::EditCallback, QuickShelf::DeleteCallback) {
            auto made = std::make_unique<RecordingShelf>();
            shelf = made.get();
            return std::unique_ptr<QuickShelf>(std::move(made));
        };
        // Each editor gets &editorSaves and the delegate's onClose, so closing it saves once and
        // reports capture.id back to the delegate.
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
        // The new delegate is constructed before the assignment destroys any earlier one, so for a
        // moment both exist over the same services.
        delegate = std::make_unique<AppDelegate>(services());
        return *delegate;
    }
    AppDelegate& launch()
    {
        make().applicationDidFinishLaunching();
        return *delegate;
    }

    QString capturesFolder() const { return home.capturesFolder(); }
    // Missing parent folders are created first. "GIF" goes through writeTestGIF with a single
    // frame. Any other format gets a solid dark cyan RGB32 image; for example, writeImage(p)
    // writes a 40 by 30 PNG.
    QUrl writeImage(const QString& path, QSize size = QSize(40, 30), const char* format = "PNG") const
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (QByteArray(format) == "GIF")
            return writeTestGIF(path, size, 1);
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        image.save(path, format);
        return QUrl::fromLocalFile(path);
    }
    CaptureItem addCapture(const QString& name, std::optional<QUuid> stack = std::nullopt)
    {
        // Writes a 40 by 30 PNG called name in the captures folder, then adds it to the delegate's
        // state, into stack when one is given.
        return delegate->state().addCapture(writeImage(capturesFolder() + QLatin1Char('/') + name), stack);
    }

    static void settle()
    {
        // Five rounds let work posted by other posted work run too. processEvents only handles
        // what is already pending, so nothing here waits for timers or threads.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
};

} // namespace glimplet
