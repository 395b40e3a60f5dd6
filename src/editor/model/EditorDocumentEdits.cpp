// The document's one-step edits: adding layers and figures, deleting the selection, and the backdrop
// shortcuts of the inspectors.

#include "editor/model/EditorDocument.h"
#include "editor/model/EditorStylePreferences.h"

#include <algorithm>

namespace glimplet {

namespace {

// New arrows and shapes start in this orange; their tool's remembered style is applied after it
// and may replace it.
const LayerColor kAnnotationOrange { 0.98, 0.45, 0.12, 1 };

// Repeated additions step diagonally through four places, then start over.
double cascadeOffset(qsizetype count, double step)
{
    // For example, the sixth arrow has count 5 and step 0.035: 5 % 4 = 1, so its offset is 0.035,
    // the same place as the second arrow. A count of 0 gives no offset.
    return step * static_cast<double>(count % 4);
}

// The list is taken by value, so the caller gets a filtered copy and the member is untouched until
// a setter assigns it. Every layer with a matching id is removed.
template <typename Layer> QList<Layer> without(QList<Layer> layers, const QUuid& id)
{
    layers.removeIf([&](const Layer& layer) { return layer.id == id; });
    return layers;
}

// Any kind other than circle and highlight gets the 0.34 × 0.22 box.
QSizeF builtInShapeSize(ShapeKind kind)
{
    switch (kind) {
    case ShapeKind::circle:
        return { 0.24, 0.24 };
    case ShapeKind::highlight:
        return { 0.48, 0.14 };
    default:
        return { 0.34, 0.22 };
    }
}

} // namespace

QUuid EditorDocument::addArrow(
    std::optional<QPointF> start, std::optional<QPointF> end, std::optional<QPointF> control)
{
    // For example, the third arrow has count 2, so o = 0.07 and its default start is (0.31, 0.41).
    const double o = cascadeOffset(m_arrows.size(), 0.035);
    ArrowLayer arrow;
    arrow.id = QUuid::createUuid();
    arrow.start = start.value_or(QPointF(0.24 + o, 0.34 + o));
    arrow.end = end.value_or(QPointF(0.43 + o, 0.27 + o));
    arrow.startStyle = LineEndStyle::line;
    arrow.endStyle = LineEndStyle::arrow;
    arrow.lineWidth = 6;
    arrow.color = kAnnotationOrange;
    arrow.control = control;
    // The remembered style is applied last, over the built-in look and the points given by the
    // caller.
    arrow = m_stylePreferences->applyToolStyle(arrow, EditorStyleTool::arrow);
    // The arrow is appended through the setter so that arrowsChanged and changed fire. The setter
    // compares only layers present before and after, so the new arrow does not change the
    // remembered style.
    setArrows(m_arrows + QList<ArrowLayer> { arrow });
    // Selection follows the list update, so it names an arrow that is already in the document.
    setSelection(EditorSelection::arrow(arrow.id));
    return arrow.id;
}

QUuid EditorDocument::addText(std::optional<QPointF> position)
{
    const qsizetype count = m_textLayers.size();
    // Text steps further than arrows, 0.045 per place.
    const double o = cascadeOffset(count, 0.045);
    static constexpr TextPreset presets[] = { TextPreset::neutral, TextPreset::warning, TextPreset::happy };
    TextLayer text;
    text.id = QUuid::createUuid();
    text.text = QStringLiteral("Add your note");
    text.position = position.value_or(QPointF(0.48 + o, 0.24 + o));
    // The preset cycles every three layers while the position cycles every four. For example, the
    // fourth text (count 3) gets the neutral preset and an offset of 0.135.
    text.preset = presets[count % 3];
    text.backgroundOpacity = 0.9;
    text.padding = 12;
    text.cornerRadius = 12;
    text.fontSize = 20;
    text.fontFamily = TextFontFamily::rounded;
    text = m_stylePreferences->applyToolStyle(text, EditorStyleTool::text);
    setTextLayers(m_textLayers + QList<TextLayer> { text });
    setSelection(EditorSelection::text(text.id));
    return text.id;
}

QUuid EditorDocument::addShape(ShapeKind kind, std::optional<QSizeF> size, QPointF position)
{
    const bool highlight = kind == ShapeKind::highlight;
    ShapeLayer shape;
    shape.id = QUuid::createUuid();
    shape.kind = kind;
    shape.position = position;
    shape.size = builtInShapeSize(kind);
    shape.fillColor = kAnnotationOrange;
    shape.strokeColor = kAnnotationOrange;
    shape.fillOpacity = highlight ? 0.34 : 0.28;
    shape.lineWidth = highlight ? 0 : 5;
    shape = m_stylePreferences->applyToolStyle(shape, EditorStyleTool::shape);
    // The caller's size is set after the tool style, so an explicit size wins. Without one, the
    // shape keeps the size it had after the style was applied.
    if (size)
        shape.size = *size;
    setShapes(m_shapes + QList<ShapeLayer> { shape });
    setSelection(EditorSelection::shape(shape.id));
    return shape.id;
}

QUuid EditorDocument::addLoupe()
{
    LoupeLayer loupe;
    loupe.id = QUuid::createUuid();
    loupe.position = { 0.5, 0.5 };
    loupe.diameter = 0.28;
    loupe.magnification = 2;
    loupe = m_stylePreferences->applyToolStyle(loupe, EditorStyleTool::loupe);
    // The position is set again after the tool style, so the cascade always decides where a loupe
    // lands. For example, count 1 gives (0.56, 0.56).
    const double o = 0.06 * static_cast<double>(m_loupes.size() % 4);
    loupe.position = { 0.5 + o, 0.5 + o };
    setLoupes(m_loupes + QList<LoupeLayer> { loupe });
    setSelection(EditorSelection::loupe(loupe.id));
    return loupe.id;
}

void EditorDocument::addCharacter(const QString& name)
{
    // A character in the plain white outfit would look like the bare mascot; pink sets it apart.
    const auto dressed = [&name](TuvoMascotStyle style) {
        style.setCharacter(name);
        if (style.outfit == QStringLiteral("white"))
            style.outfit = QStringLiteral("pink");
        return style;
    };
    // A hidden main figure is reused in place of a new layer. Its pose points stay as they were,
    // and the rig is shown so the figure can be posed at once.
    if (!m_puppetVisible) {
        setMascotStyle(dressed(m_mascotStyle));
        setPuppetVisible(true);
        setShowRig(true);
        setSelection(EditorSelection::puppet());
        return;
    }
    // For example, the third extra figure (count 2) gets c = 0.16, so its body x is min(0.50,
    // 0.58) = 0.50.
    const double c = 0.08 * static_cast<double>(m_additionalPuppets.size() % 3);
    AdditionalPuppetLayer figure;
    figure.id = QUuid::createUuid();
    figure.style = dressed(AdditionalPuppetLayer::newFigureStyle());
    figure.emotion = PuppetEmotion::happy;
    figure.facing = PuppetFacing::front;
    figure.showRig = true;
    figure.bodyPoint = { std::min(0.34 + c, 0.58), 0.62 };
    figure.leftHandPoint = { 0.2 + c, 0.43 };
    figure.leftControlPoint = { 0.3 + c, 0.6 };
    figure.rightHandPoint = { 0.58 + c, 0.4 };
    figure.rightControlPoint = { 0.54 + c, 0.58 };
    setAdditionalPuppets(m_additionalPuppets + QList<AdditionalPuppetLayer> { figure });
    setSelection(EditorSelection::additionalPuppet(figure.id));
}

void EditorDocument::deleteSelection()
{
    // The layer cases dereference this id, so a selection of those kinds must carry one.
    const std::optional<QUuid> id = m_selection.id();
    switch (m_selection.kind()) {
    case EditorSelection::Kind::arrow:
        setArrows(without(m_arrows, *id));
        break;
    case EditorSelection::Kind::text:
        setTextLayers(without(m_textLayers, *id));
        break;
    case EditorSelection::Kind::shape:
        setShapes(without(m_shapes, *id));
        break;
    case EditorSelection::Kind::loupe:
        setLoupes(without(m_loupes, *id));
        break;
    case EditorSelection::Kind::sticker:
        setStickers(without(m_stickers, *id));
        break;
    case EditorSelection::Kind::additionalPuppet:
        setAdditionalPuppets(without(m_additionalPuppets, *id));
        break;
    case EditorSelection::Kind::puppet:
        // Style and points stay, so showing the figure again brings it back as it was.
        setPuppetVisible(false);
        setShowRig(false);
        break;
    case EditorSelection::Kind::image:
        // With an image selected, delete removes only the blur. Without a blur nothing changes and
        // the selection stays.
        if (!(m_imageAdjustments.blur > 0))
            return;
        removeBlur();
        break;
    // None and crop return before the selection reset, so those selections are kept.
    case EditorSelection::Kind::none:
    case EditorSelection::Kind::crop:
        return;
    }
    // The selection is cleared after the removal, so it no longer names a layer that is gone.
    setSelection(EditorSelection::none());
}

void EditorDocument::removeBlur()
{
    // The blur and its four optional settings are cleared one at a time through the setter, so
    // imageAdjustmentsChanged and changed follow each of the five writes.
    ImageAdjustments adjustments = m_imageAdjustments;
    adjustments.blur = 0;
    setImageAdjustments(adjustments);
    adjustments.blurStyle.reset();
    setImageAdjustments(adjustments);
    adjustments.blurCenter.reset();
    setImageAdjustments(adjustments);
    adjustments.blurFocus.reset();
    setImageAdjustments(adjustments);
    adjustments.blurAngle.reset();
    setImageAdjustments(adjustments);
}

void EditorDocument::toggleArrowCurve(const QUuid& id)
{
    // The arrow is edited on a copy and published through setArrows. An unknown id leaves the
    // document untouched.
    QList<ArrowLayer> arrows = m_arrows;
    const auto it
        = std::find_if(arrows.begin(), arrows.end(), [&](const ArrowLayer& arrow) { return arrow.id == id; });
    if (it == arrows.end())
        return;
    if (it->control) {
        it->control.reset();
    } else {
        // Bend upwards from the middle of the line, but never closer than 0.04 to the top edge.
        const QPointF middle = (it->start + it->end) / 2;
        // For example, start (0.2, 0.1) and end (0.4, 0.1) give a middle of (0.3, 0.1). Since 0.1
        // − 0.12 = −0.02, the y is clamped and the control becomes (0.3, 0.04).
        it->control = QPointF(middle.x(), std::max(middle.y() - 0.12, 0.04));
    }
    setArrows(arrows);
}

void EditorDocument::placeSticker(StickerLayer sticker)
{
    QList<StickerLayer> stickers = m_stickers;
    // For example, with seven stickers, 7 % 5 = 2, so the new sticker sits at (0.57, 0.57).
    const double offset = 0.5 + 0.035 * double(stickers.size() % 5);
    sticker.position = QPointF(offset, offset);
    sticker.size = 0.18;
    sticker.rotation = 0;
    stickers.append(sticker);
    setStickers(stickers);
    // The sticker keeps the id the caller gave it; none is created here.
    setSelection(EditorSelection::sticker(sticker.id));
}

void EditorDocument::resetPuppetPose()
{
    // Each point goes through its own setter, so every point signal fires. Visibility and style
    // are left as they are.
    setBodyPoint(defaultBodyPoint());
    setLeftHandPoint(defaultLeftHandPoint());
    setLeftControlPoint(defaultLeftControlPoint());
    setRightHandPoint(defaultRightHandPoint());
    setRightControlPoint(defaultRightControlPoint());
    setSelection(EditorSelection::puppet());
}

void EditorDocument::applyGradientColors(const QList<LayerColor>& colors, double angle)
{
    if (colors.size() < 2)
        return;
    QList<ColorStop> stops;
    // For example, three colours give last = 2 and stops at 0, 0.5 and 1.
    const double last = static_cast<double>(colors.size() - 1);
    for (qsizetype i = 0; i < colors.size(); ++i)
        stops.append(ColorStop { QUuid::createUuid(), colors.at(i), static_cast<double>(i) / last });
    // Start and end are also set to the first and last colours, so the two-colour fields agree
    // with the stops.
    setBackgroundMode(BackgroundMode::gradient);
    setGradientKind(GradientKind::linear);
    setGradientAngle(angle);
    setBackgroundStartColor(colors.first());
    setBackgroundEndColor(colors.last());
    setBackgroundGradientStops(stops);
}

void EditorDocument::copyCanvasStyle(const EditorDocument& other)
{
    // Copying from itself returns early with no writes or signals.
    if (&other == this)
        return;
    setBackground(other.m_background);
    setBackgroundMode(other.m_backgroundMode);
    setGradientKind(other.m_gradientKind);
    setBackgroundStartColor(other.m_backgroundStartColor);
    setBackgroundEndColor(other.m_backgroundEndColor);
    setBackgroundGradientStops(other.m_backgroundGradientStops);
    setGradientAngle(other.m_gradientAngle);
    // The bytes and asset name have no signal and are written before the published image.
    // Listeners reacting to backgroundImageChanged then read bytes that match the image.
    m_backgroundImageData = other.m_backgroundImageData;
    m_backgroundImageAssetName = other.m_backgroundImageAssetName;
    assignBackgroundImage(other.m_backgroundImage);
    setBackgroundImageName(other.m_backgroundImageName);
    setBackgroundBlur(other.m_backgroundBlur);
    setPadding(other.m_padding);
    setCornerRadius(other.m_cornerRadius);
    setShadow(other.m_shadow);
}

} // namespace glimplet
