/*
 * Reads window information from the X server for capture and listing. topLevels() takes the root's
 * children with their attributes and geometry, then matches each managed client to the top-level
 * frame holding it by walking up the tree. facts() gathers titles, process ids, classes, kinds,
 * opacity, state and rectangles for a list of windows. shareableWindows() orders windows topmost
 * first and turns their facts into ShareableWindow entries with frames in global points where a
 * display holds them. Each batch sends all its requests before reading any reply, and windows that
 * vanish in between are left out instead of failing the call.
 */
#include "platform/x11/X11WindowScanner.h"

#include "platform/x11/X11Connection.h"

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <set>
#include <unordered_map>

namespace glimplet {

namespace {

// Values come back only when the reply's format matches the one asked for, so a property of
// another width gives an empty vector rather than misread data. value_len counts items of that
// format, not bytes.
template <typename T> std::vector<T> propertyValues(const xcb_get_property_reply_t* reply, int format)
{
    std::vector<T> values;
    if (!reply || reply->format != format || reply->value_len == 0)
        return values;
    const auto* data = static_cast<const T*>(xcb_get_property_value(reply));
    values.assign(data, data + reply->value_len);
    return values;
}

// Only an existing 8-bit property gives bytes; a missing one (type None) or any other format gives
// an empty array.
QByteArray propertyBytes(const xcb_get_property_reply_t* reply)
{
    if (!reply || reply->format != 8 || reply->type == XCB_ATOM_NONE)
        return {};
    return QByteArray(
        static_cast<const char*>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
}

struct KindAtom {
    const char* name;
    WindowKind kind;
};

// Maps window type atom names to kinds. facts() resolves each name to an atom, then takes the
// first type in a window's own list that appears here.
constexpr KindAtom kindAtoms[] = {
    { "_NET_WM_WINDOW_TYPE_NORMAL", WindowKind::normal },
    { "_NET_WM_WINDOW_TYPE_DIALOG", WindowKind::dialog },
    { "_NET_WM_WINDOW_TYPE_UTILITY", WindowKind::utility },
    { "_NET_WM_WINDOW_TYPE_DESKTOP", WindowKind::desktop },
    { "_NET_WM_WINDOW_TYPE_DOCK", WindowKind::dock },
    { "_NET_WM_WINDOW_TYPE_TOOLBAR", WindowKind::toolbar },
    { "_NET_WM_WINDOW_TYPE_MENU", WindowKind::menu },
    { "_NET_WM_WINDOW_TYPE_SPLASH", WindowKind::splash },
    { "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU", WindowKind::dropdownMenu },
    { "_NET_WM_WINDOW_TYPE_POPUP_MENU", WindowKind::popupMenu },
    { "_NET_WM_WINDOW_TYPE_TOOLTIP", WindowKind::tooltip },
    { "_NET_WM_WINDOW_TYPE_NOTIFICATION", WindowKind::notification },
    { "_NET_WM_WINDOW_TYPE_COMBO", WindowKind::combo },
    { "_NET_WM_WINDOW_TYPE_DND", WindowKind::dnd },
};

} // namespace

// There is no application only when the process id is not positive and the class is empty.
// Otherwise the class fills both the second and the third field.
std::optional<ShareableApplication> X11WindowFacts::application() const
{
    if (processID <= 0 && wmClass.isEmpty())
        return std::nullopt;
    return ShareableApplication { processID, wmClass, wmClass };
}

// The stacking list is tried before the plain one. A property that exists but is not of type
// WINDOW is passed over, and at most 16384 32-bit items are read. Null when neither list is found;
// callers then fall back to the tree alone.
std::optional<std::vector<xcb_window_t>> X11WindowScanner::clientListStacking()
{
    xcb_connection_t* c = m_x11.connection();
    const auto atoms = m_x11.atoms({ "_NET_CLIENT_LIST_STACKING", "_NET_CLIENT_LIST" });
    // Some window managers keep only the plain list, in mapping order rather than stacking order.
    for (const xcb_atom_t property : atoms) {
        if (property == XCB_ATOM_NONE)
            continue;
        XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            c, xcb_get_property(c, 0, m_x11.root(), property, XCB_ATOM_WINDOW, 0, 16384), nullptr));
        if (reply && reply->type == XCB_ATOM_WINDOW)
            return propertyValues<xcb_window_t>(reply.get(), 32);
    }
    return std::nullopt;
}

