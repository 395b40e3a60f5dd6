/*
 * Lays out the library's capture cards in a vertically scrolling grid and creates a card widget
 * only when its cell comes near the view. CaptureGridGeometry turns a viewport width and an item
 * count into columns, a cell width, cell rectangles, a content height and the index range meeting
 * a vertical band. CaptureLibraryGrid recomputes that geometry on every resize and scroll.
 * setItems discards every card, and layoutCards then sizes the canvas and asks makeVisibleCards to
 * build the cards near the viewport. m_cards maps an item index to its card, so each index gets at
 * most one card until the next setItems.
 */
#include "app/shell/CaptureLibraryGrid.h"

#include "app/shell/CaptureThumbnailCache.h"

#include <QResizeEvent>
#include <QScrollBar>

namespace glimplet {

CaptureGridGeometry CaptureGridGeometry::make(int viewportWidth, int count)
{
    CaptureGridGeometry geometry;
    geometry.count = std::max(0, count);
    // Clamping to one column's width keeps a full-width cell even when the viewport is narrower
    // than both margins plus a column.
    const int available = std::max(minimumColumnWidth, viewportWidth - 2 * margin);
    // Adding one spacing allows for n columns having only n-1 gaps: a width of 700 leaves 660, and
    // (660+14)/204 gives 3 columns, so share is (660-28)/3 = 210.
    geometry.columns = std::max(1, (available + spacing) / (minimumColumnWidth + spacing));
    const int share = (available - spacing * (geometry.columns - 1)) / geometry.columns;
    // The share can exceed the maximum (up to 393 with one column), so the clamp caps it at 240
    // and leaves the remaining width unused on the trailing side.
    geometry.cellWidth = std::clamp(share, minimumColumnWidth, maximumColumnWidth);
    return geometry;
}

QRect CaptureGridGeometry::cellRect(int index) const
{
    // make guarantees at least one column, so this division is safe; index 5 with 3 columns lands
    // in row 1, column 2.
    const int row = index / columns;
    const int column = index % columns;
    return { margin + column * (cellWidth + spacing), margin + row * (CaptureLibraryCard::height + spacing),
        cellWidth, CaptureLibraryCard::height };
}

int CaptureGridGeometry::contentHeight() const
{
    // Ceiling division: 7 items in 3 columns give 3 rows, so the height is 40 + 3*223 + 2*14 =
    // 737.
    const int rows = (count + columns - 1) / columns;
    if (rows == 0)
        return 2 * margin;
    return 2 * margin + rows * CaptureLibraryCard::height + (rows - 1) * spacing;
}

std::pair<int, int> CaptureGridGeometry::indexesBetween(int top, int bottom) const
{
    const int pitch = CaptureLibraryCard::height + spacing;
    if (bottom <= margin || count == 0)
        return { 0, 0 };
    // Whole rows are returned; a top above the first row clamps to row 0.
    const int firstRow = std::max(0, (top - margin) / pitch);
    const int lastRow = (bottom - 1 - margin) / pitch;
    const int first = std::min(count, firstRow * columns);
    const int end = std::min(count, (lastRow + 1) * columns);
    // When the band starts past the last row, first and end both clamp to count, giving an empty
    // range.
    return { first, std::max(first, end) };
}

CaptureLibraryGrid::CaptureLibraryGrid(
    CaptureLibraryModel& model, CaptureLibraryCard::Actions actions, QWidget* parent)
    : QScrollArea(parent)
    , m_model(model)
    , m_actions(std::move(actions))
    , m_thumbnails(new CaptureThumbnailCache({ .folder = CaptureThumbnailCache::standardFolder() }, this))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Not resizable, because layoutCards sets the canvas height to the grid's content height
    // itself.
    setWidgetResizable(false);
    m_canvas = new QWidget;
    m_canvas->setObjectName(QStringLiteral("libraryGridCanvas"));
    setWidget(m_canvas);
    // Each scroll step may bring new cells near the view, so it builds any cards still missing.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &CaptureLibraryGrid::makeVisibleCards);
}

CaptureLibraryGrid::~CaptureLibraryGrid() = default;

void CaptureLibraryGrid::setItems(QList<CaptureItem> items)
{
    // A card may be the sender of the change that led here (its trash or label button): delete later.
    for (CaptureLibraryCard* card : std::as_const(m_cards)) {
        card->hide();
        card->deleteLater();
    }
    // The indexes belong to the old list, so every entry must go before the new items are laid
    // out.
    m_cards.clear();
    m_items = std::move(items);
    layoutCards();
}

QList<CaptureLibraryCard*> CaptureLibraryGrid::cards() const
{
    QList<int> indexes = m_cards.keys();
    // The hash keeps no order, so the keys are sorted to return the cards in grid order.
    std::sort(indexes.begin(), indexes.end());
    QList<CaptureLibraryCard*> cards;
    for (int index : indexes)
        cards.append(m_cards.value(index));
    return cards;
}

CaptureLibraryCard* CaptureLibraryGrid::cardFor(const QUuid& id) const
{
    // Only cards already made are searched, so an item not yet scrolled near returns nullptr.
    for (CaptureLibraryCard* card : m_cards) {
        if (card->item().id == id)
            return card;
    }
    return nullptr;
}

CaptureGridGeometry CaptureLibraryGrid::geometryNow() const
{
    return CaptureGridGeometry::make(viewport()->width(), int(m_items.size()));
}

void CaptureLibraryGrid::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // The column count may change with the width, so every existing card is moved to its new cell.
    layoutCards();
}

void CaptureLibraryGrid::layoutCards()
{
    const CaptureGridGeometry grid = geometryNow();
    m_canvas->resize(viewport()->width(), grid.contentHeight());
    for (auto it = m_cards.cbegin(); it != m_cards.cend(); ++it)
        it.value()->setGeometry(grid.cellRect(it.key()));
    makeVisibleCards();
}

void CaptureLibraryGrid::makeVisibleCards()
{
    const CaptureGridGeometry grid = geometryNow();
    // One screenful of margin either way, so a short scroll finds its cards already made.
    const int top = verticalScrollBar()->value();
    // The span is at least one card tall, so a very short viewport still reaches a whole row.
    const int span = std::max(viewport()->height(), CaptureLibraryCard::height);
    // With top at 1000 and a viewport 600 tall, cards are made for the band from 400 to 2200.
    // Cards scrolled far away are kept until the next setItems.
    const auto [first, end] = grid.indexesBetween(top - span, top + 2 * span);
    for (int index = first; index < end; ++index) {
        if (m_cards.contains(index))
            continue;
        auto* card = new CaptureLibraryCard(m_model, m_items[index], *m_thumbnails, m_actions, m_canvas);
        card->setGeometry(grid.cellRect(index));
        card->show();
        m_cards.insert(index, card);
    }
}

} // namespace glimplet
