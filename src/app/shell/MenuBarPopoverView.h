#pragma once

#include "app/shell/ShellViews.h"
#include "core/CaptureItem.h"
#include "core/CaptureMode.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace glimplet {

class AppState;
class Clock;
class Workspace;
class RecentCaptureRow;

// The tray popover's content (350 × 360): the five capture modes with the timer and multishot toggles,
// the three most recent captures (a stack counts once) with hover actions, and a footer with the
// desktop-icons switch, the share-and-permissions menu, settings and quit. It follows the library as the
// model changes, also while shown.
class MenuBarPopoverView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 350;
    static constexpr int kHeight = 360;

    // `workspace` reveals the program's own file ("Show App in Files"); `clock` tells the recent rows' ages.
    MenuBarPopoverView(AppState& state, PopoverCallbacks callbacks, Workspace& workspace,
        const Clock& clock, QWidget* parent = nullptr);
    ~MenuBarPopoverView() override;

    const PopoverCallbacks& callbacks() const { return m_callbacks; }
    std::optional<QUuid> hoveredCaptureID() const { return m_hoveredCaptureID; }
    // The ids of the rows shown, top to bottom.
    QList<QUuid> shownCaptureIDs() const;

    // The file revealed by "Show App in Files"; the running program unless set.
    void setApplicationPath(const QString& path) { m_applicationPath = path; }

    // Rebuilds the recent rows from the model (also run on every change the model publishes).
    void reloadRecents();

    // Hover handling of the rows: entering a row makes it the hovered one; leaving clears the hover only
    // when that row is still the hovered one, so moving straight between rows works in either event order.
    void rowEntered(const QUuid& id);
    void rowLeft(const QUuid& id);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildCaptureRow(QVBoxLayout* layout);
    void buildRecentSection(QVBoxLayout* layout);
    void buildFooter(QVBoxLayout* layout);
    void applyHover();

    AppState& m_state;
    PopoverCallbacks m_callbacks;
    Workspace& m_workspace;
    const Clock& m_clock;
    QString m_applicationPath;
    std::optional<QUuid> m_hoveredCaptureID;
    QVBoxLayout* m_recentBody = nullptr;
    QWidget* m_emptyState = nullptr;
    QList<QPointer<RecentCaptureRow>> m_rows;
};

} // namespace glimplet
