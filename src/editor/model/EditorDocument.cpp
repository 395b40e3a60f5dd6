/*
 * Holds the editor's document state as a QObject. Every setter goes through assign, which stores
 * the value and emits the property's signal and then changed. Look properties also go through
 * assignLook, which saves the presentation style, and tool layer lists go through assignLayers,
 * which hands the old and new list to the style preferences. Both stay silent until the
 * constructor has finished. restore applies a snapshot through the setters, makeSnapshot copies
 * the members back out, and beginGesture and finishGesture nest to bracket a drag.
 */
#include "editor/model/EditorDocument.h"

#include "editor/model/EditorProjectStore.h"
#include "editor/model/EditorStylePreferences.h"
#include "editor/model/MacRecipeTreatment.h"
#include "platform/images/ImageLoader.h"

namespace glimplet {

namespace {

QList<ColorStop> twoStops(const LayerColor& start, const LayerColor& end)
{
    // A start stop at location 0 and an end stop at 1, each with a new id.
    return { ColorStop { QUuid::createUuid(), start, 0 }, ColorStop { QUuid::createUuid(), end, 1 } };
}

} // namespace

// The shadow a new document starts with: solid black at opacity 0.24, radius 18, and moved down 8
// points.
ScreenshotShadow EditorDocument::newDocumentShadow()
{
    ScreenshotShadow shadow;
    shadow.isEnabled = true;
    shadow.style = ShadowStyle::solid;
    shadow.color = { 0, 0, 0, 1 };
    shadow.opacity = 0.24;
    shadow.radius = 18;
    shadow.spread = 0;
    shadow.offsetX = 0;
    shadow.offsetY = 8;
    shadow.gradientStops = ScreenshotShadow::defaultGradientStops();
    return shadow;
}

EditorDocument::EditorDocument(const std::optional<EditorProjectSnapshot>& snapshot,
    std::shared_ptr<EditorStylePreferences> stylePreferences, QObject* parent)
    : QObject(parent)
    , m_backgroundGradientStops(twoStops(m_backgroundStartColor, m_backgroundEndColor))
    , m_stylePreferences(std::move(stylePreferences))
{
    // The preferences object is required; every look setter and layer setter reaches it.
    Q_ASSERT(m_stylePreferences);
    // A snapshot takes precedence; only without one is the saved presentation style applied.
    if (snapshot) {
        restore(*snapshot);
    } else if (auto style = m_stylePreferences->loadPresentationStyle()) {
        applyTreatment(*style);
    }
    // Set last, so that the setters called by restore or applyTreatment during construction
    // neither save the style nor remember tool styles.
    m_remembersStyles = true;
}

EditorDocument::~EditorDocument() = default;

void EditorDocument::restore(const EditorProjectSnapshot& s)
{
    setBackground(s.background);
    setBackgroundMode(s.backgroundMode);
    setGradientKind(s.gradientKind);
    setBackgroundStartColor(s.backgroundStartColor);
    setBackgroundEndColor(s.backgroundEndColor);
    // A snapshot without its own stop list gets two stops built from its start and end colours.
    setBackgroundGradientStops(
        s.backgroundGradientStops.value_or(twoStops(s.backgroundStartColor, s.backgroundEndColor)));
    setGradientAngle(s.gradientAngle);
    m_backgroundImageData = s.backgroundImageData;
    // Bytes without a sidecar name get a new name, so the next save writes them beside the capture.
    m_backgroundImageAssetName = s.backgroundImageAssetName;
    if (!m_backgroundImageAssetName && s.backgroundImageData)
        m_backgroundImageAssetName = EditorProjectStore::makeAssetName();
    // Bytes that fail to decode leave a null background image, while the bytes themselves are kept
    // for saving.
    QImage image;
    if (s.backgroundImageData) {
        if (auto decoded = ImageLoader::loadData(*s.backgroundImageData))
            image = *decoded;
    }
    assignBackgroundImage(image);
    setBackgroundImageName(s.backgroundImageName);
    // Fields a snapshot may lack fall back to neutral defaults: no blur, a default shadow and
    // style, empty layer lists and identity adjustments.
    setBackgroundBlur(s.backgroundBlur.value_or(0));
    setPadding(s.padding);
    setCornerRadius(s.cornerRadius);
    setShadow(s.shadow.value_or(ScreenshotShadow {}));
    setMascotStyle(s.mascotStyle.value_or(TuvoMascotStyle {}));
    setEmotion(s.emotion);
    setFacing(s.facing);
    setPuppetVisible(s.puppetVisible);
    setShowRig(s.showRig);
    setBodyPoint(s.bodyPoint);
    setLeftHandPoint(s.leftHandPoint);
    setLeftControlPoint(s.leftControlPoint);
    setRightHandPoint(s.rightHandPoint);
    setRightControlPoint(s.rightControlPoint);
    setCropRect(s.cropRect);
    setArrows(s.arrows);
    setTextLayers(s.textLayers);
    setShapes(s.shapes.value_or(QList<ShapeLayer> {}));
    setLoupes(s.loupes.value_or(QList<LoupeLayer> {}));
    setStickers(s.stickers.value_or(QList<StickerLayer> {}));
    setAdditionalPuppets(s.additionalPuppets.value_or(QList<AdditionalPuppetLayer> {}));
    setImageAdjustments(s.imageAdjustments.value_or(ImageAdjustments::identity()));
    setRedaction(s.redaction.value_or(RedactionSettings {}));
}

EditorProjectSnapshot EditorDocument::makeSnapshot() const
{
    EditorProjectSnapshot s;
    // Snapshots written here always carry version 3.
    s.version = 3;
    s.background = m_background;
    s.backgroundMode = m_backgroundMode;
    s.gradientKind = m_gradientKind;
    s.backgroundStartColor = m_backgroundStartColor;
    s.backgroundEndColor = m_backgroundEndColor;
    s.backgroundGradientStops = m_backgroundGradientStops;
    s.gradientAngle = m_gradientAngle;
    s.backgroundImageData = m_backgroundImageData;
    s.backgroundImageAssetName = m_backgroundImageAssetName;
    s.backgroundImageName = m_backgroundImageName;
    s.backgroundBlur = m_backgroundBlur;
    s.padding = m_padding;
    s.cornerRadius = m_cornerRadius;
    s.shadow = m_shadow;
    s.mascotStyle = m_mascotStyle;
    s.emotion = m_emotion;
    s.facing = m_facing;
    s.puppetVisible = m_puppetVisible;
    s.showRig = m_showRig;
    s.bodyPoint = m_bodyPoint;
    s.leftHandPoint = m_leftHandPoint;
    s.leftControlPoint = m_leftControlPoint;
    s.rightHandPoint = m_rightHandPoint;
    s.rightControlPoint = m_rightControlPoint;
    s.cropRect = m_cropRect;
    s.arrows = m_arrows;
    s.textLayers = m_textLayers;
    s.shapes = m_shapes;
    s.loupes = m_loupes;
    s.stickers = m_stickers;
    s.additionalPuppets = m_additionalPuppets;
    s.imageAdjustments = m_imageAdjustments;
    s.redaction = m_redaction;
    return s;
}

// Emits even when the new value equals the old one, so listeners cannot rely on a signal meaning a
// real change.
template <typename T> void EditorDocument::assign(T& member, const T& value, void (EditorDocument::*signal)())
{
    member = value;
    Q_EMIT(this->*signal)();
    Q_EMIT changed();
}

template <typename T>
void EditorDocument::assignLook(T& member, const T& value, void (EditorDocument::*signal)())
{
    assign(member, value, signal);
    storePresentationStyle();
}

template <typename Layer>
void EditorDocument::assignLayers(
    QList<Layer>& member, const QList<Layer>& value, void (EditorDocument::*signal)(), EditorStyleTool tool)
{
    // A copy taken before the assignment, so the preferences can compare the old list with the new
    // one.
    const QList<Layer> before = member;
    assign(member, value, signal);
    if (m_remembersStyles)
        m_stylePreferences->rememberToolStyle(before, value, tool);
}

void EditorDocument::storePresentationStyle()
{
    // Inactive during construction, so restoring or applying a style does not write it straight
    // back.
    if (m_remembersStyles)
        m_stylePreferences->savePresentationStyle(*this);
}

void EditorDocument::setBackground(CanvasBackground value)
{
    assignLook(m_background, value, &EditorDocument::backgroundChanged);
}

void EditorDocument::setBackgroundMode(BackgroundMode value)
{
    assignLook(m_backgroundMode, value, &EditorDocument::backgroundModeChanged);
}

void EditorDocument::setGradientKind(GradientKind value)
{
    assignLook(m_gradientKind, value, &EditorDocument::gradientKindChanged);
}

void EditorDocument::setBackgroundStartColor(const LayerColor& value)
{
    assignLook(m_backgroundStartColor, value, &EditorDocument::backgroundStartColorChanged);
}

void EditorDocument::setBackgroundEndColor(const LayerColor& value)
{
    assignLook(m_backgroundEndColor, value, &EditorDocument::backgroundEndColorChanged);
}

void EditorDocument::setBackgroundGradientStops(const QList<ColorStop>& value)
{
    assignLook(m_backgroundGradientStops, value, &EditorDocument::backgroundGradientStopsChanged);
}

void EditorDocument::setGradientAngle(double value)
{
    assignLook(m_gradientAngle, value, &EditorDocument::gradientAngleChanged);
}

void EditorDocument::setBackgroundBlur(double value)
{
    assignLook(m_backgroundBlur, value, &EditorDocument::backgroundBlurChanged);
}

void EditorDocument::setPadding(double value)
{
    assignLook(m_padding, value, &EditorDocument::paddingChanged);
}

void EditorDocument::setCornerRadius(double value)
{
    assignLook(m_cornerRadius, value, &EditorDocument::cornerRadiusChanged);
}

void EditorDocument::setShadow(const ScreenshotShadow& value)
{
    assignLook(m_shadow, value, &EditorDocument::shadowChanged);
}

void EditorDocument::assignBackgroundImage(const QImage& value)
{
    assign(m_backgroundImage, value, &EditorDocument::backgroundImageChanged);
}

void EditorDocument::setBackgroundImageName(const std::optional<QString>& value)
{
    assign(m_backgroundImageName, value, &EditorDocument::backgroundImageNameChanged);
}

void EditorDocument::setMascotStyle(const TuvoMascotStyle& value)
{
    assign(m_mascotStyle, value, &EditorDocument::mascotStyleChanged);
}

void EditorDocument::setEmotion(PuppetEmotion value)
{
    assign(m_emotion, value, &EditorDocument::emotionChanged);
}

void EditorDocument::setFacing(PuppetFacing value)
{
    assign(m_facing, value, &EditorDocument::facingChanged);
}

void EditorDocument::setPuppetVisible(bool value)
{
    assign(m_puppetVisible, value, &EditorDocument::puppetVisibleChanged);
}

void EditorDocument::setShowRig(bool value)
{
    assign(m_showRig, value, &EditorDocument::showRigChanged);
}

void EditorDocument::setBodyPoint(QPointF value)
{
    assign(m_bodyPoint, value, &EditorDocument::bodyPointChanged);
}

void EditorDocument::setLeftHandPoint(QPointF value)
{
    assign(m_leftHandPoint, value, &EditorDocument::leftHandPointChanged);
}

void EditorDocument::setLeftControlPoint(QPointF value)
{
    assign(m_leftControlPoint, value, &EditorDocument::leftControlPointChanged);
}

void EditorDocument::setRightHandPoint(QPointF value)
{
    assign(m_rightHandPoint, value, &EditorDocument::rightHandPointChanged);
}

void EditorDocument::setRightControlPoint(QPointF value)
{
    assign(m_rightControlPoint, value, &EditorDocument::rightControlPointChanged);
}

void EditorDocument::setCropRect(const QRectF& value)
{
    assign(m_cropRect, value, &EditorDocument::cropRectChanged);
}

void EditorDocument::beginGesture()
{
    // Only the outermost begin emits; nested gestures just deepen the count.
    if (m_gestureDepth++ == 0)
        Q_EMIT gestureBegan();
}

void EditorDocument::finishGesture()
{
    // A finish without a matching begin is ignored, so the depth never goes below zero.
    if (m_gestureDepth == 0)
        return;
    if (--m_gestureDepth == 0)
        Q_EMIT gestureFinished();
}

// Selection uses plain assign, so changing it also emits changed.
void EditorDocument::setSelection(const EditorSelection& value)
{
    assign(m_selection, value, &EditorDocument::selectionChanged);
}

void EditorDocument::setArrows(const QList<ArrowLayer>& value)
{
    assignLayers(m_arrows, value, &EditorDocument::arrowsChanged, EditorStyleTool::arrow);
}

void EditorDocument::setTextLayers(const QList<TextLayer>& value)
{
    assignLayers(m_textLayers, value, &EditorDocument::textLayersChanged, EditorStyleTool::text);
}

void EditorDocument::setShapes(const QList<ShapeLayer>& value)
{
    assignLayers(m_shapes, value, &EditorDocument::shapesChanged, EditorStyleTool::shape);
}

void EditorDocument::setLoupes(const QList<LoupeLayer>& value)
{
    assignLayers(m_loupes, value, &EditorDocument::loupesChanged, EditorStyleTool::loupe);
}

// Stickers, extra figures, adjustments and redaction use plain assign; they neither save the
// presentation style nor feed tool style memory.
void EditorDocument::setStickers(const QList<StickerLayer>& value)
{
    assign(m_stickers, value, &EditorDocument::stickersChanged);
}

void EditorDocument::setAdditionalPuppets(const QList<AdditionalPuppetLayer>& value)
{
    assign(m_additionalPuppets, value, &EditorDocument::additionalPuppetsChanged);
}

void EditorDocument::setImageAdjustments(const ImageAdjustments& value)
{
    assign(m_imageAdjustments, value, &EditorDocument::imageAdjustmentsChanged);
}

void EditorDocument::setRedaction(const RedactionSettings& value)
{
    assign(m_redaction, value, &EditorDocument::redactionChanged);
}

} // namespace glimplet
