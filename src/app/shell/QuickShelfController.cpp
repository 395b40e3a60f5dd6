/*
 * Runs the after-capture card. It keeps up to kMaximumItems captures, newest first, plus the front
 * capture's stack URLs, and counts down once a second until it dismisses the card, freezing the
 * count while the pointer is on it. show() records the item and emits itemsChanged and
 * stackURLsChanged so the view refreshes. It then restarts the countdown, makes the QuickShelfView
 * on first use and places it on the pointer's screen. Edit, Copy, Save and Delete act on the front
 * item only; Save and Delete stop the timer while their modal dialog runs and then restart the
 * full countdown.
 */
#include "app/shell/QuickShelfController.h"

#include "app/model/AppState.h"
#include "app/shell/MenuBarPopoverModel.h"
#include "app/shell/QuickShelfView.h"
#include "core/AppSettings.h"
#include "platform/dialogs/AlertPresenter.h"
#include "platform/dialogs/FilePanels.h"
#include "platform/workspace/Workspace.h"

#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace glimplet {

using namespace std::chrono_literals;

QuickShelfController::QuickShelfController(AppSettings& settings, EditCallback onEdit, DeleteCallback onDelete,
    QuickShelfServices services, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_onEdit(std::move(onEdit))
    , m_onDelete(std::move(onDelete))
    , m_services(services)
{ }

QuickShelfController::~QuickShelfController()
{
    // Cancels any pending beat before the card is destroyed.
    stopTimer();
    // The card has no parent, so the controller deletes it itself.
    delete m_panel;
}

std::optional<CaptureItem> QuickShelfController::currentItem() const
{
    if (m_items.isEmpty())
        return std::nullopt;
    // The front item is the newest, because show() prepends.
    return m_items.first();
}

bool QuickShelfController::isShown() const
{
    return m_panel && m_panel->isVisible();
}

void QuickShelfController::show(const CaptureItem& item, const QList<QUrl>& stackURLs, bool keepOpen)
{
    m_stackURLs = stackURLs;
    // A capture already on the shelf with the same URL is removed first, so it is never listed
    // twice: items A, B, C and showing B again gives B, A, C.
    m_items.removeIf([&item](const CaptureItem& existing) { return existing.url == item.url; });
    m_items.prepend(item);
    // With four items after prepending, the oldest one (the last) is dropped.
    if (m_items.size() > kMaximumItems)
        m_items.resize(kMaximumItems);
    // On the very first show the view does not exist yet, so these signals reach nobody; the view
    // reads the state itself when it is built.
    Q_EMIT stackURLsChanged();
    Q_EMIT itemsChanged();
    restartCountdown(keepOpen);
    if (!m_panel)
        m_panel = new QuickShelfView(*this);
    // Placed again on every show, so the card follows the screen the pointer is on now.
    positionPanel();
    m_panel->show();
    m_panel->raise();
}

void QuickShelfController::dismiss()
{
    stopTimer();
    if (m_panel)
        m_panel->hide();
    m_items.clear();
    m_stackURLs.clear();
    // Clears the hover pause, so the next show counts down even if the pointer was on the card
    // when it closed.
    m_isInteracting = false;
    Q_EMIT stackURLsChanged();
    Q_EMIT itemsChanged();
}

int QuickShelfController::countdownSeconds(double shelfDuration)
{
    // std::round takes halves away from zero.
    return int(std::round(AppSettings::saneShelfDuration(shelfDuration)));
}

void QuickShelfController::restartCountdown(bool keepOpen)
{
    stopTimer();
    // keepOpen gives 0 seconds, which schedules nothing. A duration that rounds below 1 does the
    // same.
    const int seconds = keepOpen ? 0 : countdownSeconds(m_settings.shelfDuration());
    setRemainingSeconds(seconds);
    if (seconds < 1)
        return;
    scheduleTick();
}

void QuickShelfController::scheduleTick()
{
    // A repeating one-second beat: each tick schedules the next, bound to this controller so that none
    // runs after it is gone.
    m_timer = m_services.timer.schedule(1000ms, this, [this] {
        // The next beat is scheduled before this tick runs, because tick() may call dismiss(). Its
        // stopTimer() then cancels that new beat. In the other order, a beat would stay scheduled
        // after the dismissal.
        scheduleTick();
        tick();
    });
}

void QuickShelfController::stopTimer()
{
    m_timer.cancel();
    m_timer = {};
}

void QuickShelfController::tick()
{
    // The beat keeps running while the pointer is on the card, but the count stays frozen and
    // resumes from the same number when it leaves.
    if (m_isInteracting)
        return;
    setRemainingSeconds(m_remainingSeconds - 1);
    // For example, from 1 the tick sets 0 and closes the card.
    if (m_remainingSeconds <= 0)
        dismiss();
}

void QuickShelfController::setRemainingSeconds(int seconds)
{
    m_remainingSeconds = seconds;
    Q_EMIT remainingSecondsChanged();
}

void QuickShelfController::setInteracting(bool interacting)
{
    m_isInteracting = interacting;
}

QPoint QuickShelfController::panelOrigin(const QRect& availableGeometry)
{
    // The card's lower-left corner sits kPanelInset from the usable area's left and bottom edges; Qt
    // places windows by their top-left corner, with y growing downwards.
    const int bottom = availableGeometry.y() + availableGeometry.height();
    // For a usable area of (0, 0, 1920 × 1050), bottom is 1050 and the origin is (18, 1050 − 18 −
    // 246) = (18, 786).
    return { availableGeometry.x() + kPanelInset, bottom - kPanelInset - kPanelHeight };
}

std::optional<QRect> QuickShelfController::screenAreaUnderPointer(QPoint pointer,
    const QList<QRect>& screenGeometries, const QList<QRect>& availableGeometries, int primaryIndex)
{
    // Walks only as far as both lists go. The screen under the pointer wins, even over the
    // primary.
    for (qsizetype index = 0; index < screenGeometries.size() && index < availableGeometries.size(); ++index) {
        if (screenGeometries[index].contains(pointer))
            return availableGeometries[index];
    }
    // A pointer outside every screen falls back to the primary. With no valid primary index the
    // result is nullopt and the card stays where it was.
    if (primaryIndex >= 0 && primaryIndex < availableGeometries.size())
        return availableGeometries[primaryIndex];
    return std::nullopt;
}

void QuickShelfController::positionPanel()
{
    if (!m_panel)
        return;
    QList<QRect> geometries;
    QList<QRect> available;
    int primaryIndex = -1;
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (QScreen* screen : screens) {
        // The index the primary will have in the lists being built.
        if (screen == QGuiApplication::primaryScreen())
            primaryIndex = int(geometries.size());
        geometries.append(screen->geometry());
        available.append(screen->availableGeometry());
    }
    const auto area = screenAreaUnderPointer(QCursor::pos(), geometries, available, primaryIndex);
    if (!area)
        return;
    m_panel->move(panelOrigin(*area));
}

void QuickShelfController::editItem()
{
    const auto item = currentItem();
    if (!item)
        return;
    if (m_onEdit)
        m_onEdit(*item);
    // Closes the card after the hand-off, even when no edit callback is set.
    dismiss();
}

void QuickShelfController::copyItem()
{
    const auto item = currentItem();
    if (!item)
        return;
    // Only a successful copy restarts the full countdown; after a failed copy the current
    // countdown keeps running.
    if (m_services.state.copyToPasteboard(m_services.pasteboard, *item))
        restartCountdown(false);
}

void QuickShelfController::saveItem()
{
    const auto item = currentItem();
    if (!item)
        return;
    const bool gif = MenuBarPopoverModel::isGIF(item->url);
    SavePanelOptions options;
    options.allowedTypes = { gif ? QStringLiteral("image/gif") : QStringLiteral("image/png") };
    // Only a GIF proposes the export directory; for a PNG the panel chooses its own starting
    // folder.
    if (gif)
        options.directory = m_settings.exportDirectoryPath();
    options.proposedName = QFileInfo(item->url.path()).fileName();
    options.canCreateFolders = true;
    // The panel is modal and the countdown must not close the card under it.
    stopTimer();
    const std::optional<QString> chosen = m_services.filePanels.saveFile(options);
    if (chosen) {
        const auto copied = m_services.state.copyFile(*item, QUrl::fromLocalFile(*chosen));
        // A failed copy beeps; a cancelled panel does nothing.
        if (!copied)
            m_services.workspace.beep();
    }
    // The countdown starts over from the full duration whether the user saved, cancelled or
    // failed.
    restartCountdown(false);
}

void QuickShelfController::deleteItem()
{
    const auto item = currentItem();
    if (!item)
        return;
    // Only a stack of two or more pages asks first; a single capture goes straight to deletion.
    if (m_stackURLs.size() > 1) {
        stopTimer();
        Alert question;
        question.messageText = QStringLiteral("Delete this screenshot stack?");
        question.informativeText
            = QStringLiteral("All %1 screenshots in the stack will move to the Trash.").arg(m_stackURLs.size());
        question.buttons = { QStringLiteral("Cancel"), QStringLiteral("Move to Trash") };
        const AlertResponse answer = m_services.alerts.run(question);
        // Button 1 is "Move to Trash". Any other answer keeps the card and restarts its countdown.
        if (answer.button != 1) {
            restartCountdown(false);
            return;
        }
    }
    // Without a delete callback, the deletion counts as a success and the card just closes.
    const auto deleted = m_onDelete ? m_onDelete(*item) : std::expected<void, LibraryError> {};
    if (deleted) {
        dismiss();
        return;
    }
    // On failure the card stays, and the timer is stopped while the error alert is up.
    stopTimer();
    m_services.alerts.run(Alert::fromError(
        QStringLiteral("Couldn\u2019t move the capture to Trash"), deleted.error().message()));
    restartCountdown(false);
}

} // namespace glimplet
