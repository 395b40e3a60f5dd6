#pragma once

#include "app/model/AppState.h"
#include "app/shell/HotKeyManager.h"
#include "app/shell/ManagedWindowController.h"
#include "app/shell/Popover.h"
#include "app/shell/ShellServices.h"
#include "app/shell/StatusItem.h"
#include "capture/service/CaptureResult.h"
#include "core/AppSettings.h"
#include "core/CaptureItem.h"
#include "core/CaptureMode.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QUuid>
#include <map>
#include <memory>
#include <optional>

namespace glimplet {

// Whether the program shows itself as a regular application (in the task bar, with its windows) or only
// as its tray icon.
enum class ActivationPolicy { regular, accessory };

// Deletes a QObject on a later turn, so it can be dropped from inside its own callbacks.
struct DeleteLater {
    void operator()(QObject* object) const
    {
        if (object)
            object->deleteLater();
    }
};

// The application: it owns the model, the tray icon and its popover, the shortcuts, the quick shelf and
// every window, and is where captures, file actions and imports start. One instance for the whole run, on
// the main thread.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    static inline const QString demoEditorArgument = QStringLiteral("--demo-editor");
    static inline const QString demoShelfArgument = QStringLiteral("--demo-shelf");
    static inline const QString demoPopoverArgument = QStringLiteral("--demo-popover");
    static inline const QString introductionShownKey
        = QStringLiteral("Glimplet.didShowMenuBarIntroduction.v3");
    static constexpr std::chrono::milliseconds captureDelay { 160 };
    static constexpr std::chrono::milliseconds introductionDelay { 450 };
    static constexpr std::chrono::milliseconds popoverAfterIntroductionDelay { 120 };
    static constexpr std::chrono::milliseconds demoPopoverDelay { 600 };
    static constexpr QSize popoverSize { 350, 360 };
    static constexpr QSize introductionSize { 238, 82 };

    // Builds the model from the stored settings and library; shows nothing yet.
    explicit AppDelegate(ShellServices services, QObject* parent = nullptr);
    ~AppDelegate() override;

    AppState& state() const { return *m_state; }
    AppSettings& settings() const { return *m_settings; }
    const ShellServices& services() const { return m_services; }

    // Lifecycle.
    void applicationDidFinishLaunching();
    void applicationWillTerminate();
    // Imports the files into the library away from the main thread and opens the first one imported.
    void openURLs(const QList<QUrl>& urls);
    // Whether imports started by openURLs or importImages are still going on.
    bool isImporting() const { return m_importsRunning > 0; }
    void openDemoEditor();
    void showDemoShelf();
    void quitApp();
    void requestAnalyticsConsentIfNeeded();
    void restoreAccessoryPolicyIfIdle();
    bool hasDemoArgument() const;
    bool hasArgument(const QString& argument) const;
    ActivationPolicy activationPolicy() const { return m_activationPolicy; }

    // Captures.
    void capture(CaptureMode mode);

    // The tray icon, its popover and the first-run bubble.
    void setUpStatusItem();
    void toggleStatusPopover();
    void showStatusPopover();
    void showMenuBarIntroductionIfNeeded();
    void dismissMenuBarIntroduction(bool openPopover);

    // Windows.
    void openCapture(const CaptureItem& item);
    void openSettings();
    void showCaptureLibrary();
    void showScreenRecordingSetup();
    // The content size of the preview window for a GIF of `imageSize` points.
    static QSizeF gifPreviewContentSize(const QSizeF& imageSize);

