/*
 * A widget that shows an editor document's composition and routes mouse input to the canvas
 * elements drawn on it. It takes the page rectangle from the renderer's layout, either at the set
 * zoom or fitted inside a margin, and centres it in the widget. Widget points are turned into that
 * canvas space before every hit test. A press goes first to the topmost element with a handle
 * under the pointer, then to the topmost element that takes it, and the drag is wrapped in a
 * document gesture. A floating text editor lies over the text layer being edited, writes each
 * keystroke to the document, and commits its text when it loses focus.
 */
#include "editor/canvas/CompositionView.h"

#include "editor/canvas/layers/FigureView.h"
#include "editor/canvas/layers/LoupeLayerView.h"
#include "editor/canvas/layers/TextAnnotationView.h"
#include "editor/canvas/render/CompositionRenderer.h"
#include "editor/canvas/render/TransparencyCheckerboard.h"
#include "editor/model/EditorDocument.h"
#include "editor/model/LayerAccess.h"
#include "mascot/MascotCatalogue.h"
#include "platform/async/Clock.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QToolTip>

namespace glimplet {

// The placement layer reports through four callbacks, each of which re-emits one of this view's
// signals.
CompositionView::CompositionView(EditorDocument& document, Clock& clock, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_clock(clock)
    , m_blurFocus(document)
    , m_covers(document)
    , m_scene(document, &document, RenderMode::interactive)
    , m_layers(m_scene)
    , m_crop(document)
    , m_placement(document,
          { [this](QPointF anchor) { Q_EMIT placementAnchorChanged(anchor); },
              [this](const EditorSelection& selection) { Q_EMIT placementFinished(selection); },
              [this](const EditorSelection& selection) { Q_EMIT existingElementSelected(selection); },
              [this] { Q_EMIT textEditingEnded(); } })
{
    // System modifiers are used until setModifierSource supplies another source.
    m_scene.modifiers = &m_systemModifiers;
    setObjectName(QStringLiteral("compositionCanvas"));
    setMinimumSize(0, 0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Without tracking, move events arrive only while a button is held, so mouseMoveEvent runs
    // only during drags.
    setMouseTracking(false);
    // The timer repaints at the checkerboard's frame rate; updateAnimation runs it only while the
    // background is transparent.
    m_animation.setInterval(1000 / TransparencyCheckerboard::framesPerSecond);
    connect(&m_animation, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    // A change of the annotation layers or the selection repaints only what it touched; every other
    // property of the document redraws the whole canvas.
    const auto whole = [this] {
        updateAnimation();
        update();
    };
    for (const auto signal : { &EditorDocument::backgroundChanged, &EditorDocument::backgroundModeChanged,
             &EditorDocument::gradientKindChanged, &EditorDocument::backgroundStartColorChanged,
             &EditorDocument::backgroundEndColorChanged, &EditorDocument::backgroundGradientStopsChanged,
             &EditorDocument::gradientAngleChanged, &EditorDocument::backgroundImageChanged,
             &EditorDocument::backgroundImageNameChanged, &EditorDocument::backgroundBlurChanged,
             &EditorDocument::paddingChanged, &EditorDocument::cornerRadiusChanged,
             &EditorDocument::shadowChanged, &EditorDocument::mascotStyleChanged,
             &EditorDocument::emotionChanged, &EditorDocument::facingChanged, &EditorDocument::showRigChanged,
             &EditorDocument::bodyPointChanged, &EditorDocument::leftHandPointChanged,
             &EditorDocument::leftControlPointChanged, &EditorDocument::rightHandPointChanged,
             &EditorDocument::rightControlPointChanged, &EditorDocument::cropRectChanged,
             &EditorDocument::imageAdjustmentsChanged, &EditorDocument::redactionChanged })
        connect(&document, signal, this, whole);
    // These signals go through layersChanged, which works out the dirty region instead of
    // redrawing everything.
    for (const auto signal : { &EditorDocument::arrowsChanged, &EditorDocument::textLayersChanged,
             &EditorDocument::shapesChanged, &EditorDocument::loupesChanged, &EditorDocument::stickersChanged,
             &EditorDocument::additionalPuppetsChanged, &EditorDocument::selectionChanged,
             &EditorDocument::puppetVisibleChanged })
        connect(&document, signal, this, &CompositionView::layersChanged);
    m_textEditor = new QPlainTextEdit(this);
    m_textEditor->setObjectName(QStringLiteral("canvasTextEditor"));
    m_textEditor->setFrameShape(QFrame::NoFrame);
    m_textEditor->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_textEditor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textEditor->setPlaceholderText(QStringLiteral("Type here"));
    m_textEditor->setToolTip(QStringLiteral("Type, then click outside to finish"));
    m_textEditor->viewport()->setAutoFillBackground(false);
    // A transparent background lets the canvas painted behind the editor show through.
    m_textEditor->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
    m_textEditor->hide();
    // The filter watches for focus loss, which is what commits the edit.
    m_textEditor->installEventFilter(this);
    connect(m_textEditor, &QPlainTextEdit::textChanged, this, [this] {
        const std::optional<QUuid> id = m_scene.editingTextID;
        // A hidden editor belongs to no edit, so its changes are ignored.
        if (!id || !m_textEditor->isVisible())
            return;
        std::optional<TextLayer> text = findLayer<TextLayer>(m_document, *id);
        // Skips the write when the text matches, which includes the text placeTextEditor just
        // loaded.
        if (!text || text->text == m_textEditor->toPlainText())
            return;
        text->text = m_textEditor->toPlainText();
        updateLayer(m_document, *text); // every keystroke is a write, so autosave sees it
    });
    updateAnimation();
    // The first sync places the layer views; its dirty region is not needed, because the first
    // paint draws everything.
    m_layers.syncChanges(layout());
}

void CompositionView::setModifierSource(const ModifierSource* modifiers)
{
    // Passing null restores the system modifiers, so m_scene.modifiers is never null.
    m_scene.modifiers = modifiers ? modifiers : &m_systemModifiers;
}

void CompositionView::layersChanged()
{
    // While cropping, the crop handles and the move area are what the canvas offers.
    setAccessibleName(CropOverlay::appliesTo(m_document) ? QStringLiteral("Crop controls") : QString());
    const CompositionLayout placed = layout();
    // A missing region means everything must be repainted, an empty one means nothing changed, and
    // any other region is in canvas coordinates.
    const std::optional<QRegion> dirty = m_layers.syncChanges(placed);
    keepNewLoupesInside();
    placeTextEditor();
    if (!dirty)
        update();
    else if (!dirty->isEmpty())
        update(dirty->translated(canvasRect().topLeft().toPoint()));
}

void CompositionView::keepNewLoupesInside()
{
    const CompositionLayout placed = layout();
    // Written as !(x > 0) so that a NaN size also counts as having no size yet.
    if (!(placed.canvasRect.width() > 0) || !(placed.canvasRect.height() > 0))
        return; // until the canvas has a size; then the loupes that are waiting are kept inside
    for (CanvasElement* element : m_layers.takeNewLoupes())
        static_cast<LoupeLayerView*>(element)->keepInside(placed);
}

void CompositionView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A resize moves the page, so the layer views are laid out again and the editor follows them.
    m_layers.syncChanges(layout());
    keepNewLoupesInside();
    placeTextEditor();
}

void CompositionView::setEditingTextID(std::optional<QUuid> id)
{
    if (id == m_scene.editingTextID)
        return;
    m_scene.editingTextID = id;
    placeTextEditor();
    update();
}

void CompositionView::announceEditingText()
{
    // Announcing only on a change means editingTextChanged fires once per start or end, however
    // often placeTextEditor runs.
    if (m_scene.editingTextID == m_announcedEditingText)
        return;
    m_announcedEditingText = m_scene.editingTextID;
    Q_EMIT editingTextChanged(m_announcedEditingText);
}

void CompositionView::placeTextEditor()
{
    // Every way an edit begins or ends passes here.
    const auto announce = qScopeGuard([this] { announceEditingText(); });
    const std::optional<QUuid> id = m_scene.editingTextID;
    const std::optional<TextLayer> text = id ? findLayer<TextLayer>(m_document, *id) : std::nullopt;
    // The text layer is gone, for example deleted or undone, so the editor is hidden and the edit
    // dropped without a commit.
    if (!text) {
        if (m_textEditor->isVisible()) {
            m_textEditor->hide();
            m_scene.editingTextID.reset();
        }
        return;
    }
    const CompositionLayout placed = layout();
    const TextAnnotationView::Metrics m = TextAnnotationView::metrics(*text, placed);
    const bool opening = !m_textEditor->isVisible();
    // The editor's text is replaced only when it differs, so typing keeps its cursor; the blocker
    // keeps the textChanged handler from writing the text back.
    if (opening || m_textEditor->toPlainText() != text->text) {
        const QSignalBlocker blocker(m_textEditor);
        m_textEditor->setPlainText(text->text);
    }
    m_textEditor->setFont(m.font);
    QPalette colours = m_textEditor->palette();
    colours.setColor(QPalette::Text, m.foreground);
    m_textEditor->setPalette(colours);
    m_textEditor->document()->setDocumentMargin(0);
    const QFontMetricsF fm(m.font);
    // Counts lines from newlines, from 1 to 12: "a\nb" gives 2, and text with 20 lines gives 12.
    const int lines = std::clamp(int(text->text.count(QLatin1Char('\n'))) + 1, 1, 12);
    const QRectF inner = m.box.adjusted(m.padding, m.padding, -m.padding, -m.padding);
    // The editor is at least as wide as the placeholder plus 8 pixels, and is centred on the text
    // box's inner area.
    const double width = std::max(inner.width(), fm.horizontalAdvance(QStringLiteral("Type here"))) + 8;
    const QRectF shown(
        QPointF(inner.center().x() - width / 2, inner.top()), QSizeF(width, fm.lineSpacing() * lines + 4));
    // The rectangle is in canvas coordinates, so it is shifted by the page's top-left corner
    // before positioning the widget.
    m_textEditor->setGeometry(shown.translated(canvasRect().topLeft()).toAlignedRect());
    if (opening) {
        m_textEditor->show();
        m_textEditor->setFocus(Qt::MouseFocusReason);
        // The whole text is selected a turn later, so the first keystroke replaces it.
        QTimer::singleShot(0, m_textEditor, [editor = m_textEditor] { editor->selectAll(); });
    }
}

void CompositionView::commitTextEditing(const QUuid& id)
{
    // A commit scheduled for an edit that has already ended, or for another text, does nothing.
    if (m_scene.editingTextID != id)
        return;
    if (std::optional<TextLayer> text = findLayer<TextLayer>(m_document, id)) {
        // Stores the text in the form TextAnnotationView::committedText returns for it.
        text->text = TextAnnotationView::committedText(text->text);
        updateLayer(m_document, *text);
    }
    // Clearing the id runs placeTextEditor, which hides the editor and announces that editing
    // ended.
    setEditingTextID(std::nullopt);
}

bool CompositionView::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const QString text = toolTipAt(help->pos());
    // If no element offers a tooltip here, any tooltip still showing is hidden.
    if (text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else
        QToolTip::showText(help->globalPos(), text, this);
    return true;
}

QString CompositionView::toolTipAt(QPointF point)
{
    // Without a raster nothing is drawn, so there is nothing to describe.
    if (!m_raster)
        return {};
    const CompositionLayout placed = layout();
    const QPointF canvasPoint = toCanvas(point);
    const QList<CanvasElement*> shown = elements();
    // Searches from the end, because the last element in the list is drawn on top.
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        const QString text = (*it)->toolTipAt(canvasPoint, placed);
        if (!text.isEmpty())
            return text;
    }
    return {};
}

bool CompositionView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_textEditor && event->type() == QEvent::FocusOut && m_scene.editingTextID) {
        // Committed a turn later, and only if this text is still the one being edited.
        QTimer::singleShot(0, this, [this, id = *m_scene.editingTextID] {
            // Focus regained within the same turn keeps the edit open.
            if (!m_textEditor->hasFocus())
                commitTextEditing(id);
        });
    }
    return QWidget::eventFilter(watched, event);
}

