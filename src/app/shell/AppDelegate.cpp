/*
 * Sets up the application shell. It builds the settings, the metadata and stack stores and the
 * capture service, and moves them into the app state. On launch it wires up the shelf, hot keys,
 * status item and the command-line demo modes. It owns the windows and controllers and tears them
 * down in the destructor before the state they refer to. Callbacks stored in other objects capture
 * a weak reference and check it first. It also switches the activation policy between regular and
 * accessory as windows come and go, and queues alerts so that one modal loop never runs inside
 * another.
 */
#include "app/shell/AppDelegate.h"

#include "analytics/UsageAnalytics.h"
#include "app/model/CaptureMetadataStore.h"
#include "app/model/CaptureStackStore.h"
#include "characters/packs/CharacterPackModel.h"
#include "platform/async/Timer.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dialogs/AlertPresenter.h"
#include "platform/log/Log.h"

#include <QCoroTask>

namespace glimplet {

namespace {
    QCoro::Task<> resumeCharacterGenerationIfAllowed(CharacterPackModel* model)
    {
        // The flag is cleared before the await, so it is already off while generation resumes.
        if (!model->mayResumeAfterLaunch())
            co_return;
        model->setMayResumeAfterLaunch(false);
        co_await model->resumeGeneration();
    }
}

AppDelegate::AppDelegate(ShellServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    // Settings come first because the service and the state both refer to it; the stores and the
    // service are then moved into the state, which owns them.
    m_settings = std::make_unique<AppSettings>(m_services.defaults);
    auto metadataStore = std::make_unique<CaptureMetadataStore>(m_services.defaults, m_services.recognizer);
    auto stackStore = std::make_unique<CaptureStackStore>(m_services.defaults);
    auto captureService = std::make_unique<CaptureService>(
        *m_settings, m_services.capture, m_services.overlays, m_services.libraryDirectory);
    // The model reads the captures folder and the stored metadata as it is made.
    m_state = std::make_unique<AppState>(
        *m_settings, std::move(metadataStore), std::move(stackStore), std::move(captureService));
}

AppDelegate::~AppDelegate()
{
    // Windows and the shelf refer to the model; they go first.
    m_editors.clear();
    m_gifPreview.reset();
    m_settingsWindowController.reset();
    m_captureLibraryWindowController.reset();
    m_screenRecordingSetup.reset();
    m_shelfController.reset();
    // The popover is deleted only when one was created.
    if (m_statusPopover && m_statusPopover->popover)
        delete m_statusPopover->popover;
    delete m_menuBarIntroductionPopover;
}

bool AppDelegate::hasArgument(const QString& argument) const
{
    // arguments is an optional function; without it, no argument is ever present.
    return m_services.arguments && m_services.arguments().contains(argument);
}

bool AppDelegate::hasDemoArgument() const
{
    return hasArgument(demoEditorArgument) || hasArgument(demoShelfArgument) || hasArgument(demoPopoverArgument);
}

void AppDelegate::applicationDidFinishLaunching()
{
    const bool demo = hasDemoArgument();
    // Demo launches record no usage event.
    if (!demo)
        m_services.analytics.record(UsageEvent::feature(UsageFeature::appOpened));

    CharacterPackModel& characters = m_services.characters;
    // Both tasks run on their own; the empty callbacks discard the results, and passing this as
    // the context means no callback is invoked once the delegate is gone.
    QCoro::connect(resumeCharacterGenerationIfAllowed(&characters), this, [] { });
    QCoro::connect(characters.refreshServiceAvailability(), this, [] { });

    // Demo runs use the regular policy; otherwise the program starts as an accessory.
    setActivationPolicy(demo ? ActivationPolicy::regular : ActivationPolicy::accessory);

    if (m_services.views.shelf) {
        m_shelfController = m_services.views.shelf(
            *m_state,
            [self = weak()](const CaptureItem& item) {
                if (self)
                    self->openCapture(item);
            },
            [self = weak()](const CaptureItem& item) -> std::expected<void, LibraryError> {
                // Once the delegate is gone, a delete request reports success without doing
                // anything.
                if (!self)
                    return {};
                return self->deleteCaptureClosingWindows(item);
            });
    }

    if (m_services.hotKeys) {
        m_hotKeyManager = new HotKeyManager(this);
        m_hotKeyManager->handler = [self = weak()](CaptureMode mode) {
            if (self)
                self->capture(mode);
        };
        m_hotKeyManager->registerHotKeys();
    }

    setUpStatusItem();
    if (!demo)
        showMenuBarIntroductionIfNeeded();

    Timer& timer = m_services.timer;
    if (hasArgument(demoEditorArgument)) {
        // A zero delay runs the demo on a later turn of the event loop, after this method has
        // returned.
        timer.schedule(std::chrono::milliseconds(0), this, [self = weak()] {
            if (self)
                self->openDemoEditor();
        });
    } else if (hasArgument(demoShelfArgument)) {
        timer.schedule(std::chrono::milliseconds(0), this, [self = weak()] {
            if (self)
                self->showDemoShelf();
        });
    } else if (hasArgument(demoPopoverArgument)) {
        timer.schedule(demoPopoverDelay, this, [self = weak()] {
            if (!self || !self->m_statusItem)
                return;
            // The popover is shown only if it is not already up.
            if (!self->m_statusPopover || !self->m_statusPopover->popover
                || !self->m_statusPopover->popover->isShown())
                self->showStatusPopover();
        });
    }
}

void AppDelegate::openDemoEditor()
{
    const auto file = m_state->captureService().makeDemoCapture();
    if (!file) {
        showAlert(message(file.error()));
        return;
    }
    openCapture(m_state->addCapture(*file));
}

void AppDelegate::showDemoShelf()
{
    const auto file = m_state->captureService().makeDemoCapture();
    if (!file) {
        showAlert(message(file.error()));
        return;
    }
    const CaptureItem item = m_state->addCapture(*file);
    if (m_shelfController)
        m_shelfController->show(item, {}, hasArgument(demoShelfArgument));
}

void AppDelegate::quitApp()
{
    if (m_services.terminate)
        m_services.terminate();
}

void AppDelegate::applicationWillTerminate()
{
    // Every open editor saves all its pages before the program ends.
    for (const auto& [id, editor] : m_editors)
        editor->saveAllPages();
}

void AppDelegate::setActivationPolicy(ActivationPolicy policy)
{
    // The signal is emitted only when the policy actually changes.
    if (m_activationPolicy == policy)
        return;
    m_activationPolicy = policy;
    Q_EMIT activationPolicyChanged(policy);
}

void AppDelegate::activateRegularPolicy()
{
    setActivationPolicy(ActivationPolicy::regular);
}

bool AppDelegate::windowsIdle() const
{
    return m_editors.empty() && !m_gifPreview && !m_settingsWindowController && !m_captureLibraryWindowController;
}

void AppDelegate::restoreAccessoryPolicyIfIdle()
{
    // Nothing is scheduled while any window is open or a demo mode is active.
    if (!windowsIdle() || hasDemoArgument())
        return;
    // A window opened on this same turn keeps the program regular.
    m_services.timer.schedule(std::chrono::milliseconds(0), this, [self = weak()] {
        if (self && self->windowsIdle())
            self->setActivationPolicy(ActivationPolicy::accessory);
    });
}

void AppDelegate::requestAnalyticsConsentIfNeeded()
{
    UsageAnalytics& analytics = m_services.analytics;
    // No question is asked without an analytics configuration, or once any value is stored under
    // the consent key.
    if (!analytics.configuration())
        return;
    if (analytics.defaults().contains(UsageAnalytics::consentKey))
        return;
    Alert alert;
    alert.messageText = QStringLiteral("Share usage analytics?");
    alert.informativeText = QStringLiteral(
        "Help improve Glimplet by sharing feature usage, such as capture modes, zoom, and GIF duration, with "
        "Mixpanel. Your screenshots, text, filenames, and account details are never included. You can change "
        "this in Settings → Privacy.");
    alert.buttons = { QStringLiteral("Share Usage Analytics"), QStringLiteral("Continue Without Sharing") };
    const AlertResponse response = m_services.alerts.run(alert);
    // Only the first button (index 0) enables sharing; any other response disables it.
    analytics.setEnabled(response.button == 0);
}

void AppDelegate::showAlert(const QString& text)
{
    // An alert's modal loop still delivers hot keys and timers, so a failure can be reported while the
    // previous one is up. Running its alert there would nest one modal loop in another without end (a
    // held hot key overflowed the stack); instead it waits for its turn, and a text that is up or already
    // waiting is dropped.
    if (m_alertShown) {
        // For example, with "A" up and "B" waiting, another "A" or "B" is dropped, and nothing is
        // queued beyond maximumWaitingAlerts.
        if (text != *m_alertShown && !m_waitingAlerts.contains(text)
            && m_waitingAlerts.size() < maximumWaitingAlerts)
            m_waitingAlerts.append(text);
        return;
    }
    // The delegate may be destroyed during the modal loop, so the guarded pointer is checked after
    // each alert before any member is touched.
    const QPointer<AppDelegate> self(this);
    m_alertShown = text;
    // Shows the waiting texts one after another in order; m_alertShown stays set the whole time,
    // so calls made during an alert keep queuing.
    while (true) {
        m_services.alerts.run(
            Alert { QStringLiteral("Glimplet"), *m_alertShown, {}, Alert::Style::Warning, {} });
        if (!self)
            return;
        if (m_waitingAlerts.isEmpty())
            break;
        m_alertShown = m_waitingAlerts.takeFirst();
    }
    // Clearing this only after the queue is empty lets the next call run its alert directly.
    m_alertShown.reset();
}

void AppDelegate::openURLs(const QList<QUrl>& urls)
{
    // Runs on by itself; isImporting() tells when it is done.
    QCoro::Task<> importing = importAndOpen(urls);
}

} // namespace glimplet
