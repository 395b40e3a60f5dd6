/*
 * Builds capture images without the windows a filter leaves out. layers() lists the viewable
 * top-levels bottom to top with their Shape regions, markExcluded() flags those the filter leaves
 * out and those of this process, and compose() repaints the union of the left-out regions from the
 * root background and the other windows' Composite pixmaps. readWindowImage() names a window's
 * pixmap for one read and frees it. rootBackground() takes a published wallpaper; without one it
 * uses black or a probe window, as the Policy says. All calls go through the one connection and
 * reader given at construction.
 */
#include "platform/x11/X11WindowComposer.h"

#include "platform/x11/X11Connection.h"
#include "platform/x11/X11ImageReader.h"

#include <QCoreApplication>
#include <QPainter>
#include <algorithm>
#include <xcb/composite.h>
#include <xcb/shape.h>

namespace glimplet {

X11WindowComposer::X11WindowComposer(X11Connection& x11, X11ImageReader& reader, Policy policy)
    : m_x11(x11)
    , m_reader(reader)
    , m_policy(policy)
{ }

// Each region starts as the whole outer rectangle and is narrowed to the bounding shape only when
// the Shape extension is present. Shape requests for all layers are sent before any reply is read.
std::vector<X11Layer> X11WindowComposer::layers(const QRect& within)
{
    xcb_connection_t* c = m_x11.connection();
    std::vector<X11Layer> result;
    for (const X11TopLevel& top : X11WindowScanner(m_x11).topLevels()) {
        if (top.viewable && !top.inputOnly && (within.isEmpty() || top.outer.intersects(within)))
            result.push_back({ top, false, false, QRegion(top.outer) });
    }
    if (!m_x11.hasShape())
        return result;
    std::vector<xcb_shape_get_rectangles_cookie_t> cookies;
    for (const X11Layer& layer : result)
        cookies.push_back(xcb_shape_get_rectangles(c, layer.top.window, XCB_SHAPE_SK_BOUNDING));
    for (size_t i = 0; i < result.size(); ++i) {
        XcbReply<xcb_shape_get_rectangles_reply_t> reply(
            xcb_shape_get_rectangles_reply(c, cookies[i], nullptr));
        // Without a reply (the window may be gone), the layer keeps its outer rectangle as region.
        if (!reply)
            continue;
        // Shape rectangles are relative to the window's origin, inside its border.
        const QPoint origin
            = result[i].top.outer.topLeft() + QPoint(result[i].top.borderWidth, result[i].top.borderWidth);
        QRegion region;
        const xcb_rectangle_t* rects = xcb_shape_get_rectangles_rectangles(reply.get());
        const int count = xcb_shape_get_rectangles_rectangles_length(reply.get());
        for (int r = 0; r < count; ++r)
            region
                += QRect(origin.x() + rects[r].x, origin.y() + rects[r].y, rects[r].width, rects[r].height);
        // For example, outer (100,50,204,104) with border 2 puts the origin at (102,52). A shape
        // rect (0,0,300,10) becomes (102,52,300,10), which clipping to outer cuts to
        // (102,52,202,10).
        result[i].region = region.intersected(result[i].top.outer);
    }
    return result;
}

// Facts for every layer's client are fetched in one batch. A layer whose client got no facts is
// checked with no application and is not counted as ours. The returned union is not clipped to any
// grab.
QRegion X11WindowComposer::markExcluded(std::vector<X11Layer>& layers, const ContentFilter& filter)
{
    std::vector<xcb_window_t> clients;
    for (const X11Layer& layer : layers)
        clients.push_back(layer.top.client);
    const auto facts = X11WindowScanner(m_x11).facts(clients);
    const qint64 ownProcess = QCoreApplication::applicationPid();
    QRegion excluded;
    for (X11Layer& layer : layers) {
        const auto fact = std::find_if(facts.begin(), facts.end(),
            [&](const X11WindowFacts& f) { return f.window == layer.top.client; });
        const auto application = fact != facts.end() ? fact->application() : std::nullopt;
        layer.excluded = filter.excludes(layer.top.client, application, layer.top.window);
        layer.ours = fact != facts.end() && fact->processID == ownProcess;
        if (layer.excluded)
            excluded += layer.region;
    }
    return excluded;
}

// base comes back unchanged when no excluded region meets grab. Otherwise an image covering only
// the bounding rect of that region gets the background and then each kept layer, bottom to top,
// each clipped to its own region. That image is copied back clipped to the excluded region, so
// every other pixel keeps what the root showed.
ScreenResult<QImage> X11WindowComposer::compose(
    QImage base, const QRect& grab, const std::vector<X11Layer>& stack)
{
    QRegion excluded;
    for (const X11Layer& layer : stack) {
        if (layer.excluded)
            excluded += layer.region;
    }
    excluded &= QRegion(grab);
    if (excluded.isEmpty())
        return base;
    const QRect bounds = excluded.boundingRect();

    // Repaint the left-out area from the bottom up without the left-out windows.
    auto background = rootBackground(bounds);
    // A background that cannot be read fails the whole compose, whatever the policy.
    if (!background)
        return background;
    QImage area = background->convertToFormat(QImage::Format_RGB32);
    QPainter painter(&area);
    painter.translate(-bounds.topLeft());
    for (const X11Layer& layer : stack) {
        if (layer.excluded)
            continue;
        const QRegion visible = layer.region.intersected(bounds);
        if (visible.isEmpty())
            continue;
        const QRect part = visible.boundingRect();
        // Only the bounding rect of the visible part is read, moved into window coordinates. For
        // example, bounds (0,0,500,500) and a layer at (400,300) sized 300×300 give part
        // (400,300,100,200) and read area (0,0,100,200).
        auto pixels = readWindowImage(
            layer.top.window, part.translated(-layer.top.outer.topLeft()), layer.top.depth, layer.top.visual);
        if (!pixels) {
            if (m_policy.skipUnreadableWindows)
                continue;
            return pixels;
        }
        painter.setClipRegion(visible);
        // Images with an alpha channel blend over the layers already painted; others replace them.
        painter.setCompositionMode(pixels->hasAlphaChannel() ? QPainter::CompositionMode_SourceOver
                                                             : QPainter::CompositionMode_Source);
        painter.drawImage(part.topLeft(), *pixels);
    }
    painter.end();

    QPainter onto(&base);
    // excluded and bounds are in root pixels, while base starts at grab's corner, so painting is
    // shifted by grab's origin.
    onto.translate(-grab.topLeft());
    onto.setClipRegion(excluded);
    onto.setCompositionMode(QPainter::CompositionMode_Source);
    onto.drawImage(bounds.topLeft(), area);
    onto.end();
    return base;
}

// The pixmap is named with a checked request, so a window whose image the server does not keep, or
// that is gone, fails here with windowGoneError. The pixmap is freed after the read whether or not
// the read succeeded, and the image result is returned either way.
ScreenResult<QImage> X11WindowComposer::readWindowImage(
    xcb_window_t window, const QRect& area, int depth, xcb_visualid_t visual)
{
    xcb_connection_t* c = m_x11.connection();
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    XcbReply<xcb_generic_error_t> error(
        xcb_request_check(c, xcb_composite_name_window_pixmap_checked(c, window, pixmap)));
    if (error)
        return std::unexpected(windowGoneError());
    auto image = m_reader.read(pixmap, area, depth, visual);
    XcbReply<xcb_generic_error_t> freed(xcb_request_check(c, xcb_free_pixmap_checked(c, pixmap)));
    return image;
}

ScreenResult<QImage> X11WindowComposer::rootBackground(const QRect& area)
{
    xcb_connection_t* c = m_x11.connection();
    const xcb_screen_t* screen = m_x11.screen();

    // Wallpaper setters publish the picture they put on the root window.
    for (const xcb_atom_t property : m_x11.atoms({ "_XROOTPMAP_ID", "ESETROOT_PMAP_ID" })) {
        if (property == XCB_ATOM_NONE)
            continue;
        XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            c, xcb_get_property(c, 0, m_x11.root(), property, XCB_ATOM_PIXMAP, 0, 1), nullptr));
        if (!reply || reply->format != 32 || reply->value_len != 1)
            continue;
        const xcb_pixmap_t pixmap = *static_cast<const xcb_pixmap_t*>(xcb_get_property_value(reply.get()));
        XcbReply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(c, xcb_get_geometry(c, pixmap), nullptr));
        if (!geometry || geometry->depth != screen->root_depth)
            continue;
        const QRect tile(0, 0, geometry->width, geometry->height);
        // When the pixmap covers the area, only that part is read; if the read fails, the next
        // property is tried.
        if (tile.contains(area)) {
            if (auto image = m_reader.read(pixmap, area, geometry->depth, screen->root_visual))
                return image;
            continue;
        }
        // A smaller picture is tiled from the root's origin.
        auto whole = m_reader.read(pixmap, tile, geometry->depth, screen->root_visual);
        if (!whole)
            continue;
        QImage tiled(area.size(), QImage::Format_RGB32);
        QPainter painter(&tiled);
        // For example, a 100×100 picture and an area at (250,40) give brush origin (-250,-40), so
        // the image's pixel (0,0) takes the picture's pixel (50,40).
        painter.setBrushOrigin(-area.topLeft());
        painter.fillRect(tiled.rect(), QBrush(*whole));
        painter.end();
        return tiled;
    }

    // Without a probe, and with no usable wallpaper, the background is plain black.
    if (!m_policy.probeRootBackground) {
        QImage black(area.size(), QImage::Format_RGB32);
        black.fill(Qt::black);
        return black;
    }
    // Otherwise a window of ours with the root's own background, put below every other window, shows it.
    const xcb_window_t probe = xcb_generate_id(c);
    // The window's background is ParentRelative to the root, and it is override-redirect, so no
    // window manager frames or moves it. It is stacked below its siblings, read through its own
    // pixmap from its own origin, and then destroyed; the read result is returned whatever the
    // destroy gives.
    const uint32_t values[] = { XCB_BACK_PIXMAP_PARENT_RELATIVE, 1 };
    XcbReply<xcb_generic_error_t> created(xcb_request_check(c,
        xcb_create_window_checked(c, XCB_COPY_FROM_PARENT, probe, m_x11.root(), int16_t(area.x()),
            int16_t(area.y()), uint16_t(area.width()), uint16_t(area.height()), 0,
            XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
            XCB_CW_BACK_PIXMAP | XCB_CW_OVERRIDE_REDIRECT, values)));
    if (created)
        return std::unexpected(
            ScreenError { QStringLiteral("Glimplet could not read the desktop background.") });
    const uint32_t below[] = { XCB_STACK_MODE_BELOW };
    xcb_configure_window(c, probe, XCB_CONFIG_WINDOW_STACK_MODE, below);
    xcb_map_window(c, probe);
    auto image
        = readWindowImage(probe, QRect(QPoint(0, 0), area.size()), screen->root_depth, screen->root_visual);
    XcbReply<xcb_generic_error_t> destroyed(xcb_request_check(c, xcb_destroy_window_checked(c, probe)));
    return image;
}

// Nothing is drawn when the reader gives no cursor or the pointer lies wholly outside the area. A
// pointer partly inside is cut off at the image's edge.
void X11WindowComposer::drawCursor(QImage& image, const QRect& imageArea)
{
    const auto cursor = m_reader.cursor();
    if (!cursor)
        return;
    const QRect where(cursor->topLeft, cursor->image.size());
    if (!where.intersects(imageArea))
        return;
    QPainter painter(&image);
    painter.drawImage(where.topLeft() - imageArea.topLeft(), cursor->image);
}

} // namespace glimplet
