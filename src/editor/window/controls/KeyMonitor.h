#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QKeyEvent;
class QWidget;

namespace glimplet {

// A key monitor of one editor window: it sees every key press of the application before the focused
// widget does, but acts only for its own window while it is the active one and no text input has the
// focus. The Delete monitor runs its action for Backspace and Delete without Ctrl, Alt or Meta; the
// shortcut monitor offers every key to its action, which returns whether it handled it. A handled key goes
// nowhere else; any other goes on as usual. It lives as long as `view` (its window is the view's).
class KeyMonitor final : public QObject {
    Q_OBJECT
public:
    using ShortcutAction = std::function<bool(const QKeyEvent&)>;

    static KeyMonitor* deleteKeys(QWidget& view, std::function<void()> action);
    static KeyMonitor* shortcuts(QWidget& view, ShortcutAction action);

    // The monitor passes every key on while disabled (a text layer is being edited in place).
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyMonitor(QWidget& view, bool deleteOnly, ShortcutAction action);

    QPointer<QWidget> m_view;
    bool m_deleteOnly = false;
    ShortcutAction m_action;
    bool m_enabled = true;
};

} // namespace glimplet
