#pragma once

#include "core/CanvasBackground.h"
#include "core/PuppetEmotion.h"
#include "core/PuppetFacing.h"
#include "editor/model/AdditionalPuppetLayer.h"
#include "editor/model/ArrowLayer.h"
#include "editor/model/BackgroundMode.h"
#include "editor/model/ColorStop.h"
#include "editor/model/EditorProjectSnapshot.h"
#include "editor/model/EditorSelection.h"
#include "editor/model/EditorStyleTool.h"
#include "editor/model/GradientKind.h"
#include "editor/model/ImageAdjustments.h"
#include "editor/model/LayerColor.h"
#include "editor/model/LoupeLayer.h"
#include "editor/model/RedactionSettings.h"
#include "editor/model/ScreenshotShadow.h"
#include "editor/model/ShapeKind.h"
#include "editor/model/ShapeLayer.h"
#include "editor/model/StickerLayer.h"
#include "editor/model/TextLayer.h"
#include "mascot/TuvoMascotStyle.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUuid>
#include <memory>
#include <optional>

namespace glimplet {

class EditorStylePreferences;
struct MacRecipeTreatment;

// The editable state of one screenshot: backdrop, padding, corner radius and shadow, the main figure, the
// crop, the selection, the annotation layers, the image adjustments and the redaction settings; everything
// the finished image needs except the screenshot's pixels. Geometry of layers and figures is in fractions
// of the canvas (origin top left); `cropRect` is in fractions of the screenshot. Main thread only.
//
// Every published property has a getter, a setter and a signal; the setter notifies on every assignment,
// equal or not, and `changed` follows each of those notifications (the editor saves after it settles).
// Style memory hangs off the setters: the eleven look properties store the presentation style, the four
// annotation lists remember changed tool styles. Neither happens while the document is being built.
class EditorDocument : public QObject {
    Q_OBJECT
public:
    // A document restored from `snapshot`, or, without one, the new-document look with the remembered
    // presentation style applied.
    EditorDocument(const std::optional<EditorProjectSnapshot>& snapshot,
        std::shared_ptr<EditorStylePreferences> stylePreferences, QObject* parent = nullptr);
    ~EditorDocument() override;

    // The current state as a stored project (version 3, every optional list and record present).
    EditorProjectSnapshot makeSnapshot() const;

    EditorStylePreferences& stylePreferences() const { return *m_stylePreferences; }
    std::shared_ptr<EditorStylePreferences> sharedStylePreferences() const { return m_stylePreferences; }
    // False while the constructor runs, true afterwards.
    bool remembersStyles() const { return m_remembersStyles; }

    // The backdrop look. Each setter stores the presentation style.
    CanvasBackground background() const { return m_background; }
    void setBackground(CanvasBackground value);
    BackgroundMode backgroundMode() const { return m_backgroundMode; }
    void setBackgroundMode(BackgroundMode value);
    GradientKind gradientKind() const { return m_gradientKind; }
    void setGradientKind(GradientKind value);
    LayerColor backgroundStartColor() const { return m_backgroundStartColor; }
    void setBackgroundStartColor(const LayerColor& value);
    LayerColor backgroundEndColor() const { return m_backgroundEndColor; }
    void setBackgroundEndColor(const LayerColor& value);
    QList<ColorStop> backgroundGradientStops() const { return m_backgroundGradientStops; }
    void setBackgroundGradientStops(const QList<ColorStop>& value);
    double gradientAngle() const { return m_gradientAngle; } // degrees
    void setGradientAngle(double value);
    double backgroundBlur() const { return m_backgroundBlur; }
    void setBackgroundBlur(double value);
    double padding() const { return m_padding; }
    void setPadding(double value);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double value);
    ScreenshotShadow shadow() const { return m_shadow; }
    void setShadow(const ScreenshotShadow& value);

    // The backdrop image: the decoded image the canvas draws (null when there is none) and the name shown
    // to the user are published; the encoded bytes saved with the project and the name of the sidecar that
    // holds them are plain values that change only together with a published one.
    QImage backgroundImage() const { return m_backgroundImage; }
    void assignBackgroundImage(const QImage& value);
    std::optional<QString> backgroundImageName() const { return m_backgroundImageName; }
    void setBackgroundImageName(const std::optional<QString>& value);
    std::optional<QByteArray> backgroundImageData() const { return m_backgroundImageData; }
    void setBackgroundImageData(const std::optional<QByteArray>& value) { m_backgroundImageData = value; }
    std::optional<QString> backgroundImageAssetName() const { return m_backgroundImageAssetName; }
    void setBackgroundImageAssetName(const std::optional<QString>& value)
    {
        m_backgroundImageAssetName = value;
    }

