/*
 * Shows a character's pose slots as a two-column grid of tiles. Each tile holds either a loaded
 * pose image with its name, or a placeholder with a loader or a symbol. The grid builds a list
 * model from copies of the inputs and of the pack model's loaded images and busy flag, all taken
 * at construction. A delegate then paints each row from the model's roles. Clicking a loaded tile
 * emits posePicked with its slot, and right-clicking one may offer sticker regeneration through
 * the pack model. A timer repaints the viewport about 30 times a second while a loader moves.
 */
#include "stickers/characters/CharacterPoseGrid.h"

#include "characters/packs/CharacterPackModel.h"
#include "editor/window/EditorViewModel.h"
#include "platform/async/Clock.h"
#include "platform/icons/Icons.h"
#include "stickers/characters/CharacterPoseLoop.h"
#include "stickers/characters/CharacterPoseLoopLoader.h"
#include "stickers/characters/CharacterViewKit.h"
#include "stickers/characters/SavedCharacterRules.h"

#include <QAbstractListModel>
#include <QMenu>
#include <QPainter>
#include <QResizeEvent>
#include <QStyledItemDelegate>
#include <QTimer>
#include <chrono>

namespace glimplet {

// One row per slot; it hands the delegate the slot's image (when loaded) or its placeholder.
class CharacterPoseGridModel final : public QAbstractListModel {
public:
    // Custom roles start above Qt::UserRole, so they don't collide with Qt's own roles.
    enum Role { imageRole = Qt::UserRole + 1, loaderRole, symbolRole };

    CharacterPoseGridModel(
        const SavedCharacterInputs& inputs, const QMap<QString, QImage>& loaded, bool busy, QObject* parent)
        : QAbstractListModel(parent)
        , m_inputs(inputs)
        , m_loaded(loaded)
        , m_busy(busy)
    { }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A negative slot count gives no rows. There are no child rows under any index.
        return parent.isValid() ? 0 : int(std::max<qint64>(0, m_inputs.slotCount));
    }

    QImage image(int slot) const
    {
        // Slots past the end of the images list have no image, even when the slot count is larger,
        // so those rows show placeholders.
        if (slot < 0 || slot >= m_inputs.images.size())
            return {};
        // An asset that hasn't been loaded yet returns a null image.
        return m_loaded.value(m_inputs.images[slot].assetID);
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        const int slot = index.row();
        const QImage loaded = image(slot);
        // A loaded slot answers only the display, accessible and image roles. The placeholder
        // roles are left empty, so the delegate draws the image.
        if (!loaded.isNull()) {
            if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
                return capitalizedPoseName(m_inputs.images[slot].pose);
            if (role == imageRole)
                return loaded;
            return {};
        }
        // Which placeholder appears depends on the current operation, the busy flag and the slot's
        // position.
        const PosePlaceholder placeholder = posePlaceholder(m_inputs.operation, m_busy, slot);
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return placeholder.caption;
        case loaderRole:
            return placeholder.loader;
        case symbolRole:
            return placeholder.symbol;
        default:
            return {};
        }
    }

    bool hasMovingLoader() const
    {
        // The loader moves only when there is an operation that animates in the current busy
        // state, and only if the grid has at least one row.
        return m_inputs.operation && generationAnimates(*m_inputs.operation, m_busy) && rowCount() > 0;
    }

private:
    SavedCharacterInputs m_inputs;
    QMap<QString, QImage> m_loaded;
    bool m_busy;
};

namespace {

class PoseTileDelegate final : public QStyledItemDelegate {
public:
    PoseTileDelegate(const Clock& clock, QListView* view)
        : QStyledItemDelegate(view)
        , m_clock(clock)
        , m_view(view)
    { }

