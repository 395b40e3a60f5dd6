/*
 * Builds the gradient stop editor: a ColorStopBar that paints and edits the editor's
 * ColorStopModel, above a row with a colour well bound to the selected stop and the add and remove
 * buttons. Every edit goes through the model, which writes the bound stop list, and is followed by
 * ColorStopEditor::refresh, which repaints the bar and sets the enabled state of the well and
 * buttons from the model. The bar keeps a reference back to its editor and reads the stops afresh
 * on each paint and hit test. The first show selects the lowest stop, and forgetSelection arranges
 * for that to happen again.
 */
#include "editor/panels/kit/ColorStopEditor.h"

#include "editor/panels/kit/ColorWell.h"
#include "editor/panels/kit/InspectorFonts.h"
#include "platform/icons/Icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace glimplet {

ColorStopBar::ColorStopBar(ColorStopEditor& editor, double handleSize)
    : m_editor(editor)
    , m_handleSize(handleSize)
{
    // The fixed height matches sizeHint; only the width stretches, and barWidth follows it.
    setFixedHeight(24);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setToolTip(QStringLiteral("Click to add a color stop"));
}

std::optional<QUuid> ColorStopBar::handleAt(QPointF point) const
{
    const QList<ColorStop> stops = m_editor.model().stops();
    // Walks backwards because paintEvent draws handles in list order, so where handles overlap the
    // later stop is on top and must be hit first.
    for (qsizetype i = stops.size() - 1; i >= 0; --i) {
        // With a handle size of 16 and a width of 216, inset is 8 and barWidth is 200, so a stop
        // at 0.25 is centred at x = 58, half way down.
        const QPointF centre(inset() + stops[i].location * barWidth(), height() / 2.0);
        if (QLineF(centre, point).length() <= m_handleSize / 2)
            return stops[i].id;
    }
    return std::nullopt;
}

void ColorStopBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QList<ColorStop> stops = m_editor.model().stops();
    QLinearGradient gradient(inset(), 0, inset() + barWidth(), 0);
    // Sorted, so the gradient gets its stops in location order, and clamped, because addStop
    // accepts locations outside 0 … 1.
    for (const ColorStop& stop : ColorStopModel::sortedByLocation(stops))
        gradient.setColorAt(std::clamp(stop.location, 0.0, 1.0), stop.color.toColor());
    const QRectF bar = QRectF(inset(), 0, barWidth(), height()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor outline = palette().color(QPalette::WindowText);
    outline.setAlphaF(0.14f);
    painter.setPen(QPen(outline, 1));
    painter.setBrush(stops.isEmpty() ? QBrush(Qt::white) : QBrush(gradient));
    painter.drawRoundedRect(bar, 6, 6);
    // A selection whose id the list no longer holds highlights no handle.
    const std::optional<QUuid> selected
        = m_editor.model().selectedIndex() ? m_editor.model().selectedID() : std::nullopt;
    // Unsorted on purpose: list order is the paint order that handleAt mirrors.
    for (const ColorStop& stop : stops) {
        const QPointF centre(inset() + stop.location * barWidth(), height() / 2.0);
        const double r = m_handleSize / 2;
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 40));
        // A faint disc one pixel wider and half a pixel lower, under the handle, as its shadow.
        painter.drawEllipse(centre + QPointF(0, 0.5), r + 1, r + 1);
        const bool isSelected = selected == stop.id;
        QColor ring(Qt::white);
        if (!isSelected)
            ring.setAlphaF(0.65f);
        painter.setPen(QPen(ring, isSelected ? 2 : 1));
        painter.setBrush(stop.color.toColor());
        painter.drawEllipse(centre, r, r);
    }
}

void ColorStopBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Pressing a handle selects it, starts a drag and moves it to the pointer at once. Pressing
    // elsewhere adds a stop at that fraction of the bar, with the width floored at 1. For example,
    // x = 50 on a 200-wide bar gives 0.25. A press in the inset is not clamped: x = -4 gives
    // -0.02.
    m_dragged = handleAt(event->position());
    const double x = event->position().x() - inset();
    if (m_dragged)
        m_editor.model().moveStop(*m_dragged, x, barWidth());
    else
        m_editor.model().addStop(x / std::max(1.0, barWidth()));
    m_editor.refresh();
}