// The root's children come in stacking order, bottom first, and result keeps that order. Attribute
// and geometry requests for all children are sent before any reply is read.
std::vector<X11TopLevel> X11WindowScanner::topLevels()
{
    xcb_connection_t* c = m_x11.connection();
    std::vector<X11TopLevel> result;
    XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, m_x11.root()), nullptr));
    if (!tree)
        return result;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());

    std::vector<xcb_get_window_attributes_cookie_t> attributeCookies;
    std::vector<xcb_get_geometry_cookie_t> geometryCookies;
    for (int i = 0; i < count; ++i) {
        attributeCookies.push_back(xcb_get_window_attributes(c, children[i]));
        geometryCookies.push_back(xcb_get_geometry(c, children[i]));
    }
    std::unordered_map<xcb_window_t, size_t> indexOf;
    for (int i = 0; i < count; ++i) {
        XcbReply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(c, attributeCookies[size_t(i)], nullptr));
        XcbReply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(c, geometryCookies[size_t(i)], nullptr));
        if (!attributes || !geometry)
            continue; // destroyed meanwhile
        X11TopLevel top;
        top.window = children[i];
        top.client = children[i];
        const int border = geometry->border_width;
        // Geometry x and y are the border's outer corner, so outer adds the border on both sides.
        // For example, x 10, width 200 and border 1 give a rect starting at x 10 that is 202 wide.
        top.outer
            = QRect(geometry->x, geometry->y, geometry->width + 2 * border, geometry->height + 2 * border);
        top.borderWidth = border;
        top.viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        top.overrideRedirect = attributes->override_redirect != 0;
        top.inputOnly = attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY;
        top.depth = geometry->depth;
        top.visual = attributes->visual;
        // client starts as the window itself. A walk below replaces it when this top-level turns
        // out to be a frame.
        indexOf[top.window] = result.size();
        result.push_back(top);
    }

    // Find the frame of every managed window by walking up from it to the root.
    const auto clients = clientListStacking();
    if (!clients)
        return result;
    struct Walk {
        xcb_window_t client;
        xcb_window_t current;
    };
    std::vector<Walk> walks;
    for (xcb_window_t client : *clients)
        walks.push_back({ client, client });
    // All walks climb one level per round, with every query of a round sent before any reply. When
    // the parent is the root or none, the window reached is the top-level, and if it was listed it
    // gets that client. A failed query drops its walk, and walks still climbing after 8 levels are
    // dropped. A client that is itself a top-level ends in the first round and keeps itself.
    for (int depth = 0; depth < 8 && !walks.empty(); ++depth) {
        std::vector<xcb_query_tree_cookie_t> cookies;
        for (const Walk& w : walks)
            cookies.push_back(xcb_query_tree(c, w.current));
        std::vector<Walk> next;
        for (size_t i = 0; i < walks.size(); ++i) {
            XcbReply<xcb_query_tree_reply_t> reply(xcb_query_tree_reply(c, cookies[i], nullptr));
            if (!reply)
                continue;
            if (reply->parent == m_x11.root() || reply->parent == XCB_NONE) {
                auto found = indexOf.find(walks[i].current);
                if (found != indexOf.end())
                    result[found->second].client = walks[i].client;
            } else {
                next.push_back({ walks[i].client, reply->parent });
            }
        }
        walks = std::move(next);
    }
    return result;
}

