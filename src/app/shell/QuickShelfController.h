#pragma once

#include "app/model/LibraryError.h"
#include "app/shell/QuickShelfView.h"
#include "app/shell/ShellViews.h"
#include "core/CaptureItem.h"
#include "platform/async/Timer.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QUrl>

#include <expected>
#include <functional>
#include <optional>

namespace glimplet {

class AlertPresenter;
class AppSettings;
class AppState;
class FilePanels;
class Pasteboard;
class QuickShelfView;
class Workspace;

// What the shelf uses of the rest of the program: references, never null, that outlive the shelf. Tests
// pass fakes; the application passes the real ones.
struct QuickShelfServices {
    AppState& state; // copies to the pasteboard and to other files
    Pasteboard& pasteboard;
    FilePanels& filePanels;
    AlertPresenter& alerts;
    Workspace& workspace; // the beep of a failed save
    Timer& timer; // the countdown's seconds
};

// The floating card shown in the bottom-left corner after a capture: the newest capture with Edit (Play),
// Copy, Save and Delete, closing by itself after the user's shelf duration. The pointer resting on the card
// pauses the countdown. The card never takes the keyboard focus from the program the user works in.
class QuickShelfController : public QObject, public QuickShelf {
    Q_OBJECT
public:
    static constexpr int kMaximumItems = 3;
    static constexpr int kPanelWidth = 326;
    static constexpr int kPanelHeight = 246;
    static constexpr int kPanelInset = 18;

    // Shows nothing until the first show().
    QuickShelfController(AppSettings& settings, EditCallback onEdit, DeleteCallback onDelete,
        QuickShelfServices services, QObject* parent = nullptr);
    ~QuickShelfController() override;

    const QList<CaptureItem>& items() const { return m_items; }
    const QList<QUrl>& stackURLs() const { return m_stackURLs; }
    int remainingSeconds() const { return m_remainingSeconds; }
    bool isInteracting() const { return m_isInteracting; }
    std::optional<CaptureItem> currentItem() const;
    bool isCountingDown() const { return m_timer.isPending(); }
    // The card, once the first show() made it.
    QuickShelfView* panel() const { return m_panel; }
    bool isShown() const;

    // Offers the capture (moved to the front, at most three kept) with its stack's pages, oldest first,
    // and shows the card on the screen under the pointer; `keepOpen` turns the countdown off.
    void show(const CaptureItem& item, const QList<QUrl>& stackURLs, bool keepOpen) override;
    void dismiss() override;
    void restartCountdown(bool keepOpen);
    void positionPanel();
    // The pointer entered (true) or left (false) the card.
    void setInteracting(bool interacting);

    void editItem();
    void copyItem();
    void saveItem();
    void deleteItem();

    // The whole seconds a shelf duration gives: rounded half away from zero, after a wild value has been
    // made sane as AppSettings reads it (the default 8, or an hour for a very long one).
    static int countdownSeconds(double shelfDuration);
    // The card's top-left corner in Qt's global coordinates: inset from the left and bottom edges of the
    // usable area of the screen.
    static QPoint panelOrigin(const QRect& availableGeometry);
    // The usable area of the first screen (in the order given) that holds the pointer, else the primary's.
    static std::optional<QRect> screenAreaUnderPointer(
        QPoint pointer, const QList<QRect>& screenGeometries, const QList<QRect>& availableGeometries,
        int primaryIndex);

Q_SIGNALS:
    void itemsChanged();
    void stackURLsChanged();
    void remainingSecondsChanged();

private:
    void tick();
    void scheduleTick();
    void stopTimer();
    void setRemainingSeconds(int seconds);

    AppSettings& m_settings;
    EditCallback m_onEdit;
    DeleteCallback m_onDelete;
    QuickShelfServices m_services;
    QList<CaptureItem> m_items;
    QList<QUrl> m_stackURLs;
    int m_remainingSeconds = 8;
    bool m_isInteracting = false;
    QPointer<QuickShelfView> m_panel;
    TimerHandle m_timer;
};

} // namespace glimplet