void CompositionView::setImageSize(QSizeF size)
{
    if (size == m_imageSize)
        return;
    m_imageSize = size;
    m_scene.imageSize = size; // the loupes measure their magnification against it
    update();
}

void CompositionView::setRaster(const std::optional<ScreenshotEditorRaster>& raster)
{
    // Compares by cache key, so the same image set again causes no repaint; has_value tells an
    // empty raster apart from none.
    const auto key
        = [](const std::optional<ScreenshotEditorRaster>& r) { return r ? r->image.cacheKey() : 0; };
    if (key(raster) == key(m_raster) && raster.has_value() == m_raster.has_value())
        return;
    m_raster = raster;
    // The scene points into m_raster, so the pointer stays valid until the next assignment.
    m_scene.raster = m_raster ? &*m_raster : nullptr;
    update();
}

void CompositionView::setEditingRedactionCovers(bool editing)
{
    if (editing == m_editingCovers)
        return;
    m_editingCovers = editing;
    update();
}

void CompositionView::setZoom(std::optional<double> zoom)
{
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    update();
}

void CompositionView::setPixelZoom(bool pixelZoom)
{
    if (pixelZoom == m_pixelZoom)
        return;
    m_pixelZoom = pixelZoom;
    update();
}

void CompositionView::setCropAspectRatio(std::optional<double> ratio)
{
    m_crop.setAspectRatio(ratio);
}

