#pragma once

#include "analytics/UsageRecorder.h"
#include "core/CaptureItem.h"
#include "editor/model/EditorDocument.h"
#include "editor/model/EditorProjectStore.h"
#include "editor/model/MacRecipeLibrary.h"
#include "editor/window/EditorCharacterService.h"
#include "editor/window/EditorRasterLoader.h"
#include "editor/window/EditorRedactionDetector.h"
#include "editor/window/EditorServices.h"
#include "editor/window/EditorView.h"
#include "platform/defaults/UserDefaults.h"
#include "support/FakeAlertPresenter.h"
#include "support/FakeClock.h"
#include "support/FakeFilePanels.h"
#include "support/FakePasteboard.h"
#include "support/FakeTextRecognizer.h"
#include "support/FakeTimer.h"
#include "support/RecordingUsage.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QThreadPool>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

namespace glimplet {

// A door that worker threads wait at until the test opens it. Closed doors hold workers; an open one
// lets everyone through.
class WorkerGate {
public:
    void close()
    {
        std::lock_guard lock(m_mutex);
        m_open = false;
    }
    void open()
    {
        {
            std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_changed.notify_all();
    }
    void pass()
    {
        std::unique_lock lock(m_mutex);
        ++m_waiting;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
        --m_waiting;
    }
    // Whether a worker is held at the door now.
    bool hasWaiting()
    {
        std::lock_guard lock(m_mutex);
        return m_waiting > 0;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = true;
    int m_waiting = 0;
};

// Decodes real files, like the program's loader, but can hold its workers at a gate and counts its calls.
class GatedRasterLoader final : public EditorRasterLoader {
public:
    std::optional<ScreenshotEditorRaster> loadRaster(const QString& path, std::stop_token stop) const override
    {
        ++loads;
        loadGate.pass();
        return ScreenshotEditorRaster::loadRaster(path, stop);
    }
    std::optional<ScreenshotEditorRaster> redactedRaster(
        const QImage& image, const ScreenshotRedactionMask& mask, std::stop_token stop) const override
    {
        ++renders;
        renderGate.pass();
        const std::optional<QImage> redacted = mask.redactImage(image);
        if (!redacted)
            return std::nullopt;
        return ScreenshotEditorRaster::makeRasterTiles(*redacted, stop);
    }

    mutable WorkerGate loadGate;
    mutable WorkerGate renderGate;
    mutable std::atomic<int> loads = 0;
    mutable std::atomic<int> renders = 0;
};

// Answers every scan with `regions`, or with `failure` when set.
class FakeRedactionDetector final : public EditorRedactionDetector {
public:
    std::expected<QList<RedactionRegion>, QString> detect(const QImage& image, std::stop_token) const override
    {
        ++scans;
        gate.pass();
        std::lock_guard lock(mutex);
        lastImageSize = image.size();
        if (failure)
            return std::unexpected(*failure);
        return regions;
    }

    mutable std::mutex mutex;
    QList<RedactionRegion> regions;
    std::optional<QString> failure;
    mutable QSize lastImageSize;
    mutable WorkerGate gate;
    mutable std::atomic<int> scans = 0;
};

// The character service as a script: each availability check publishes the next scripted answer (the
// last one repeats); a failed check publishes the "connection" availability, as the model does.
class FakeCharacterService final : public EditorCharacterService {
public:
    struct Availability {
        bool available = false;
        std::optional<QString> reason;
        friend bool operator==(const Availability&, const Availability&) = default;
    };

    bool checksAvailability() const override { return remote; }
    QCoro::Task<> refreshAvailability() override
    {
        ++checks;
        if (!answers.empty()) {
            current = answers.front();
            if (answers.size() > 1)
                answers.pop_front();
        }
        Q_EMIT availabilityChanged();
        co_return;
    }
    bool isAvailable() const override { return current.available; }
    QStringList savedCharacterIDs() const override { return savedCharacters; }
    std::optional<QString> availabilityReason() const override { return current.reason; }
    QCoro::Task<> deleteCharacter(QString id) override
    {
        deleted.append(id);
        co_return;
    }

    QDialog* makeCreationSheet(QWidget* parent, EditorCreationSheetRequest request) override
    {
        sheetRequests.push_back(request);
        return EditorCharacterService::makeCreationSheet(parent, std::move(request));
    }

    static Availability connectionFailure() { return { false, QStringLiteral("connection") }; }

    bool remote = true;
    Availability current;
    std::deque<Availability> answers;
    int checks = 0;
    QStringList deleted;
    QStringList savedCharacters;
    // How the editor asked for each creation sheet.
    std::vector<EditorCreationSheetRequest> sheetRequests;
};

// A captures folder, in-memory defaults, a recipe library of its own and fakes for every editor service.
struct EditorHarness {
    QTemporaryDir folder;
    UserDefaults defaults { QString() };
    MacRecipeLibrary recipes { folder.filePath(QStringLiteral("recipes")), defaults };
    RecordingUsage usage;
    FakeAlertPresenter alerts;
    FakeClock clock;
    FakeTimer timer { &clock };
    GatedRasterLoader rasters;
    FakeRedactionDetector detector;
    FakeCharacterService characters;
    FakeTextRecognizer recognizer;
    FakePasteboard pasteboard;
    FakeFilePanels filePanels;
    EditorProjectStore store;

    // Workers the editor started may still be running (a page closed during a load); they reach the fakes
    // above, so those stay until every worker is done.
    ~EditorHarness()
    {
        rasters.loadGate.open();
        rasters.renderGate.open();
        detector.gate.open();
        QThreadPool::globalInstance()->waitForDone();
    }

    EditorServices services()
    {
        return { usage, alerts, defaults, recipes, timer, rasters, detector, characters, clock, recognizer,
            pasteboard, filePanels };
    }

    // A PNG capture filled with one colour, at 72 DPI (one pixel a point); returns its path.
    QString writeCapture(const QString& name, QSize size = QSize(64, 48), QColor color = Qt::darkCyan) const
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        image.setDotsPerMeterX(2835);
        image.setDotsPerMeterY(2835);
        const QString path = folder.filePath(name);
        image.save(path, "PNG");
        return path;
    }
    CaptureItem captureItem(const QString& path) const
    {
        return CaptureItem { QUuid::createUuid(), QUrl::fromLocalFile(path),
            QDateTime::currentDateTimeUtc() };
    }
    QString projectPath(const QString& capturePath) const { return store.projectURL(capturePath); }

    // An editor view of a one-colour capture of `captureSize` points, shown at `windowSize` without
    // animations; events are processed once.
    std::unique_ptr<EditorView> showView(EditorDocument& document, AppSettings& settings,
        QSize captureSize = QSize(400, 300), QSize windowSize = QSize(1080, 760))
    {
        auto view = std::make_unique<EditorView>(services(),
            captureItem(writeCapture(QStringLiteral("page.png"), captureSize)), QSizeF(captureSize), document,
            settings, std::function<void()> {});
        view->setReduceMotion(true);
        view->resize(windowSize);
        view->show();
        QCoreApplication::processEvents();
        return view;
    }

    // Processes events until `done` holds or `timeout` passes; worker results come back through the
    // event loop.
    template <typename Predicate>
    static bool waitUntil(Predicate done, std::chrono::milliseconds timeout = std::chrono::seconds(5))
    {
        QDeadlineTimer deadline(timeout);
        while (!done()) {
            if (deadline.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }
};

} // namespace glimplet