    // The main figure.
    TuvoMascotStyle mascotStyle() const { return m_mascotStyle; }
    void setMascotStyle(const TuvoMascotStyle& value);
    PuppetEmotion emotion() const { return m_emotion; }
    void setEmotion(PuppetEmotion value);
    PuppetFacing facing() const { return m_facing; }
    void setFacing(PuppetFacing value);
    bool puppetVisible() const { return m_puppetVisible; }
    void setPuppetVisible(bool value);
    bool showRig() const { return m_showRig; }
    void setShowRig(bool value);
    QPointF bodyPoint() const { return m_bodyPoint; }
    void setBodyPoint(QPointF value);
    QPointF leftHandPoint() const { return m_leftHandPoint; }
    void setLeftHandPoint(QPointF value);
    QPointF leftControlPoint() const { return m_leftControlPoint; }
    void setLeftControlPoint(QPointF value);
    QPointF rightHandPoint() const { return m_rightHandPoint; }
    void setRightHandPoint(QPointF value);
    QPointF rightControlPoint() const { return m_rightControlPoint; }
    void setRightControlPoint(QPointF value);

    QRectF cropRect() const { return m_cropRect; }
    void setCropRect(const QRectF& value);
    EditorSelection selection() const { return m_selection; }
    void setSelection(const EditorSelection& value);

    // The annotation layers. The arrow, text, shape and loupe setters remember the style keys that changed
    // on layers present before and after.
    QList<ArrowLayer> arrows() const { return m_arrows; }
    void setArrows(const QList<ArrowLayer>& value);
    QList<TextLayer> textLayers() const { return m_textLayers; }
    void setTextLayers(const QList<TextLayer>& value);
    QList<ShapeLayer> shapes() const { return m_shapes; }
    void setShapes(const QList<ShapeLayer>& value);
    QList<LoupeLayer> loupes() const { return m_loupes; }
    void setLoupes(const QList<LoupeLayer>& value);
    QList<StickerLayer> stickers() const { return m_stickers; }
    void setStickers(const QList<StickerLayer>& value);
    QList<AdditionalPuppetLayer> additionalPuppets() const { return m_additionalPuppets; }
    void setAdditionalPuppets(const QList<AdditionalPuppetLayer>& value);

    // One user gesture (a drag on the canvas) is one edit: the writes it makes between `beginGesture` and
    // `finishGesture` belong together. The document keeps no history; the boundaries tell listeners (the
    // autosave, the inspectors) when a burst of writes starts and ends. Nested calls count.
    void beginGesture();
    void finishGesture();
    bool inGesture() const { return m_gestureDepth > 0; }

    ImageAdjustments imageAdjustments() const { return m_imageAdjustments; }
    void setImageAdjustments(const ImageAdjustments& value);
    RedactionSettings redaction() const { return m_redaction; }
    void setRedaction(const RedactionSettings& value);

    // Edit operations. New layers get built-in values, a cascade offset from earlier layers of their kind
    // and the remembered style of their tool; they are appended and selected.
    QUuid addArrow(std::optional<QPointF> start = std::nullopt, std::optional<QPointF> end = std::nullopt,
        std::optional<QPointF> control = std::nullopt);
    QUuid addText(std::optional<QPointF> position = std::nullopt);
    QUuid addShape(ShapeKind kind, std::optional<QSizeF> size, QPointF position);
    QUuid addLoupe();
    // Puts the character on the main figure when it is hidden, else adds a further figure.
    void addCharacter(const QString& name);
    // Places a new sticker by the cascade every new sticker follows, whatever the stickers already there
    // came from: 0.5 + 0.035 × (stickers mod 5) on both axes, 0.18 of the canvas, upright; appended above
    // the others and selected.
    void placeSticker(StickerLayer sticker);
    void deleteSelection();
    void removeBlur();
    void toggleArrowCurve(const QUuid& id);
    void resetPuppetPose();
    // A linear gradient through the colours, evenly spaced; fewer than two colours change nothing.
    void applyGradientColors(const QList<LayerColor>& colors, double angle);
    // Copies the whole backdrop look (image included) from another page.
    void copyCanvasStyle(const EditorDocument& other);

    // Treatments and the backdrop image.
    void applyTreatment(const MacRecipeTreatment& treatment);
    // Keeps `data` as the bytes to save, or the image's PNG encoding when none are given, under a fresh
    // asset name. The backdrop mode is left to the caller.
    void setBackgroundImage(const QImage& image, const std::optional<QString>& name,
        const std::optional<QByteArray>& data = std::nullopt);
    void clearBackgroundImage();