void CompositionView::setPlacementTool(std::optional<CanvasPlacementTool> tool)
{
    if (tool == m_placement.tool())
        return;
    m_placement.setTool(tool);
    // While a tool is active every drag draws; the cross hair and the description say so.
    if (tool)
        setCursor(Qt::CrossCursor);
    else
        unsetCursor();
    // The accessible description gives the tool's hint, and is cleared when no tool is active.
    setAccessibleDescription(tool ? PlacementLayer::hint(*tool) : QString());
}

void CompositionView::setNotice(const QString& notice)
{
    if (notice == m_notice)
        return;
    m_notice = notice;
    update();
}

QRectF CompositionView::canvasPlacement(QSizeF designSize, const QRectF& area, std::optional<double> zoom)
{
    // An empty design size gives an empty rectangle, and callers draw nothing.
    if (designSize.isEmpty())
        return {};
    double scale = 0;
    if (zoom) {
        scale = *zoom;
    } else {
        const QRectF inner = area.adjusted(margin, margin, -margin, -margin);
        if (inner.width() <= 0 || inner.height() <= 0)
            return {};
        // Fits the page within the inner area: for an inner area of 900×700 and a design of
        // 1800×1000, the scale is min(0.5, 0.7) = 0.5, giving 900×500.
        scale = std::min(inner.width() / designSize.width(), inner.height() / designSize.height());
    }
    const QSizeF size = designSize * scale;
    // The page is always centred; at a large zoom it is larger than the area and its top-left
    // corner is negative.
    return { area.center() - QPointF(size.width() / 2, size.height() / 2), size };
}