// Windows whose attributes, geometry or root position can't be read are skipped, so the result may
// be shorter than the input and is not indexed like it.
std::vector<X11WindowFacts> X11WindowScanner::facts(const std::vector<xcb_window_t>& windows)
{
    xcb_connection_t* c = m_x11.connection();
    const auto atoms = m_x11.atoms({ "_NET_WM_NAME", "UTF8_STRING", "_NET_WM_PID", "_NET_WM_WINDOW_TYPE",
        "_NET_WM_WINDOW_OPACITY", "_NET_FRAME_EXTENTS", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" });
    // These indices follow the order of the names passed to atoms() just above.
    const xcb_atom_t netWmName = atoms[0], utf8 = atoms[1], netWmPid = atoms[2], windowType = atoms[3],
                     opacity = atoms[4], frameExtents = atoms[5], wmState = atoms[6], stateHidden = atoms[7];
    std::vector<std::pair<xcb_atom_t, WindowKind>> kinds;
    for (const KindAtom& k : kindAtoms)
        kinds.emplace_back(m_x11.atom(k.name), k.kind);

    struct Cookies {
        xcb_get_property_cookie_t netName, name, pid, wmClass, type, opacity, extents, state, transientFor;
        xcb_get_window_attributes_cookie_t attributes;
        xcb_get_geometry_cookie_t geometry;
        xcb_translate_coordinates_cookie_t origin;
    };
    // Lengths count 32-bit units, as the protocol's long-length does. For example, 1024 allows up
    // to 4096 bytes of title.
    const auto property = [&](xcb_window_t w, xcb_atom_t p, xcb_atom_t type, uint32_t length) {
        return xcb_get_property(c, 0, w, p, type, 0, length);
    };
    std::vector<Cookies> cookies;
    cookies.reserve(windows.size());
    for (xcb_window_t w : windows) {
        cookies.push_back({ property(w, netWmName, utf8, 1024),
            property(w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 1024),
            property(w, netWmPid, XCB_ATOM_CARDINAL, 1), property(w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 256),
            property(w, windowType, XCB_ATOM_ATOM, 32), property(w, opacity, XCB_ATOM_CARDINAL, 1),
            property(w, frameExtents, XCB_ATOM_CARDINAL, 4), property(w, wmState, XCB_ATOM_ATOM, 32),
            property(w, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 1), xcb_get_window_attributes(c, w),
            xcb_get_geometry(c, w), xcb_translate_coordinates(c, w, m_x11.root(), 0, 0) });
    }

    std::vector<X11WindowFacts> result;
    result.reserve(windows.size());
    for (size_t i = 0; i < windows.size(); ++i) {
        const Cookies& k = cookies[i];
        const auto reply = [&](xcb_get_property_cookie_t cookie) {
            return XcbReply<xcb_get_property_reply_t>(xcb_get_property_reply(c, cookie, nullptr));
        };
        auto netName = reply(k.netName);
        auto name = reply(k.name);
        auto pid = reply(k.pid);
        auto wmClass = reply(k.wmClass);
        auto type = reply(k.type);
        auto alpha = reply(k.opacity);
        auto extents = reply(k.extents);
        auto state = reply(k.state);
        auto transientFor = reply(k.transientFor);
        XcbReply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(c, k.attributes, nullptr));
        XcbReply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, k.geometry, nullptr));
        XcbReply<xcb_translate_coordinates_reply_t> origin(
            xcb_translate_coordinates_reply(c, k.origin, nullptr));
        if (!attributes || !geometry || !origin)
            continue; // the window went away meanwhile

        X11WindowFacts f;
        f.window = windows[i];
        // _NET_WM_NAME typed UTF8_STRING wins. Otherwise WM_NAME is read as UTF-8 when typed so,
        // else as Latin-1.
        if (netName && netName->type == utf8) {
            f.title = QString::fromUtf8(propertyBytes(netName.get()));
        } else if (name && name->type != XCB_ATOM_NONE) {
            const QByteArray bytes = propertyBytes(name.get());
            f.title = name->type == utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
        }
        if (const auto values = propertyValues<uint32_t>(pid.get(), 32); !values.empty())
            f.processID = values.front();
        if (const QByteArray bytes = propertyBytes(wmClass.get()); !bytes.isEmpty()) {
            // "instance\0class\0": the class names the program.
            const QList<QByteArray> parts = bytes.split('\0');
            // For example, bytes "term\0Term\0" split into "term", "Term" and an empty tail and
            // give "Term". A lone "term" gives "term".
            f.wmClass = QString::fromLocal8Bit(parts.size() > 1 && !parts[1].isEmpty() ? parts[1] : parts[0]);
        }
        const auto types = propertyValues<xcb_atom_t>(type.get(), 32);
        bool typed = false;
        for (xcb_atom_t t : types) {
            const auto known
                = std::find_if(kinds.begin(), kinds.end(), [&](const auto& k) { return k.first == t; });
            if (known != kinds.end()) {
                f.kind = known->second;
                typed = true;
                break;
            }
        }
        // Without a known type, a window with WM_TRANSIENT_FOR counts as a dialog; otherwise kind
        // keeps its default.
        if (!typed && !propertyValues<xcb_window_t>(transientFor.get(), 32).empty())
            f.kind = WindowKind::dialog;
        if (const auto values = propertyValues<uint32_t>(alpha.get(), 32); !values.empty())
            f.alpha = qreal(values.front()) / qreal(0xffffffffu);
        const auto states = propertyValues<xcb_atom_t>(state.get(), 32);
        f.hidden = std::find(states.begin(), states.end(), stateHidden) != states.end();
        f.viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        // The origin was translated to the root, so clientRect is in root coordinates even when
        // the window sits inside a frame.
        f.clientRect = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
        f.frameRect = f.clientRect;
        // For example, extents 2, 2, 30, 2 around client (100,130,800,600) give frame
        // (98,100,804,632).
        if (const auto e = propertyValues<uint32_t>(extents.get(), 32); e.size() == 4) {
            // left, right, top, bottom
            f.frameRect.adjust(-int(e[0]), -int(e[2]), int(e[1]), int(e[3]));
        }
        result.push_back(f);
    }
    return result;
}