    // The new-document values of the main figure's pose.
    static constexpr QPointF defaultBodyPoint() { return { 0.72, 0.64 }; }
    static constexpr QPointF defaultLeftHandPoint() { return { 0.42, 0.43 }; }
    static constexpr QPointF defaultLeftControlPoint() { return { 0.56, 0.61 }; }
    static constexpr QPointF defaultRightHandPoint() { return { 0.83, 0.39 }; }
    static constexpr QPointF defaultRightControlPoint() { return { 0.82, 0.58 }; }
    // The shadow of a new document (a snapshot without one gets the plain ScreenshotShadow instead).
    static ScreenshotShadow newDocumentShadow();

Q_SIGNALS:
    void changed();
    void backgroundChanged();
    void backgroundModeChanged();
    void gradientKindChanged();
    void backgroundStartColorChanged();
    void backgroundEndColorChanged();
    void backgroundGradientStopsChanged();
    void gradientAngleChanged();
    void backgroundImageChanged();
    void backgroundImageNameChanged();
    void backgroundBlurChanged();
    void paddingChanged();
    void cornerRadiusChanged();
    void shadowChanged();
    void mascotStyleChanged();
    void emotionChanged();
    void facingChanged();
    void puppetVisibleChanged();
    void showRigChanged();
    void bodyPointChanged();
    void leftHandPointChanged();
    void leftControlPointChanged();
    void rightHandPointChanged();
    void rightControlPointChanged();
    void cropRectChanged();
    void selectionChanged();
    void arrowsChanged();
    void textLayersChanged();
    void shapesChanged();
    void loupesChanged();
    void stickersChanged();
    void additionalPuppetsChanged();
    void imageAdjustmentsChanged();
    void redactionChanged();
    void gestureBegan();
    void gestureFinished();

private:
    void restore(const EditorProjectSnapshot& snapshot);
    template <typename T> void assign(T& member, const T& value, void (EditorDocument::*signal)());
    template <typename T> void assignLook(T& member, const T& value, void (EditorDocument::*signal)());
    template <typename Layer>
    void assignLayers(QList<Layer>& member, const QList<Layer>& value, void (EditorDocument::*signal)(),
        EditorStyleTool tool);
    void storePresentationStyle();

    CanvasBackground m_background = CanvasBackground::sunrise;
    BackgroundMode m_backgroundMode = BackgroundMode::transparent;
    GradientKind m_gradientKind = GradientKind::linear;
    LayerColor m_backgroundStartColor { 0.98, 0.75, 0.25, 1 };
    LayerColor m_backgroundEndColor { 0.47, 0.32, 0.84, 1 };
    QList<ColorStop> m_backgroundGradientStops;
    double m_gradientAngle = 36;
    QImage m_backgroundImage;
    std::optional<QString> m_backgroundImageName;
    std::optional<QByteArray> m_backgroundImageData;
    std::optional<QString> m_backgroundImageAssetName;
    double m_backgroundBlur = 0;
    double m_padding = 28;
    double m_cornerRadius = 18;
    ScreenshotShadow m_shadow = newDocumentShadow();
    TuvoMascotStyle m_mascotStyle;
    PuppetEmotion m_emotion = PuppetEmotion::happy;
    PuppetFacing m_facing = PuppetFacing::front;
    bool m_puppetVisible = false;
    bool m_showRig = false;
    QPointF m_bodyPoint = defaultBodyPoint();
    QPointF m_leftHandPoint = defaultLeftHandPoint();
    QPointF m_leftControlPoint = defaultLeftControlPoint();
    QPointF m_rightHandPoint = defaultRightHandPoint();
    QPointF m_rightControlPoint = defaultRightControlPoint();
    QRectF m_cropRect { 0, 0, 1, 1 };
    EditorSelection m_selection;
    QList<ArrowLayer> m_arrows;
    QList<TextLayer> m_textLayers;
    QList<ShapeLayer> m_shapes;
    QList<LoupeLayer> m_loupes;
    QList<StickerLayer> m_stickers;
    QList<AdditionalPuppetLayer> m_additionalPuppets;
    ImageAdjustments m_imageAdjustments = ImageAdjustments::identity();
    RedactionSettings m_redaction;
    std::shared_ptr<EditorStylePreferences> m_stylePreferences;
    bool m_remembersStyles = false;
    int m_gestureDepth = 0;
};

} // namespace glimplet