QRectF CompositionView::canvasRect() const
{
    // Interactive, so that the open crop tool sizes the canvas for the whole screenshot.
    const CompositionInputs inputs { m_document, m_imageSize, nullptr, nullptr, RenderMode::interactive };
    // Passing no size asks only for the design size, which canvasPlacement then scales.
    const QSizeF design = CompositionRenderer::layout(inputs, {}).designSize;
    return canvasPlacement(design, rect(), m_zoom);
}

CompositionLayout CompositionView::layout() const
{
    const CompositionInputs inputs { m_document, m_imageSize, nullptr, nullptr, RenderMode::interactive };
    // The second layout pass uses the size the page was actually given.
    return CompositionRenderer::layout(inputs, canvasRect().size());
}

QList<CanvasElement*> CompositionView::elements()
{
    QList<CanvasElement*> shown;
    // While cropping, the crop handles are all there is to drag.
    if (CropOverlay::appliesTo(m_document)) {
        shown.append(&m_crop);
        return shown;
    }
    // The blur focus controls sit below the layers, so a layer on top takes the press first.
    if (BlurFocusControls::appliesTo(m_document))
        shown.append(&m_blurFocus);
    shown.append(m_layers.elements());
    if (m_editingCovers)
        shown.append(&m_covers);
    // Topmost: while a placement tool is active every press draws.
    if (m_placement.tool())
        shown.append(&m_placement);
    return shown;
}

QPointF CompositionView::toCanvas(QPointF point) const
{
    // The inverse of the shift applied in paintEvent and placeTextEditor.
    return point - canvasRect().topLeft();
}

void CompositionView::updateAnimation()
{
    // Only the transparent background animates, because its checkerboard moves over time.
    const bool animates = m_document.backgroundMode() == BackgroundMode::transparent;
    if (animates && !m_animation.isActive())
        m_animation.start();
    else if (!animates)
        m_animation.stop();
}

void CompositionView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The under-page shade around the page.
    painter.fillRect(rect(), palette().color(QPalette::Window).darker(112));
    // A notice takes the place of the whole canvas.
    if (!m_notice.isEmpty()) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignCenter, m_notice);
        return;
    }
    if (!m_raster)
        return;
    const QRectF canvas = canvasRect();
    const QList<CanvasElement*> shown = elements();
    const QList<const CanvasElement*> drawn(shown.begin(), shown.end());
    CompositionInputs inputs { m_document, m_imageSize, &*m_raster, nullptr, RenderMode::interactive };
    // Pixels are drawn sharp when asked for, or whenever the zoom is at least 1.
    inputs.pixelZoom = m_pixelZoom || (m_zoom && *m_zoom >= 1);
    // The phase comes from the clock, so each repaint from the timer shows the checkerboard
    // further along.
    inputs.checkerboardPhase = TransparencyCheckerboard::phaseAt(m_clock.wallNow());
    painter.translate(canvas.topLeft());
    // After the translate, the renderer draws in canvas coordinates, starting at the page's
    // top-left corner.
    CompositionRenderer::paint(painter, inputs, canvas.size(), m_cache, drawn, &m_scene);
    // The renderer leaves the elements out while cropping; the crop overlay is then the only one.
    if (CropOverlay::appliesTo(m_document))
        m_crop.paint(painter, layout());
    ++m_rasterFrames;
}

