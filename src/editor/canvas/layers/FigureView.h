#pragma once

#include "core/PuppetEmotion.h"
#include "editor/canvas/core/CanvasElement.h"
#include "editor/canvas/core/CanvasHandle.h"
#include "editor/canvas/core/DragTracker.h"
#include "editor/model/AdditionalPuppetLayer.h"
#include "mascot/TuvoMascotStyle.h"

#include <QList>
#include <QUuid>
#include <optional>

namespace glimplet {

class LayerScene;

// A mascot figure on the canvas, drawn by the mascot's own painters: the document's main figure or one
// additional figure. Its size follows the canvas (a figure unit is the shorter side ÷ 700). The body is
// dragged by its centre (10 points to start) and tapped to select; the rig, shown on a selected figure
// with free arms, has four handles for the hands and elbows, stored unmirrored for a flipped figure.
// Alt-dragging the main figure's body moves a new additional figure instead; Alt-dragging an additional
// figure leaves a copy where it was dropped.
class FigureView final : public CanvasElement {
public:
    static constexpr double dragDistance = 10;
    static constexpr double figureUnits = 700;

    // The figure's record, whichever list it lives in.
    struct Figure {
        TuvoMascotStyle style;
        PuppetEmotion emotion = PuppetEmotion::happy;
        bool showRig = false;
        QPointF body, leftHand, leftControl, rightHand, rightControl; // unit points
    };

    // Where the figure's parts are drawn, in canvas points.
    struct Pose {
        double scale = 0; // F
        QPointF body; // B
        QPointF leftShoulder, rightShoulder;
        QPointF leftHand, leftControl, rightHand, rightControl;
        QString leftGesture, rightGesture;
        QRectF bodyFrame;
    };

    enum class Point { leftControl, rightControl, leftHand, rightHand };

    // What one view draws and takes: an additional figure is one view; the main figure's rig lies above
    // every layer, so the main figure has a view for its body and arms and one for its rig.
    enum class Drawn { figureAndRig, figure, rig };

    // The main figure (no id) or the additional figure with `id`.
    FigureView(LayerScene& scene, std::optional<QUuid> id, Drawn drawn = Drawn::figureAndRig);

    static Pose pose(const Figure& figure, const CompositionLayout& layout);
    // Shoulder offsets in figure units by outfit: sideways, then down.
    static QPointF shoulderOffsets(const QString& outfit);
    static std::pair<QString, QString> handGestures(const TuvoMascotStyle& style);
    // The unit point a rig handle dragged to `point` stores, mirrored about the body for a flipped figure.
    static std::optional<QPointF> rigPoint(
        QPointF point, const TuvoMascotStyle& style, QPointF body, const CompositionLayout& layout);
    static bool showsRig(const Figure& figure, bool selected);
    // The body, and for the 2D figure the arms and hands, where `pose` places them; sticker artwork draws
    // the mascot with it too.
    static void paintFigure(QPainter& painter, const Figure& figure, const Pose& pose);

    // Which hand of the main figure's rig is under `point` (true: the left one), for the gesture menu.
    std::optional<bool> gestureMenuHand(QPointF point, const CompositionLayout& layout) const;

    std::optional<Figure> figure() const;
    bool isMain() const { return !m_id; }

    void paint(QPainter& painter, const CompositionLayout& layout) const override;
    bool hitTest(QPointF point, const CompositionLayout& layout) const override;
    bool hitsHandle(QPointF point, const CompositionLayout& layout) const override;
    bool press(QPointF point, const CompositionLayout& layout) override;
    void move(QPointF point, const CompositionLayout& layout) override;
    void release(QPointF point, const CompositionLayout& layout) override;
    QRectF bounds(const CompositionLayout& layout) const override;

private:
    void paintRig(QPainter& painter, const Pose& pose) const;
    bool isSelected() const;
    void select() const;
    void write(const Figure& figure) const;
    QList<std::pair<Point, CanvasHandle>> handles(const Pose& pose) const;
    std::optional<Point> handleAt(QPointF point, const CompositionLayout& layout) const;
    void dragBody(QPointF unit);

    LayerScene& m_scene;
    std::optional<QUuid> m_id;
    Drawn m_drawn = Drawn::figureAndRig;
    enum class Drag { none, body, handle };
    Drag m_drag = Drag::none;
    Point m_point = Point::leftHand;
    DragTracker m_tracker;
    std::optional<QUuid> m_primaryDuplicate; // the copy an Alt-drag of the main figure moves
    std::optional<AdditionalPuppetLayer> m_duplicateOrigin; // an additional figure before its Alt-drag
};

} // namespace glimplet