void ColorStopBar::mouseMoveEvent(QMouseEvent* event)
{
    // Only a press that landed on a handle starts a drag; a press that added a stop leaves nothing
    // to drag.
    if (!m_dragged)
        return;
    // moveStop clamps to 0 … 1, so dragging past either end pins the stop there.
    m_editor.model().moveStop(*m_dragged, event->position().x() - inset(), barWidth());
    m_editor.refresh();
}

void ColorStopBar::mouseReleaseEvent(QMouseEvent*)
{
    m_dragged.reset();
}

ColorStopEditor::ColorStopEditor(
    Binding<QList<ColorStop>> stops, int maximumStops, double handleSize, QWidget* parent)
    : BoundControl(parent)
    , m_model(std::move(stops), maximumStops)
{
    setObjectName(QStringLiteral("colorStopEditor"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // The bar takes *this, so it needs no model state yet; the first refresh below paints it.
    m_bar = new ColorStopBar(*this, handleSize);
    column->addWidget(m_bar);

    auto* row = new QHBoxLayout;
    row->setSpacing(9);
    // The well reads and writes through the model. With no selected stop it shows white and its
    // writes do nothing. The empty title leaves a swatch alone, and the opacity flag set to false
    // keeps colours opaque.
    m_well = new ColorWell(QString(), false,
        Binding<QColor> { [this] { return m_model.selectedStopColor(); },
            [this](const QColor& color) { m_model.setSelectedStopColor(color); } });
    row->addWidget(m_well);
    auto* caption = new QLabel(QStringLiteral("Stop color"));
    caption->setFont(InspectorFonts::caption());
    caption->setForegroundRole(QPalette::PlaceholderText);
    row->addWidget(caption);
    row->addStretch(1);
    auto makeButton = [&](const QIcon& icon, const QString& name, const QString& help) {
        auto* button = new QToolButton;
        button->setIcon(icon);
        button->setObjectName(name);
        button->setToolTip(help);
        button->setAutoRaise(true);
        row->addWidget(button);
        return button;
    };
    m_add = makeButton(Icons::icon(QStringLiteral("plus.circle")), QStringLiteral("addStop"),
        QStringLiteral("Add a color stop"));
    m_remove = makeButton(Icons::icon(QStringLiteral("minus.circle")), QStringLiteral("removeStop"),
        QStringLiteral("Remove the selected color stop"));
    // Each button changes the model and then refreshes, so the bar, the well and the enabled
    // states follow.
    connect(m_add, &QToolButton::clicked, this, [this] {
        m_model.addStop();
        refresh();
    });
    connect(m_remove, &QToolButton::clicked, this, [this] {
        m_model.removeSelectedStop();
        refresh();
    });
    column->addLayout(row);
    // refresh touches the bar, the well and both buttons, so it can only run once all four exist.
    refresh();
}

void ColorStopEditor::showEvent(QShowEvent* event)
{
    BoundControl::showEvent(event);
    // Only the first show picks the lowest stop; later shows keep the current selection until
    // forgetSelection resets m_shown.
    if (!m_shown) {
        m_shown = true;
        m_model.selectFirstStopIfNeeded();
        refresh();
    }
}

void ColorStopEditor::forgetSelection()
{
    m_model.clearSelection();
    m_shown = false;
    refresh();
}

void ColorStopEditor::refresh()
{
    m_well->refresh();
    // The well is disabled without a selection. Add is disabled once the list is full. Remove is
    // disabled at two stops or fewer, or without a selection.
    m_well->setEnabled(m_model.selectedIndex().has_value());
    m_add->setEnabled(m_model.canAdd());
    m_remove->setEnabled(m_model.canRemove());
    m_bar->update();
}

} // namespace glimplet
