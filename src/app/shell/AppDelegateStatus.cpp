/*
 * Sets up the tray icon and the popover it opens, and runs the first-run introduction bubble
 * beside the icon. A click goes through toggleStatusPopover and showStatusPopover to showPopover,
 * which places the popover at the icon's geometry. Dismissing the bubble writes
 * introductionShownKey, so it never shows again, and it may open the popover after a short delay.
 * Every timer and view callback holds a weak pointer and does nothing once the delegate is gone.
 */
#include "app/shell/AppDelegate.h"
#include "platform/async/Timer.h"
#include "platform/defaults/UserDefaults.h"

#include <QLabel>

namespace glimplet {

void AppDelegate::setUpStatusItem()
{
    // Parented to the delegate, so Qt deletes it along with the delegate.
    m_statusItem = new StatusItem(m_services.timer, this);
    m_statusItem->setImage(menuBarIcon(false));
    m_statusItem->setToolTip(QStringLiteral("Glimplet"));
    m_statusItem->onClick = [self = weak()] {
        if (self)
            self->toggleStatusPopover();
    };

    PopoverCallbacks callbacks;
    callbacks.onCapture = [self = weak()](CaptureMode mode) {
        if (self)
            self->capture(mode);
    };
    callbacks.onEdit = forwardTo(&AppDelegate::openCapture);
    callbacks.onCopy = forwardTo(&AppDelegate::copyCapture);
    callbacks.onSave = forwardTo(&AppDelegate::saveCaptureAs);
    callbacks.onDelete = forwardTo(&AppDelegate::trashCapture);
    callbacks.onViewAll = forwardTo(&AppDelegate::showCaptureLibrary);
    callbacks.onSettings = forwardTo(&AppDelegate::openSettings);
    callbacks.onScreenRecordingSetup = forwardTo(&AppDelegate::showScreenRecordingSetup);
    callbacks.onQuit = forwardTo(&AppDelegate::quitApp);
    // The popover's view is made when the popover first opens: the tray icon shows without waiting for it.
    auto makeContent = [self = weak(), callbacks = std::move(callbacks)]() -> QWidget* {
        // No content is made when the delegate is gone or no popover view factory was given.
        if (!self || !self->m_services.views.popover)
            return nullptr;
        return self->m_services.views.popover(*self->m_state, callbacks);
    };
    m_statusPopover = std::make_unique<StatusPopoverController>(
        new Popover(Popover::Behavior::transient, popoverSize, std::move(makeContent)));
    m_statusItem->show();
}

void AppDelegate::closeStatusPopover()
{
    if (m_statusPopover && m_statusPopover->popover)
        m_statusPopover->popover->close();
}

void AppDelegate::toggleStatusPopover()
{
    // During a Quick GIF recording a click on the icon stops the recording instead of toggling the
    // popover.
    if (QuickGIFRecorder* recorder = m_state->captureService().gifRecorder()) {
        recorder->stop();
        return;
    }
    if (!m_statusItem)
        return;
    // A click while the bubble is up dismisses it without the delayed popover; the toggle below
    // opens the popover at once.
    if (m_menuBarIntroductionPopover)
        dismissMenuBarIntroduction(false);
    if (m_statusPopover && m_statusPopover->popover && m_statusPopover->popover->isShown())
        closeStatusPopover();
    else
        showStatusPopover();
}

void AppDelegate::showStatusPopover()
{
    if (!m_statusItem || !m_statusPopover || !m_statusPopover->popover)
        return;
    if (m_statusPopover->popover->isShown())
        return;
    // A run with the demo-popover argument skips the analytics consent request.
    if (!hasArgument(demoPopoverArgument))
        requestAnalyticsConsentIfNeeded();
    showPopover(m_statusPopover->popover);
}

void AppDelegate::showPopover(Popover* popover)
{
    // With no tray icon the popover is placed relative to an empty rectangle.
    popover->showRelativeTo(m_statusItem ? m_statusItem->geometry() : QRect());
}

void AppDelegate::showMenuBarIntroductionIfNeeded()
{
    // Once introductionShownKey is set, or before the tray icon exists, no bubble is made.
    if (m_services.defaults.boolValue(introductionShownKey) || !m_statusItem)
        return;
    QWidget* content = m_services.views.introduction ? m_services.views.introduction([self = weak()] {
        if (self)
            self->dismissMenuBarIntroduction(true);
    })
                                                     : nullptr;
    auto* bubble = new Popover(Popover::Behavior::applicationDefined, introductionSize, content);
    m_menuBarIntroductionPopover = bubble;
    m_statusItem->addPulse();
    m_services.timer.schedule(introductionDelay, this, [self = weak(), bubble = QPointer<Popover>(bubble)] {
        // The bubble shows only while it is still the current one. A dismissal within
        // introductionDelay (450 ms) clears the pointer, and then the show is skipped.
        if (self && bubble && self->m_statusItem && self->m_menuBarIntroductionPopover == bubble)
            self->showPopover(bubble);
    });
}

void AppDelegate::dismissMenuBarIntroduction(bool openPopover)
{
    // The key is written first, so a dismissal from any path counts as shown.
    m_services.defaults.setBool(introductionShownKey, true);
    if (m_menuBarIntroductionPopover) {
        m_menuBarIntroductionPopover->close();
        // Deleted on a later turn, because the dismissal can come from a callback of the bubble's
        // own content.
        m_menuBarIntroductionPopover->deleteLater();
        m_menuBarIntroductionPopover = nullptr;
    }
    if (m_statusItem) {
        m_statusItem->removePulse();
        m_statusItem->setAlphaValue(1.0);
    }
    if (openPopover && m_statusItem) {
        m_services.timer.schedule(popoverAfterIntroductionDelay, this, [self = weak()] {
            if (self && self->m_statusItem)
                self->showStatusPopover();
        });
    }
}

} // namespace glimplet
