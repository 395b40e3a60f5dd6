#pragma once

#include <QObject>
#include <functional>
#include <memory>

namespace glimplet {

class X11HotKeys;

// Escape for an overlay that is up: pressed in one of this program's windows (the local monitor) the key is
// swallowed and the handler runs at once; pressed while another program has the focus (the global monitor,
// a passive grab of Escape on the root window) the handler runs on the next turn of the event loop.
//
// A monitor the system refuses (no X server, or another program holds Escape) stays absent; the other one
// still works. After stop() or destruction the handler is never called, also not by a press that was
// already queued.
//
// No signals of its own, so no meta-object: it is only an event filter and a context for queued calls.
class EscapeKeyMonitor final : public QObject {
public:
    explicit EscapeKeyMonitor(std::function<void()> onEscape, QObject* parent = nullptr);
    ~EscapeKeyMonitor() override;

    void stop();

    bool hasLocalMonitor() const { return m_local; }
    bool hasGlobalMonitor() const { return m_global != nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_onEscape;
    std::unique_ptr<X11HotKeys> m_global;
    bool m_local = false;
};

} // namespace glimplet
