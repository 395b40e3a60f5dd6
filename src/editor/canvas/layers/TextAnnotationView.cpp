/*
 * Lays out, draws and drags one text note. metrics derives the font, lines, padding, radius,
 * colours and box from the layer and the layout scale, and paint, hitTest and bounds each compute
 * it afresh, so they always agree. press arms a drag on a hit, move puts the box's centre under
 * the pointer once the tracker accepts the point, and release runs a final move. doubleClick
 * stores this view's id as the scene's editing id; while it matches, the text is not drawn and
 * move ignores drags.
 */
#include "editor/canvas/layers/TextAnnotationView.h"

#include "editor/canvas/core/CanvasHandle.h"
#include "editor/canvas/core/CompositionLayout.h"
#include "editor/canvas/core/ModifierSource.h"
#include "editor/canvas/layers/shapes/ShapePaths.h"
#include "editor/model/TextFontFamily.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace glimplet {

namespace {

QColor presetForeground(TextPreset preset)
{
    // Only the warning preset gets dark text; neutral and happy fall through to white.
    switch (preset) {
    case TextPreset::warning:
        return QColor::fromRgbF(0, 0, 0, 0.84f);
    case TextPreset::neutral:
    case TextPreset::happy:
        break;
    }
    return Qt::white;
}

QColor presetBackground(TextPreset preset)
{
    // Neutral falls through to black.
    switch (preset) {
    case TextPreset::warning:
        return QColor::fromRgbF(1.0f, 0.72f, 0.12f);
    case TextPreset::happy:
        return QColor::fromRgbF(0.12f, 0.64f, 0.38f);
    case TextPreset::neutral:
        break;
    }
    return Qt::black;
}

} // namespace

TextAnnotationView::Metrics TextAnnotationView::metrics(
    const TextLayer& layer, const CompositionLayout& layout)
{
    Metrics made;
    // Stored sizes are multiplied by the layout scale: font size 20 at scale 0.5 draws at 10
    // points, never below 1.
    const double k = layout.layoutScale;
    made.font = font(
        layer.fontFamily.value_or(TextFontFamily::rounded), std::max(layer.fontSize * k, 1.0), QFont::Bold);
    // An empty note is laid out with the hint, so its box never collapses; a trailing newline adds
    // an empty line that still takes height.
    made.lines = (layer.text.isEmpty() ? emptyHint : layer.text).split(QLatin1Char('\n'));
    made.padding = std::max(0.0, layer.padding * k);
    made.cornerRadius = std::max(0.0, layer.cornerRadius * k);
    made.foreground
        = layer.foregroundColor ? layer.foregroundColor->toColor() : presetForeground(layer.preset);
    made.background
        = layer.backgroundColor ? layer.backgroundColor->toColor() : presetBackground(layer.preset);
    // Opacity scales the colour's own alpha: a 0.8 alpha at opacity 0.5 gives 0.4.
    made.background.setAlphaF(std::clamp(made.background.alphaF() * layer.backgroundOpacity, 0.0, 1.0));
    const QFontMetricsF fm(made.font);
    double width = 0;
    for (const QString& line : made.lines)
        width = std::max(width, fm.horizontalAdvance(line));
    // Width is the widest line; height is one line spacing per line.
    const QSizeF content(width, fm.lineSpacing() * made.lines.size());
    const QSizeF size(content.width() + 2 * made.padding, content.height() + 2 * made.padding);
    const QPointF c = LayerScene::toCanvas(layer.position, layout);
    // Content 100 × 40 with padding 8 gives a 116 × 56 box centred on the position.
    made.box = QRectF(c - QPointF(size.width() / 2, size.height() / 2), size);
    return made;
}

QString TextAnnotationView::committedText(const QString& text)
{
    // Whitespace-only text counts as blank.
    return text.trimmed().isEmpty() ? committedEmpty : text;
}

std::optional<QPointF> TextAnnotationView::dragged(QPointF point, const CompositionLayout& layout)
{
    const std::optional<QPointF> unit = LayerScene::toUnit(point, layout);
    if (!unit)
        return std::nullopt;
    // A point that does not map to the canvas gives nothing; otherwise the centre is kept
    // 0.04…0.96.
    return LayerScene::clampUnit(*unit, 0.04, 0.96);
}