std::vector<ShareableWindow> X11WindowScanner::shareableWindows(const std::vector<ShareableDisplay>& displays)
{
    const std::vector<X11TopLevel> tops = topLevels();
    std::vector<xcb_window_t> order;
    if (const auto clients = clientListStacking()) {
        // Frames are top-levels whose client is another window. They are skipped among unmanaged
        // windows because their clients come from the list.
        std::set<xcb_window_t> frames;
        for (const auto& t : tops) {
            if (t.client != t.window)
                frames.insert(t.window);
        }
        for (auto t = tops.rbegin(); t != tops.rend(); ++t) {
            // Override-redirect popups that can be seen come first, topmost first, ahead of every
            // managed window.
            if (t->viewable && t->overrideRedirect && !t->inputOnly && !frames.contains(t->window))
                order.push_back(t->window);
        }
        // The stacking list is bottom first, so reversing it puts the topmost client first. With
        // only the plain list, this order follows mapping instead of stacking.
        order.insert(order.end(), clients->rbegin(), clients->rend());
    } else {
        // Without a window manager list, every top-level that can draw is listed, topmost first,
        // whether mapped or not.
        for (auto t = tops.rbegin(); t != tops.rend(); ++t) {
            if (!t->inputOnly)
                order.push_back(t->window);
        }
    }

    std::set<xcb_window_t> unmanaged;
    for (const auto& t : tops) {
        if (t.overrideRedirect)
            unmanaged.insert(t.window);
    }

    std::vector<ShareableWindow> result;
    for (const X11WindowFacts& f : facts(order)) {
        ShareableWindow w;
        w.windowID = f.window;
        w.title = f.title;
        w.kind = f.kind;
        // An unmanaged window without a type is a popup of some kind (menus, tooltips, overlays).
        w.windowLayer = unmanaged.contains(f.window) && f.kind == WindowKind::normal
            ? windowLayerOf(WindowKind::popupMenu)
            : windowLayerOf(f.kind);
        w.isOnScreen = f.viewable && !f.hidden;
        w.alpha = f.alpha;
        w.owningApplication = f.application();
        // A window that no display holds keeps its frame in root pixels.
        const ShareableDisplay* display = displayHoldingPixels(displays, f.frameRect);
        w.frame = display ? display->globalPointsOf(QRectF(f.frameRect)) : QRectF(f.frameRect);
        result.push_back(std::move(w));
    }
    return result;
}

} // namespace glimplet
