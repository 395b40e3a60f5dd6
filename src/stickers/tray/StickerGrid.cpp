/*
 * Lays sticker tiles out as a wrapping icon-mode list over a StickerGridModel and paints each one
 * through a private delegate. On construction and on every resize the grid recomputes its cell so
 * the columns split the viewport width evenly, and tells the model the side of a tile's inner box
 * in device pixels so pictures are decoded at drawing size. The delegate reads the model's roles
 * in a fixed order: text first, then a decoded image, then a bare tile while a decode is pending,
 * then the style's placeholder. A click is reported as the tile's key.
 */
#include "stickers/tray/StickerGrid.h"

#include "platform/icons/Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <cmath>

namespace glimplet {

namespace {

class StickerTileDelegate final : public QStyledItemDelegate {
public:
    StickerTileDelegate(const StickerGridStyle& style, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_style(style)
    { }

    // A tile fills its grid cell; the spacing is painted as a margin inside it.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // Once updateGrid has set a grid size, every tile reports exactly that cell; the 10-pixel
        // width only applies before then.
        if (const auto* view = qobject_cast<const QListView*>(option.widget);
            view && view->gridSize().isValid())
            return view->gridSize();
        return { 10, m_style.tileHeight + m_style.spacing };
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The spacing is split between the sides: with spacing 6 each side loses 3, and with 7 the
        // left and top lose 3 and the right and bottom 4, so two neighbours are always a full
        // spacing apart.
        const int half = m_style.spacing / 2;
        const QRectF tile
            = QRectF(option.rect).adjusted(half, half, -(m_style.spacing - half), -(m_style.spacing - half));
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        QColor fill = option.palette.color(QPalette::Text);
        const bool hovered = option.state.testFlag(QStyle::State_MouseOver);
        // Hovering multiplies the opacity by 2.5: the default 0.045 becomes 0.1125.
        fill.setAlphaF(float(hovered ? m_style.backgroundOpacity * 2.5 : m_style.backgroundOpacity));
        QPainterPath shape;
        shape.addRoundedRect(tile, m_style.cornerRadius, m_style.cornerRadius);
        painter->fillPath(shape, fill);

        const QRectF inner
            = tile.adjusted(m_style.imageInset, m_style.imageInset, -m_style.imageInset, -m_style.imageInset);
        const QString text = index.data(StickerGridModel::TextRole).toString();
        if (!text.isEmpty()) {
            QFont font = option.font;
            // The colour emoji font first: the text fonts carry outline drawings of many emoji.
            font.setFamilies({ QStringLiteral("Noto Color Emoji"), font.family() });
            font.setPointSize(m_style.textPointSize);
            painter->setFont(font);
            painter->setPen(option.palette.color(QPalette::Text));
            painter->drawText(tile, Qt::AlignCenter, text);
        } else if (const QVariant image = index.data(StickerGridModel::ImageRole); image.isValid()) {
            // Decoded at the tile's size in device pixels: drawn as it is when it fits, else scaled to fit.
            QImage picture = image.value<QImage>();
            // The image is sized in device pixels, so its logical size is its pixel size over the
            // ratio: 124 pixels at ratio 2 give 62.
            const qreal ratio = painter->device()->devicePixelRatioF();
            picture.setDevicePixelRatio(ratio);
            QSizeF size = QSizeF(picture.size()) / ratio;
            if (size.width() > inner.width() || size.height() > inner.height())
                size.scale(inner.size(), Qt::KeepAspectRatio);
            // Rounding the corner to whole logical pixels keeps an unscaled picture from being
            // resampled across pixel boundaries.
            const QPointF corner(std::round(inner.center().x() - size.width() / 2),
                std::round(inner.center().y() - size.height() / 2));
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            if (size == QSizeF(picture.size()) / ratio)
                painter->drawImage(corner, picture);
            else
                painter->drawImage(QRectF(corner, size), picture);
        } else if (index.data(StickerGridModel::PendingRole).toBool()) {
            // Its picture is being decoded: the bare tile for the moment.
        } else if (m_style.placeholder == StickerGridStyle::Placeholder::symbol) {
            // The symbol takes half the inner box's shorter side.
            const int side = int(std::min(inner.width(), inner.height()) * 0.5);
            const QPixmap symbol = Icons::pixmap(QStringLiteral("face.smiling"), side,
                option.palette.color(QPalette::PlaceholderText), painter->device()->devicePixelRatioF());
            painter->drawPixmap(
                QPointF(inner.center().x() - side / 2.0, inner.center().y() - side / 2.0), symbol);
        } else if (m_style.placeholder == StickerGridStyle::Placeholder::spinner) {
            QPen pen(option.palette.color(QPalette::PlaceholderText), 2.5);
            pen.setCapStyle(Qt::RoundCap);
            painter->setPen(pen);
            // An 18 by 18 ring on the centre; the angles are in sixteenths of a degree, so the arc
            // starts at the top and sweeps 270 degrees clockwise, leaving a quarter open.
            const QRectF ring(inner.center() - QPointF(9, 9), QSizeF(18, 18));
            painter->drawArc(ring, 90 * 16, -270 * 16);
        }
        painter->restore();
    }

private:
    StickerGridStyle m_style;
};

} // namespace

StickerGrid::StickerGrid(StickerGridModel& model, StickerGridStyle style, QWidget* parent)
    : QListView(parent)
    , m_model(model)
    , m_style(style)
{
    setModel(&m_model);
    setItemDelegate(new StickerTileDelegate(m_style, this));
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalScrollBar()->setSingleStep(24);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    // Without hover events the delegate never sees State_MouseOver, and tiles would not brighten.
    viewport()->setAttribute(Qt::WA_Hover);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
    // Tiles already carry half a spacing on their outer edges, so the margin supplies only the
    // rest of the padding: 10 less 3 gives 7, leaving 10 from edge to tile. It is clamped at zero
    // when the spacing exceeds twice the padding.
    const int margin = std::max(0, m_style.padding - m_style.spacing / 2);
    setViewportMargins(margin, margin, margin, margin);
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
        Q_EMIT tileClicked(index.data(StickerGridModel::KeyRole).toString());
    });
    updateGrid();
}

// The same inset as the delegate's paint, so this is the rounded background's rectangle.
QRect StickerGrid::tileRect(int row) const
{
    const int half = m_style.spacing / 2;
    return visualRect(m_model.index(row))
        .adjusted(half, half, -(m_style.spacing - half), -(m_style.spacing - half));
}

void StickerGrid::resizeEvent(QResizeEvent* event)
{
    // The base class runs first, so updateGrid sees the new viewport width.
    QListView::resizeEvent(event);
    updateGrid();
}

void StickerGrid::updateGrid()
{
    // The viewport holds the columns and the spacing between them (half a spacing on each tile's sides,
    // the other halves lie in the margins).
    const int width = std::max(viewport()->width() - 1, m_style.columns * 10);
    const QSize cell(width / m_style.columns, m_style.tileHeight + m_style.spacing);
    if (gridSize() != cell)
        setGridSize(cell);
    // Pictures are decoded to the box inside a tile, so that painting them needs no scaling.
    const int inner = std::min(cell.width(), cell.height()) - m_style.spacing - 2 * m_style.imageInset;
    m_model.setImageSide(int(std::floor(std::max(inner, 8) * devicePixelRatioF())));
}

} // namespace glimplet
