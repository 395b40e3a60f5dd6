#pragma once

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <functional>

class QVBoxLayout;

namespace glimplet {

// A panel that opens next to the tray icon, as a menu would.
class Popover final : public QWidget {
    Q_OBJECT
public:
    enum class Behavior {
        transient, // closes when the user clicks elsewhere
        applicationDefined, // closes only when the program closes it, and never takes the focus
    };

    Popover(Behavior behavior, QSize contentSize, QWidget* content);
    // A panel whose content is made the first time it shows, so that a panel that may never open costs
    // nothing at start-up.
    Popover(Behavior behavior, QSize contentSize, std::function<QWidget*()> makeContent);

    Behavior behavior() const { return m_behavior; }
    QWidget* content() const { return m_content; }
    bool isShown() const { return isVisible(); }

    // Shows the panel (making its content first if it has not been made) under `anchor` (global), or above it
    // when the anchor sits at the screen's bottom edge; at the pointer when the anchor is empty (a tray host
    // that does not say where the icon is).
    void showRelativeTo(const QRect& anchor);

    // Where a panel of `size` goes for `anchor` on a screen whose free area is `available`: centred under
    // the anchor, above it when there is no room below, kept inside the free area.
    static QPoint placement(const QRect& anchor, const QSize& size, const QRect& available);

Q_SIGNALS:
    void closed();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void setContent(QWidget* content);

    Behavior m_behavior;
    QVBoxLayout* m_layout = nullptr;
    QPointer<QWidget> m_content;
    std::function<QWidget*()> m_makeContent;
};

// Holder of the status item's popover.
class StatusPopoverController {
public:
    explicit StatusPopoverController(Popover* popover)
        : popover(popover)
    { }
    QPointer<Popover> popover;
};

} // namespace glimplet
