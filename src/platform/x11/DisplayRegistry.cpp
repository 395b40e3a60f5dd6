/*
 * Lists the displays by reading the X server on every call. It tries RandR monitors first, then
 * RandR outputs, then the root window; without an X connection it uses Qt's screens. Each X
 * monitor is matched to a QScreen, first by name and then by top-left pixel corner, to get its
 * scale and its frame in points. A monitor with no matching screen uses the application's ratio
 * and divides its pixel size by it. On X, exactly one display is marked main, and the list is
 * sorted main first; the lookups by id, by screen and of the main display all rebuild this list
 * through displays().
 */
#include "platform/x11/DisplayRegistry.h"

#include "platform/x11/X11Connection.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <xcb/randr.h>

namespace glimplet {

namespace {

// One display as the server reports it: its id (the monitor's name atom or the output id),
// connector name, rectangle in pixels, and whether it is primary.
struct Monitor {
    quint32 id = 0;
    QString name;
    QRect pixels;
    bool primary = false;
};

std::vector<Monitor> randrMonitors(X11Connection& x11)
{
    std::vector<Monitor> result;
    xcb_connection_t* c = x11.connection();
    // The final 1 asks the server for active monitors only.
    XcbReply<xcb_randr_get_monitors_reply_t> reply(
        xcb_randr_get_monitors_reply(c, xcb_randr_get_monitors(c, x11.root(), 1), nullptr));
    if (!reply)
        return result;
    // All name requests are sent before any reply is read, so they reach the server together
    // instead of costing one round trip each.
    std::vector<xcb_get_atom_name_cookie_t> names;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem;
         xcb_randr_monitor_info_next(&it)) {
        const auto* m = it.data;
        // Zero-sized monitors are skipped. `names` stays index-aligned with `result` because both
        // are pushed together.
        if (m->width == 0 || m->height == 0)
            continue;
        result.push_back({ m->name, {}, QRect(m->x, m->y, m->width, m->height), m->primary != 0 });
        names.push_back(xcb_get_atom_name(c, m->name));
    }
    // When a name reply fails, that monitor's name stays empty, so it can only be matched to a Qt
    // screen by position.
    for (size_t i = 0; i < names.size(); ++i) {
        XcbReply<xcb_get_atom_name_reply_t> name(xcb_get_atom_name_reply(c, names[i], nullptr));
        if (name) {
            result[i].name = QString::fromUtf8(
                xcb_get_atom_name_name(name.get()), xcb_get_atom_name_name_length(name.get()));
        }
    }
    return result;
}

std::vector<Monitor> randrOutputs(X11Connection& x11)
{
    std::vector<Monitor> result;
    xcb_connection_t* c = x11.connection();
    XcbReply<xcb_randr_get_screen_resources_current_reply_t> resources(
        xcb_randr_get_screen_resources_current_reply(
            c, xcb_randr_get_screen_resources_current(c, x11.root()), nullptr));
    if (!resources)
        return result;
    // This reply may be null; then no output is marked primary here, and displays() chooses the
    // main display instead.
    XcbReply<xcb_randr_get_output_primary_reply_t> primary(
        xcb_randr_get_output_primary_reply(c, xcb_randr_get_output_primary(c, x11.root()), nullptr));
    const int count = xcb_randr_get_screen_resources_current_outputs_length(resources.get());
    const xcb_randr_output_t* outputs = xcb_randr_get_screen_resources_current_outputs(resources.get());
    std::vector<xcb_randr_get_output_info_cookie_t> infoCookies;
    // As with monitor names, all output requests go out before any reply is read. The config
    // timestamp ties them to the configuration these resources describe.
    for (int i = 0; i < count; ++i)
        infoCookies.push_back(xcb_randr_get_output_info(c, outputs[i], resources->config_timestamp));
    for (int i = 0; i < count; ++i) {
        XcbReply<xcb_randr_get_output_info_reply_t> info(
            xcb_randr_get_output_info_reply(c, infoCookies[size_t(i)], nullptr));
        // Outputs are skipped when their info failed, when they have no CRTC, or when they are not
        // connected.
        if (!info || info->crtc == XCB_NONE || info->connection != XCB_RANDR_CONNECTION_CONNECTED)
            continue;
        XcbReply<xcb_randr_get_crtc_info_reply_t> crtc(xcb_randr_get_crtc_info_reply(
            c, xcb_randr_get_crtc_info(c, info->crtc, resources->config_timestamp), nullptr));
        if (!crtc || crtc->width == 0 || crtc->height == 0)
            continue;
        const QString name
            = QString::fromUtf8(reinterpret_cast<const char*>(xcb_randr_get_output_info_name(info.get())),
                xcb_randr_get_output_info_name_length(info.get()));
        // For outputs, the output's own id becomes the display id.
        result.push_back({ outputs[i], name, QRect(crtc->x, crtc->y, crtc->width, crtc->height),
            primary && primary->output == outputs[i] });
    }
    return result;
}

// A name match is tried first because it is exact; position is the fallback when the name is empty
// or differs.
QScreen* qtScreenFor(const QString& name, const QRect& pixels)
{
    const auto screens = QGuiApplication::screens();
    for (QScreen* s : screens) {
        if (!name.isEmpty() && s->name() == name)
            return s;
    }
    // Qt keeps a screen's native top-left corner as its position whatever its scale.
    for (QScreen* s : screens) {
        if (s->geometry().topLeft() == pixels.topLeft())
            return s;
    }
    return nullptr;
}

// stable_sort keeps the incoming order among displays that tie on main flag and corner. Example:
// non-main displays at x 1920 and x 0 come out x 0 first, after the main display.
void sortMainFirst(std::vector<ShareableDisplay>& displays)
{
    std::stable_sort(
        displays.begin(), displays.end(), [](const ShareableDisplay& a, const ShareableDisplay& b) {
            if (a.isMain != b.isMain)
                return a.isMain;
            if (a.pixelFrame.x() != b.pixelFrame.x())
                return a.pixelFrame.x() < b.pixelFrame.x();
            return a.pixelFrame.y() < b.pixelFrame.y();
        });
}

// Used without X. The frame is Qt's geometry in points, and the pixel frame is that size times the
// ratio at the same corner. For example, 1280×720 at a ratio of 1.5 gives 1920×1080 pixels. A
// ratio of 0 or less counts as 1.
std::vector<ShareableDisplay> qtScreensAsDisplays()
{
    std::vector<ShareableDisplay> result;
    const auto screens = QGuiApplication::screens();
    QScreen* primary = QGuiApplication::primaryScreen();
    for (int i = 0; i < screens.size(); ++i) {
        QScreen* s = screens[i];
        const qreal scale = s->devicePixelRatio() > 0 ? s->devicePixelRatio() : 1;
        const QRect g = s->geometry();
        result.push_back({ quint32(i + 1), s->name(), QRectF(g),
            QRect(g.topLeft(), (QSizeF(g.size()) * scale).toSize()), scale, s == primary });
    }
    // Sorting moves entries, but each id is still its 1-based position in Qt's list, which
    // screen() relies on.
    sortMainFirst(result);
    return result;
}

} // namespace

