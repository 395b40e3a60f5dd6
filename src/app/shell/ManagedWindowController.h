#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace glimplet {

// Owns one top-level window and runs `onClose` once when the window closes, however it is closed. The
// window goes with the controller, so a closed window is never shown again. `onClose` runs inside the
// window's close event: an owner that drops the controller there must do it with deleteLater().
class ManagedWindowController final : public QObject {
    Q_OBJECT
public:
    ManagedWindowController(QWidget* window, std::function<void()> onClose);
    ~ManagedWindowController() override;

    QWidget* window() const { return m_window; }
    // Shows the window, raises it and gives it the focus.
    void showAndFront();
    // Closes the window as the user would; `onClose` runs.
    void close();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void windowClosed();

    QPointer<QWidget> m_window;
    std::function<void()> m_onClose;
};

} // namespace glimplet
