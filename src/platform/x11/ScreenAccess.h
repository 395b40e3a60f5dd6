#pragma once

namespace glimplet {

class X11Connection;

// Whether the program may read the screen. X11 has no permission for it: the screen can be read when the
// program talks to a real X server. Under Wayland (no X server, or only the compatibility server that sees
// nothing but X programs' windows) it cannot, which counts as access denied. Tests reach the denied path
// through a fake.
class ScreenAccess {
public:
    virtual ~ScreenAccess() = default;
    // Whether access is there now, asking nobody.
    virtual bool preflight() = 0;
    // Asks for access where the system can be asked, and says whether it is there afterwards.
    virtual bool request() = 0;
};

class X11ScreenAccess final : public ScreenAccess {
public:
    // Checks the application's own X connection.
    X11ScreenAccess();
    explicit X11ScreenAccess(X11Connection* x11);

    bool preflight() override;
    // Nothing to ask on X11: the same as preflight().
    bool request() override { return preflight(); }

private:
    X11Connection* m_x11 = nullptr;
    bool m_useApplication = false;
};

} // namespace glimplet
