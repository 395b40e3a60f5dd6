#pragma once

#include "core/CaptureMode.h"
#include "platform/x11/X11HotKeys.h"

#include <QObject>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace glimplet {

// The global shortcuts Alt+Shift+S and Alt+Shift+1 … 5. A press is answered at once and handed to
// `handler` on a later turn of the event loop.
class HotKeyManager : public QObject {
    Q_OBJECT
public:
    struct Shortcut {
        xcb_keysym_t keysym;
        int identifier;
        CaptureMode mode;
    };
    // In the order they are grabbed.
    static const std::array<Shortcut, 6>& shortcuts();
    static constexpr std::uint16_t modifiers = X11HotKeys::altMask | X11HotKeys::shiftMask;
    static constexpr std::uint32_t signature = 0x474C5054; // 'GLPT'

    // Listens on the application's X connection.
    explicit HotKeyManager(QObject* parent = nullptr);
    // Grabs through `grabs` (tests pass one on their own connection).
    explicit HotKeyManager(std::unique_ptr<X11HotKeys> grabs, QObject* parent = nullptr);
    ~HotKeyManager() override;

    // Grabs the six shortcuts, after letting go of any grabbed before. A shortcut another program holds
    // leaves an absent entry at its place.
    void registerHotKeys();
    void unregisterAll();
    const std::vector<std::optional<X11HotKeys::Registration>>& hotKeyReferences() const
    {
        return m_hotKeyReferences;
    }

    // A press of the shortcut with `identifier`: false when no shortcut has it. The handler runs later.
    bool handleHotKeyEvent(int identifier);

    std::function<void(CaptureMode)> handler;

private:
    std::unique_ptr<X11HotKeys> m_grabs;
    std::vector<std::optional<X11HotKeys::Registration>> m_hotKeyReferences;
};

} // namespace glimplet