void CompositionView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_raster) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason); // a press outside the text editor ends its editing
    const CompositionLayout placed = layout();
    const QPointF point = toCanvas(event->position());
    const QList<CanvasElement*> shown = elements();
    m_dragged = nullptr;
    m_pressedBackground = false;
    // While cropping the crop overlay is the only element. Handles lie above every body: the topmost
    // element with a handle under the pointer wins first.
    for (auto it = shown.rbegin(); it != shown.rend() && !m_dragged; ++it) {
        // First pass: only an element whose handle lies under the pointer and which accepts the
        // press can win.
        if ((*it)->hitsHandle(point, placed) && (*it)->press(point, placed))
            m_dragged = *it;
    }
    // Second pass: the topmost element that accepts the press, whether on its body or elsewhere.
    for (auto it = shown.rbegin(); it != shown.rend() && !m_dragged; ++it) {
        if ((*it)->press(point, placed))
            m_dragged = *it;
    }
    m_pressedBackground = !m_dragged;
    // Paired with finishGesture on release, so all changes made by one drag are grouped together.
    if (m_dragged)
        m_document.beginGesture();
    update();
}

void CompositionView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragged) {
        const std::optional<QUuid> editing = m_scene.editingTextID;
        m_dragged->move(toCanvas(event->position()), layout());
        // A drag can start or end a text edit, and the editor is moved to match.
        if (m_scene.editingTextID != editing)
            placeTextEditor();
    }
}

void CompositionView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_dragged) {
        // m_dragged is cleared before release runs, so the element is released only once.
        CanvasElement* dragged = std::exchange(m_dragged, nullptr);
        dragged->release(toCanvas(event->position()), layout());
        m_document.finishGesture();
        // A release can open a text edit, for example when a text layer is tapped, so the editor
        // is placed again.
        placeTextEditor();
    } else if (m_pressedBackground) {
        // The tap takes the focus from an open text editor: that edit is finished, as any focus loss.
        if (const std::optional<QUuid> editing = m_scene.editingTextID)
            commitTextEditing(*editing);
        setEditingTextID(std::nullopt);
        m_document.setSelection(EditorSelection::none());
        Q_EMIT backgroundTapped();
    }
    m_pressedBackground = false;
    update();
}

void CompositionView::contextMenuEvent(QContextMenuEvent* event)
{
    const CompositionLayout placed = layout();
    const QPointF point = toCanvas(event->pos());
    // Only layer views are checked; the first figure whose gesture hand lies under the pointer
    // opens the menu.
    for (CanvasElement* element : m_layers.elements()) {
        const auto* figure = dynamic_cast<const FigureView*>(element);
        const std::optional<bool> left = figure ? figure->gestureMenuHand(point, placed) : std::nullopt;
        if (!left)
            continue;
        // One row per gesture of the catalogue; a choice changes only that hand's gesture.
        QMenu menu(this);
        for (const HandGestureOption& option : handGestureOptions()) {
            connect(menu.addAction(option.label), &QAction::triggered, this,
                [this, id = option.id, left = *left] {
                    TuvoMascotStyle style = m_document.mascotStyle();
                    (left ? style.leftGesture : style.rightGesture) = id;
                    m_document.setMascotStyle(style);
                });
        }
        // Blocks until the menu closes, and the chosen action's lambda runs while this runs.
        menu.exec(event->globalPos());
        return;
    }
    QWidget::contextMenuEvent(event);
}

void CompositionView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_raster) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    const CompositionLayout placed = layout();
    const QPointF point = toCanvas(event->position());
    const QList<CanvasElement*> shown = elements();
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        // The first element, from the top, that takes the double click wins; it may have opened a
        // text edit, so the editor is placed again.
        if ((*it)->doubleClick(point, placed)) {
            placeTextEditor();
            update();
            return;
        }
    }
    // Not taken: a second press as a single click would be.
    mousePressEvent(event);
}

} // namespace glimplet