std::vector<ShareableDisplay> DisplayRegistry::displays()
{
    return displays(X11Connection::application());
}

std::vector<ShareableDisplay> DisplayRegistry::displays(X11Connection* x11)
{
    if (!x11)
        return qtScreensAsDisplays();

    std::vector<Monitor> monitors;
    // Outputs are read only when monitors yield nothing: either they are unsupported or every
    // monitor was skipped.
    if (x11->hasRandrMonitors())
        monitors = randrMonitors(*x11);
    if (monitors.empty() && x11->hasRandr())
        monitors = randrOutputs(*x11);
    if (monitors.empty()) {
        // No RandR, or every output is off: the root window is the one display.
        const xcb_screen_t* screen = x11->screen();
        monitors.push_back(
            { x11->root(), {}, QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels), true });
    }

    std::vector<ShareableDisplay> result;
    // Used for monitors with no matching QScreen. A missing application object or a non-positive
    // ratio counts as 1.
    const qreal defaultScale = qGuiApp && qGuiApp->devicePixelRatio() > 0 ? qGuiApp->devicePixelRatio() : 1;
    for (const Monitor& m : monitors) {
        QScreen* screen = qGuiApp ? qtScreenFor(m.name, m.pixels) : nullptr;
        ShareableDisplay d;
        d.displayID = m.id;
        d.name = m.name;
        d.pixelFrame = m.pixels;
        // Example: an unmatched 3840×2160 monitor at 1920,0 with a default scale of 2 gets a
        // 1920×1080-point frame. Its corner stays at the pixel position 1920,0.
        d.scale = screen && screen->devicePixelRatio() > 0 ? screen->devicePixelRatio() : defaultScale;
        d.frame = screen ? QRectF(screen->geometry())
                         : QRectF(QPointF(m.pixels.topLeft()), QSizeF(m.pixels.size()) / d.scale);
        d.isMain = m.primary;
        result.push_back(d);
    }
    // When the server names no primary, the display matching Qt's primary screen becomes main, by
    // name or by pixel corner. Failing that, the first display becomes main; the root-window
    // fallback above guarantees there is one.
    if (std::none_of(result.begin(), result.end(), [](const ShareableDisplay& d) { return d.isMain; })) {
        QScreen* primary = QGuiApplication::primaryScreen();
        auto main = std::find_if(result.begin(), result.end(), [&](const ShareableDisplay& d) {
            return primary
                && (d.name == primary->name() || d.pixelFrame.topLeft() == primary->geometry().topLeft());
        });
        (main != result.end() ? *main : result.front()).isMain = true;
    }
    sortMainFirst(result);
    return result;
}

// Searches a freshly read list, so an id whose monitor has been unplugged gives nothing.
std::optional<ShareableDisplay> DisplayRegistry::display(quint32 displayID)
{
    for (const auto& d : displays()) {
        if (d.displayID == displayID)
            return d;
    }
    return std::nullopt;
}

// Matches by name first. Then it compares the display's frame corner in points with the screen's
// geometry corner.
std::optional<quint32> DisplayRegistry::displayID(const QScreen* screen)
{
    if (!screen)
        return std::nullopt;
    const auto all = displays();
    for (const auto& d : all) {
        if (!d.name.isEmpty() && d.name == screen->name())
            return d.displayID;
    }
    for (const auto& d : all) {
        if (d.frame.topLeft() == QPointF(screen->geometry().topLeft()))
            return d.displayID;
    }
    return std::nullopt;
}

QScreen* DisplayRegistry::screen(quint32 displayID)
{
    const auto d = display(displayID);
    if (!d)
        return nullptr;
    // Without X, ids are 1-based positions in Qt's screen list, so the id indexes that list
    // directly.
    if (!X11Connection::application()) {
        const auto screens = QGuiApplication::screens();
        return displayID >= 1 && displayID <= quint32(screens.size()) ? screens[int(displayID - 1)] : nullptr;
    }
    return qtScreenFor(d->name, d->pixelFrame);
}

// The list is sorted main first, so its front is the main display; an empty list gives 0.
quint32 DisplayRegistry::mainDisplayID()
{
    const auto all = displays();
    return all.empty() ? 0 : all.front().displayID;
}

} // namespace glimplet