    // A tile fills its grid cell; the cell's width follows the view's.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        // Returning the grid size keeps every tile the size of its cell.
        return m_view->gridSize();
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QWidget& view = *option.widget;
        // Trims 4 pixels from each side and kRowSpacing from the bottom, so the grid cell's extra
        // height becomes the gap between rows.
        const QRectF tile = QRectF(option.rect).adjusted(4, 0, -4, -CharacterPoseGrid::kRowSpacing);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        const QImage image = index.data(CharacterPoseGridModel::imageRole).value<QImage>();
        const bool hovered = option.state & QStyle::State_MouseOver;
        painter->setPen(Qt::NoPen);
        // A placeholder tile gets the faintest fill. A loaded tile doubles its fill under the
        // mouse, from 0.045 to 0.09.
        const double fill = image.isNull() ? 0.035 : (hovered ? 0.09 : 0.045);
        painter->setBrush(CharacterViewKit::primaryAt(view, fill));
        painter->drawRoundedRect(tile, 9, 9);
        const QString caption = index.data(Qt::DisplayRole).toString();
        QFont font = CharacterViewKit::font(9);
        painter->setFont(font);
        const QFontMetricsF metrics(font);
        if (!image.isNull()) {
            const QRectF area = tile.adjusted(5, 5, -5, -5);
            // The image is fitted into a band 105 pixels tall and as wide as the inset area. It is
            // centred horizontally and vertically within that band.
            const QSizeF fitted = QSizeF(image.size()).scaled(QSizeF(area.width(), 105), Qt::KeepAspectRatio);
            painter->drawImage(QRectF(QPointF(area.center().x() - fitted.width() / 2,
                                          area.top() + (105 - fitted.height()) / 2),
                                   fitted),
                image);
            painter->setPen(view.palette().color(QPalette::WindowText));
            // Two caption lines start 4 pixels below the image band. The extra pixel keeps the
            // second line from being cut off.
            const QRectF text(area.left(), area.top() + 105 + 4, area.width(), 2 * metrics.lineSpacing() + 1);
            painter->drawText(text, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                elidedToTwoLines(caption, metrics, area.width()));
            painter->restore();
            return;
        }
        // The placeholder: a loader or a symbol over the caption, centred as one column.
        const double iconSize = index.data(CharacterPoseGridModel::loaderRole).toBool() ? 34 : 20;
        // The icon, a 7-pixel gap and one caption line are measured together, so the column can be
        // centred as a whole in the tile.
        const double height = iconSize + 7 + metrics.height();
        const QPointF top(tile.center().x(), tile.center().y() - height / 2);
        const QColor secondary = view.palette().color(QPalette::PlaceholderText);
        const QRectF icon(top.x() - iconSize / 2, top.y(), iconSize, iconSize);
        if (index.data(CharacterPoseGridModel::loaderRole).toBool()) {
            // The phase comes from the clock's absolute time, so every loader tile shows the same
            // frame. The grid's timer drives the repaints.
            const double seconds = std::chrono::duration<double>(m_clock.now().time_since_epoch()).count();
            paintPoseLoop(
                *painter, icon, poseLoopPhase(seconds, true), view.palette().color(QPalette::WindowText));
        } else {
            const QString symbol = index.data(CharacterPoseGridModel::symbolRole).toString();
            painter->drawPixmap(
                icon.topLeft(), Icons::pixmap(symbol, int(iconSize), secondary, view.devicePixelRatioF()));
        }
        painter->setPen(secondary);
        painter->drawText(QRectF(tile.left(), icon.bottom() + 7, tile.width(), metrics.height()),
            Qt::AlignHCenter, caption);
        painter->restore();
    }

private:
    static QString elidedToTwoLines(const QString& text, const QFontMetricsF& metrics, double width)
    {
        // Text that fits in two widths is left alone. The wrap then splits it across two lines.
        if (metrics.horizontalAdvance(text) <= width * 2)
            return text;
        // Otherwise it is elided to two widths minus two average characters. For example, width 80
        // with an average of 6 elides to 148 pixels. This leaves room for what word wrapping loses
        // at the line break.
        return metrics.elidedText(text, Qt::ElideRight, width * 2 - metrics.averageCharWidth() * 2);
    }

    // A reference, so the clock must outlive the delegate.
    const Clock& m_clock;
    QListView* m_view;
};

} // namespace