    // File actions and import.
    void copyCapture(const CaptureItem& item);
    void saveCaptureAs(const CaptureItem& item);
    void trashCapture(const CaptureItem& item);
    void trashLibraryCapture(const CaptureItem& item);
    std::expected<void, LibraryError> deleteCaptureClosingWindows(const CaptureItem& item);
    void revealCapture(const CaptureItem& item);
    void revealCaptureFolder();
    void importImages();
    // What importing one file came to: the path of the file made in the library, or the alert text that
    // says why not (empty for a file that is simply not an image, which is passed over without a word).
    using ImportResult = std::expected<QString, QString>;
    // Reads and decodes `source` and stores it in `folder` under a free name; safe on any thread.
    static ImportResult importFile(const QString& source, const QString& folder, const QDateTime& localTime);
    // "Imported yyyy-MM-dd HH.mm.ss.<ext>" in `folder`, with " 2", " 3", … before the dot until no file
    // has the name. The source's extension is kept (as written) when the library lists it, else "png".
    static QString importDestination(
        const QString& folder, const QString& sourcePath, const QDateTime& localTime);

    // What tests and the views look at.
    StatusItem* statusItem() const { return m_statusItem; }
    HotKeyManager* hotKeyManager() const { return m_hotKeyManager; }
    QuickShelf* shelfController() const { return m_shelfController.get(); }
    StatusPopoverController* statusPopover() const { return m_statusPopover.get(); }
    Popover* menuBarIntroductionPopover() const { return m_menuBarIntroductionPopover; }
    ManagedWindowController* settingsWindowController() const { return m_settingsWindowController.get(); }
    ManagedWindowController* screenRecordingSetup() const { return m_screenRecordingSetup.get(); }
    ManagedWindowController* captureLibraryWindowController() const
    {
        return m_captureLibraryWindowController.get();
    }
    ManagedWindowController* gifPreview() const { return m_gifPreview.get(); }
    const std::map<QUuid, std::unique_ptr<EditorHandle>>& editors() const { return m_editors; }

Q_SIGNALS:
    void activationPolicyChanged(ActivationPolicy policy);

private:
    // One capture request's newest capture, shared by every result of the request.
    struct LastItemCell {
        std::optional<CaptureItem> item;
    };
    using Controller = std::unique_ptr<ManagedWindowController, DeleteLater>;

    QCoro::Task<> importAndOpen(QList<QUrl> urls);
    void beginCapture(CaptureMode mode, bool repeated, std::shared_ptr<LastItemCell> cell);
    void finishCapture(CaptureResult result, bool repeated, const std::shared_ptr<LastItemCell>& cell);
    void setActivationPolicy(ActivationPolicy policy);
    void activateRegularPolicy();
    bool windowsIdle() const;
    void closeStatusPopover();
    void showAlert(const QString& text);
    void showPopover(Popover* popover);
    void closeEditor(const QUuid& id);
    void openGIFPreview(const CaptureItem& item);
    Controller makeWindow(QWidget* content, const QString& title, QSize size, std::function<void()> onClose);
    QPointer<AppDelegate> weak() { return QPointer<AppDelegate>(this); }
    // A callback for a view that calls `method` on this delegate while it still exists.
    template <typename... Args> auto forwardTo(void (AppDelegate::*method)(Args...))
    {
        return [self = weak(), method](Args... args) {
            if (self)
                (self.data()->*method)(args...);
        };
    }

    ShellServices m_services;
    std::unique_ptr<AppSettings> m_settings;
    std::unique_ptr<AppState> m_state;
    StatusItem* m_statusItem = nullptr;
    HotKeyManager* m_hotKeyManager = nullptr;
    std::unique_ptr<QuickShelf> m_shelfController;
    std::unique_ptr<StatusPopoverController> m_statusPopover;
    Controller m_settingsWindowController;
    Controller m_screenRecordingSetup;
    Controller m_captureLibraryWindowController;
    QPointer<Popover> m_menuBarIntroductionPopover;
    std::map<QUuid, std::unique_ptr<EditorHandle>> m_editors;
    Controller m_gifPreview;
    QUrl m_gifPreviewFile;
    ActivationPolicy m_activationPolicy = ActivationPolicy::accessory;
    int m_importsRunning = 0;
    // The alert text on screen, and the different texts that wait for it to close (a few at most).
    static constexpr qsizetype maximumWaitingAlerts = 4;
    std::optional<QString> m_alertShown;
    QStringList m_waitingAlerts;
};

} // namespace glimplet