bool TextAnnotationView::editing() const
{
    // A non-interactive scene is never editing, even when the id matches.
    return m_scene.interactive() && m_scene.editingTextID == m_id;
}

void TextAnnotationView::paint(QPainter& painter, const CompositionLayout& layout) const
{
    const std::optional<TextLayer> text = layer();
    if (!text)
        return;
    const Metrics m = metrics(*text, layout);
    const QPainterPath box = ShapePaths::continuousRoundedRect(m.box, m.cornerRadius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A soft shadow three points below: a few widening, fading copies of the box.
    for (int ring = 0; ring < 4; ++ring) {
        const double grow = 1.25 * ring;
        painter.fillPath(
            ShapePaths::continuousRoundedRect(
                m.box.translated(0, 3).adjusted(-grow, -grow, grow, grow), m.cornerRadius + grow),
            QColor(0, 0, 0, 12));
    }
    painter.fillPath(box, m.background);
    // While editing, the inline editor shows the text, so only the box is drawn here.
    if (!editing()) {
        painter.setFont(m.font);
        painter.setPen(m.foreground);
        const QFontMetricsF fm(m.font);
        // Each line gets a row the full box width, starting below the top padding, centred
        // horizontally.
        double y = m.box.top() + m.padding;
        for (const QString& line : m.lines) {
            painter.drawText(QRectF(m.box.left(), y, m.box.width(), fm.lineSpacing()),
                Qt::AlignHCenter | Qt::AlignTop, line);
            y += fm.lineSpacing();
        }
    }
    if (isSelected()) {
        // Solid outline while editing, dashed when merely selected.
        QPen pen = editing() ? QPen(Qt::white, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin)
                             : dashedPen(Qt::white, 2, 5, 3);
        pen.setMiterLimit(10);
        painter.strokePath(box, pen);
    }
    painter.restore();
}

bool TextAnnotationView::hitTest(QPointF point, const CompositionLayout& layout) const
{
    const std::optional<TextLayer> text = layer();
    return text && metrics(*text, layout).box.contains(point);
}

bool TextAnnotationView::press(QPointF point, const CompositionLayout& layout)
{
    m_pressed = m_scene.interactive() && hitTest(point, layout);
    if (m_pressed)
        m_tracker = DragTracker(point, dragDistance, m_scene.modifiers);
    return m_pressed;
}

void TextAnnotationView::move(QPointF point, const CompositionLayout& layout)
{
    std::optional<TextLayer> text = layer();
    // A note being edited cannot be dragged.
    if (!m_pressed || !text || !m_tracker.update(point) || editing())
        return;
    select();
    // Starting a drag ends any edit in progress.
    m_scene.editingTextID.reset();
    // Alt is looked at on every change until it is first seen.
    if (m_scene.modifiers && m_scene.modifiers->altHeld())
        rememberDuplicateOrigin();
    // The centre jumps to the pointer instead of following its travel; a point off the canvas
    // leaves the position unchanged.
    if (const std::optional<QPointF> position = dragged(point, layout)) {
        text->position = *position;
        write(*text);
    }
}

void TextAnnotationView::release(QPointF point, const CompositionLayout& layout)
{
    move(point, layout);
    endPress(m_pressed, m_tracker.started()); // a click selects and leaves any editing as it is
    m_pressed = false;
}

bool TextAnnotationView::doubleClick(QPointF point, const CompositionLayout& layout)
{
    if (!m_scene.interactive() || !hitTest(point, layout))
        return false;
    select();
    // From now on editing() is true for this note, which hides its drawn text and blocks dragging.
    m_scene.editingTextID = m_id;
    return true;
}

QRectF TextAnnotationView::bounds(const CompositionLayout& layout) const
{
    const std::optional<TextLayer> text = layer();
    if (!text)
        return {};
    // The extra 12 points below cover the shadow, shifted 3 and widened up to 3.75.
    return metrics(*text, layout).box.adjusted(-8, -8, 8, 12);
}

} // namespace glimplet