CharacterPoseGrid::CharacterPoseGrid(
    const CharacterSidebarContext& context, const SavedCharacterInputs& inputs, QWidget* parent)
    : QListView(parent)
    , m_context(context)
    , m_inputs(inputs)
{
    setObjectName(QStringLiteral("characterPoseGrid"));
    setAccessibleName(QStringLiteral("Poses"));
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    // Adjust re-lays out the items whenever the view resizes, so the new grid size from
    // resizeEvent takes effect.
    setResizeMode(QListView::Adjust);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No scrolling: the fixed height below shows every row at once.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setContextMenuPolicy(Qt::CustomContextMenu);
    m_model = new CharacterPoseGridModel(inputs, context.packs.images(), context.packs.busy(), this);
    setModel(m_model);
    setItemDelegate(new PoseTileDelegate(context.editor.services().clock, this));
    // Two slots per row, rounded up. For example, 5 slots make 3 rows.
    const int rows = int((std::max<qint64>(0, inputs.slotCount) + 1) / 2);
    setFixedHeight(rows * (kRowHeight + kRowSpacing));
    // The width of 100 holds only until the first resizeEvent sets the real column width.
    setGridSize(QSize(100, kRowHeight + kRowSpacing));

    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
        // Placeholder tiles don't react to clicks.
        if (!slotImage(index.row()).isNull())
            Q_EMIT posePicked(index.row());
    });
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const QModelIndex index = indexAt(at);
        if (!index.isValid())
            return;
        QMenu* menu = makeContextMenu(index.row());
        if (!menu)
            return;
        // The menu deletes itself once closed, so repeated right-clicks don't pile up menus.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // The request position is in viewport coordinates, so it is mapped from the viewport to
        // the screen.
        menu->popup(viewport()->mapToGlobal(at));
    });
    m_ticker = new QTimer(this);
    // About 30 repaints a second, each redrawing the loader at its new phase.
    m_ticker->setInterval(33);
    connect(m_ticker, &QTimer::timeout, viewport(), qOverload<>(&QWidget::update));
    // The timer runs only if the model had a moving loader when the grid was built.
    if (m_model->hasMovingLoader())
        m_ticker->start();
}

CharacterPoseGrid::~CharacterPoseGrid() = default;

QImage CharacterPoseGrid::slotImage(int slot) const
{
    return m_model->image(slot);
}

QMenu* CharacterPoseGrid::makeContextMenu(int slot)
{
    // A loaded image means the slot is within the images list, so indexing it is in range. Poses
    // that don't offer regeneration get no menu.
    if (slotImage(slot).isNull() || !offersStickerRegeneration(m_inputs.images[slot].pose))
        return nullptr;
    auto* menu = new QMenu(this);
    QAction* regenerate = menu->addAction(
        Icons::icon(QStringLiteral("arrow.clockwise")), QStringLiteral("Regenerate sticker (1 image)"));
    // Whether the action is enabled is decided when the menu is built, from the pack model's state
    // at that moment.
    regenerate->setEnabled(stickerRegenerationEnabled(m_context.packs.state(), m_context.packs.busy()));
    CharacterPackModel* packs = &m_context.packs;
    // The connection's context is the pack model, and the asset and character IDs are captured by
    // value. The action therefore doesn't depend on the grid still existing when it fires.
    connect(regenerate, &QAction::triggered, packs,
        [packs, asset = m_inputs.images[slot].assetID, id = m_inputs.character.id] {
            packs->regenerateSticker(asset, id);
        });
    return menu;
}

bool CharacterPoseGrid::isAnimating() const
{
    // The timer is never stopped in this code, so this reports whether it was started at
    // construction.
    return m_ticker->isActive();
}

void CharacterPoseGrid::resizeEvent(QResizeEvent* event)
{
    // Two flexible columns; the view wraps only when a row has room for two whole cells.
    setGridSize(QSize(std::max(10, (event->size().width() - 2) / 2), kRowHeight + kRowSpacing));
    // Passed on after the grid size is set, so the base class lays out the items with the new
    // cells.
    QListView::resizeEvent(event);
}

} // namespace glimplet
