/*
 * Builds the display picker panel from previews and a DisplaySelectionLayout. A vertical stack
 * holds the title, an arrangement widget with one tile per frame and the Cancel button, centred by
 * stretches within the fixed panel size. A tile click passes its preview's id to onSelect, and
 * Cancel runs onCancel. disconnectActions empties both callbacks, so later clicks do nothing. A
 * left press on the background of a top-level panel starts a drag that moves the window.
 */
#include "capture/overlays/display/DisplaySelectionView.h"

#include "capture/overlays/display/DisplaySelectionTile.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace glimplet {

DisplaySelectionView::DisplaySelectionView(std::vector<DisplaySelectionPreview> previews,
    DisplaySelectionLayout layout, std::function<void(quint32)> onSelect, std::function<void()> onCancel)
    : m_onSelect(std::move(onSelect))
    , m_onCancel(std::move(onCancel))
{
    setWindowTitle(QStringLiteral("Choose a screen"));
    const QSizeF size = layout.panelSize();
    setFixedSize(size.toSize());

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    stack->addStretch();

    auto* title = new QLabel(QStringLiteral("Choose a screen"), this);
    QFont headline = title->font();
    headline.setPixelSize(13);
    headline.setWeight(QFont::DemiBold);
    title->setFont(headline);
    title->setAlignment(Qt::AlignCenter);
    stack->addWidget(title, 0, Qt::AlignHCenter);

    auto* arrangement = new QWidget(this);
    arrangement->setFixedSize(layout.size.toSize());
    // Previews and frames are paired by index, and the loop stops at the shorter list.
    for (std::size_t i = 0; i < previews.size() && i < layout.frames.size(); ++i) {
        auto* tile = new DisplaySelectionTile(previews[i], arrangement);
        tile->setGeometry(layout.tileFrame(i).toRect());
        const quint32 id = previews[i].id;
        connect(tile, &QAbstractButton::clicked, this, [this, id] {
            // The callback is copied before the call, so it still completes if calling it clears
            // m_onSelect through disconnectActions.
            if (auto onSelect = m_onSelect)
                onSelect(id);
        });
        m_tiles.push_back(tile);
    }
    stack->addWidget(arrangement, 0, Qt::AlignHCenter);

    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (auto onCancel = m_onCancel)
            onCancel();
    });
    stack->addWidget(m_cancel, 0, Qt::AlignHCenter);
    stack->addStretch();
}

void DisplaySelectionView::disconnectActions()
{
    m_onSelect = nullptr;
    m_onCancel = nullptr;
}

void DisplaySelectionView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
}

void DisplaySelectionView::keyPressEvent(QKeyEvent* event)
{
    // Escape that reaches the panel clicks Cancel too, so it runs onCancel through the same path
    // as the button.
    if (event->key() == Qt::Key_Escape) {
        m_cancel->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void DisplaySelectionView::mousePressEvent(QMouseEvent* event)
{
    // Only left presses on a top-level panel start a drag. Presses the tiles or the button take do
    // not reach this handler.
    if (event->button() != Qt::LeftButton || !isWindow())
        return QWidget::mousePressEvent(event);
    m_dragging = true;
    // The offset is measured from the frame's top left, so the window keeps its place relative to
    // the pointer while it moves.
    m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void DisplaySelectionView::mouseMoveEvent(QMouseEvent* event)
{
    // A move after the left button is released ends the drag.
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - m_dragOffset);
    else
        m_dragging = false;
}

} // namespace glimplet
