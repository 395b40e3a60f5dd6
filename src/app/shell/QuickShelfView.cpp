/*
 * Draws and wires the after-capture card for QuickShelfController. It is a frameless,
 * always-on-top window that never activates, holding a preview, four action buttons, a dismiss
 * button at the top left and a countdown pill at the top right. The view keeps no capture state of
 * its own: refresh() rereads the controller's front item and stack on itemsChanged and
 * stackURLsChanged, and refreshPill() redraws the pill on remainingSecondsChanged. The preview
 * shows a fanned stack for two or more pages, a playing GIF, or a still decoded in the background.
 * Dragging on it hands the capture's URL to another app, and entering or leaving the card pauses
 * or resumes the controller's countdown.
 */
#include "app/shell/QuickShelfView.h"

#include "app/shell/AnimatedGIFPreview.h"
#include "app/shell/MenuBarPopoverModel.h"
#include "app/shell/QuickShelfController.h"
#include "app/shell/ShelfButton.h"
#include "app/shell/ShellPainting.h"
#include "capture/overlays/repeated/ScreenshotStackPreview.h"
#include "platform/geometry/DragStart.h"
#include "platform/icons/Icons.h"
#include "platform/images/BackgroundImageLoad.h"
#include "platform/x11/AllDesktops.h"
#include "platform/x11/X11Connection.h"

#include <QApplication>
#include <QDrag>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace glimplet {

namespace {

// 304 is the card's 326 width less kCardInset on each side, so the preview fills the column
// exactly.
constexpr int kShelfPreviewWidth = 304;
constexpr int kShelfPreviewHeight = 184;
constexpr int kCardInset = 11;
constexpr int kStackInset = 8;
constexpr int kCornerInset = 17;
constexpr int kDismissSide = 25;
constexpr int kDismissGap = 3;

// `overlay` laid over the opaque `base`.
QColor composed(const QColor& base, const QColor& overlay)
{
    // A plain per-channel mix with an opaque result: an overlay alpha of 0.16 keeps 84% of each
    // base channel.
    const float a = overlay.alphaF();
    return QColor::fromRgbF(base.redF() * (1 - a) + overlay.redF() * a,
        base.greenF() * (1 - a) + overlay.greenF() * a, base.blueF() * (1 - a) + overlay.blueF() * a);
}

QFont pixelFont(const QFont& base, int pixels, QFont::Weight weight)
{
    QFont font = base;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// The capsule "Drag into any app" shown over the preview while the pointer is on it.
class DragHint final : public QWidget {
public:
    explicit DragHint(QWidget* parent)
        : QWidget(parent)
    {
        // Lets the pointer over the hint still count as over the preview, and lets presses reach
        // the preview's drag handling.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFont(pixelFont(font(), 12, QFont::DemiBold));
        const QFontMetrics metrics(font());
        // Left padding 12, icon 14 and gap 6, then the text and right padding 12; 8 pixels above
        // and below the text. These match the offsets used in paintEvent.
        resize(12 + 14 + 6 + metrics.horizontalAdvance(text()) + 12, metrics.height() + 16);
    }
    static QString text() { return QStringLiteral("Drag into any app"); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath capsule;
        // A radius of half the height turns the rounded rectangle into a capsule.
        capsule.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        painter.fillPath(capsule, QColor::fromRgbF(0, 0, 0, 0.7f));
        const QPixmap symbol = Icons::pixmap(QStringLiteral("arrow.up.forward.app"), 14, Qt::white, devicePixelRatioF());
        painter.drawPixmap(QRectF(12, (height() - 14) / 2.0, 14, 14), symbol, symbol.rect());
        painter.setPen(Qt::white);
        painter.drawText(QRectF(12 + 14 + 6, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    }
};

} // namespace

// The card's preview: what the capture is, and the handle for dragging its file out.
class QuickShelfView::Preview final : public QWidget {
public:
    explicit Preview(QuickShelfView& view)
        : QWidget(&view)
        , m_view(view)
    {
        setFixedSize(kShelfPreviewWidth, kShelfPreviewHeight);
        setAttribute(Qt::WA_Hover);
    }

    QImage image;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QPainterPath shape = ShellPainting::continuousRoundedRect(QRectF(rect()), 12);
        painter.setClipPath(shape);
        painter.fillRect(rect(), QColor::fromRgbF(0, 0, 0, 0.12f));
        // When a stack or GIF child covers the preview, only the tinted rounded backdrop is
        // painted here; the child draws the rest.
        if (m_view.m_previewContent)
            return;
        const QRectF area = QRectF(rect()).adjusted(5, 5, -5, -5);
        if (!image.isNull()) {
            // For example, a 1920 × 1080 image in the 294 × 174 area is limited by width and
            // scales to about 294 × 165, then is centred vertically.
            const QSizeF fitted = QSizeF(image.size()).scaled(area.size(), Qt::KeepAspectRatio);
            painter.drawImage(QRectF(area.center().x() - fitted.width() / 2, area.center().y() - fitted.height() / 2,
                                  fitted.width(), fitted.height()),
                image);
            return;
        }
        // The placeholder icon shows until a background decode delivers an image.
        const int side = 32;
        painter.drawPixmap(QRect((width() - side) / 2, (height() - side) / 2, side, side),
            Icons::pixmap(QStringLiteral("photo"), side, ShellPainting::secondary(this), devicePixelRatioF()));
    }
    void enterEvent(QEnterEvent* event) override
    {
        QWidget::enterEvent(event);
        m_view.m_isHoveringPreview = true;
        m_view.m_dragHint->setVisible(true);
        // Raised so the hint stays above a stack or GIF child created after it.
        m_view.m_dragHint->raise();
    }
    void leaveEvent(QEvent* event) override
    {
        QWidget::leaveEvent(event);
        m_view.m_isHoveringPreview = false;
        m_view.m_dragHint->setVisible(false);
    }
    void mousePressEvent(QMouseEvent* event) override { m_drag.press(event->button(), event->position()); }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // The press position recorded by m_drag decides when a move with a button held becomes a
        // drag.
        if (!m_drag.moveStartsDrag(event->buttons(), event->position()))
            return;
        m_view.startDrag();
    }
    void mouseReleaseEvent(QMouseEvent*) override { m_drag.release(); }

private:
    QuickShelfView& m_view;
    DragStart m_drag;
};

QuickShelfView::QuickShelfView(QuickShelfController& controller, QWidget* parent)
    : QWidget(parent,
        Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("quickShelf"));
    setWindowTitle(QStringLiteral("Glimplet"));
    // With the window flags above, this keeps the card from taking focus or activation away from
    // the program in front.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_Hover);
    AllDesktops::pin(*this);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(QuickShelfController::kPanelWidth, QuickShelfController::kPanelHeight);
    // Without a compositor a translucent window shows black corners; cut the window to the card instead.
    if (X11Connection* x11 = X11Connection::application(); x11 && !x11->compositorRunning())
        setMask(QRegion(ShellPainting::continuousRoundedRect(QRectF(rect()), 18).toFillPolygon().toPolygon()));

    // All content sits in this body, so refresh() can hide all of it at once when there is no
    // current item.
    m_body = new QWidget(this);
    m_body->setGeometry(rect());
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(kCardInset, kCardInset, kCardInset, kCardInset);
    column->setSpacing(10);
    m_preview = new Preview(*this);
    // The Preview is built with the view as its parent so it can reach the view's members; it is
    // then moved into the body to take part in the layout.
    m_preview->setParent(m_body);
    column->addWidget(m_preview, 0, Qt::AlignHCenter);
    auto* row = new QHBoxLayout;
    row->setSpacing(7);
    // The order matters: refresh() relabels the first button (Edit or Play), and the last one gets
    // the Trash tooltip. Each button gets an equal stretch in the row.
    m_buttons = {
        new ShelfButton(QStringLiteral("Edit"), Icons::symbol("pencil"), true, ShelfButton::Role::none,
            [this] { m_controller.editItem(); }, m_body),
        new ShelfButton(QStringLiteral("Copy"), Icons::symbol("doc.on.doc"), false, ShelfButton::Role::none,
            [this] { m_controller.copyItem(); }, m_body),
        new ShelfButton(QStringLiteral("Save"), Icons::symbol("square.and.arrow.down"), false,
            ShelfButton::Role::none, [this] { m_controller.saveItem(); }, m_body),
        new ShelfButton(QStringLiteral("Delete"), Icons::symbol("trash"), false, ShelfButton::Role::destructive,
            [this] { m_controller.deleteItem(); }, m_body),
    };
    m_buttons.last()->setToolTip(QStringLiteral("Move this capture to Trash"));
    for (ShelfButton* button : m_buttons)
        row->addWidget(button, 1);
    column->addLayout(row);

    // A child of the preview, so it is centred over it; it stays hidden until the pointer enters
    // the preview.
    m_dragHint = new DragHint(m_preview);
    m_dragHint->hide();

    // Moved to its corner in resizeEvent; its background takes the panel material, so it reads as
    // part of the card.
    auto* dismiss = new QToolButton(m_body);
    dismiss->setObjectName(QStringLiteral("dismiss"));
    dismiss->setFixedSize(kDismissSide, kDismissSide);
    dismiss->setIcon(Icons::icon(QStringLiteral("xmark")));
    dismiss->setIconSize({ 10, 10 });
    dismiss->setToolTip(QStringLiteral("Dismiss"));
    dismiss->setAccessibleName(QStringLiteral("Dismiss"));
    dismiss->setFocusPolicy(Qt::NoFocus);
    dismiss->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 12px; background: %1; }")
                               .arg(ShellPainting::panelMaterial(this).name(QColor::HexArgb)));
    connect(dismiss, &QToolButton::clicked, this, [this] { m_controller.dismiss(); });
    m_dismiss = dismiss;

    // Its text, colours, size and position all come from refreshPill().
    m_pill = new QLabel(m_body);
    m_pill->setObjectName(QStringLiteral("countdown"));
    m_pill->setFont(pixelFont(font(), 10, QFont::Bold));
    m_pill->setAlignment(Qt::AlignCenter);

    connect(&controller, &QuickShelfController::itemsChanged, this, &QuickShelfView::refresh);
    connect(&controller, &QuickShelfController::stackURLsChanged, this, &QuickShelfView::refresh);
    connect(&controller, &QuickShelfController::remainingSecondsChanged, this, &QuickShelfView::refreshPill);
    // Fills the card from the controller's state as it stands now.
    refresh();
}

QuickShelfView::~QuickShelfView() = default;

QString QuickShelfView::pillText(int remainingSeconds)
{
    // Zero means no countdown, so the pill reads "Stays open"; for example, 8 reads "8s".
    return remainingSeconds != 0 ? QStringLiteral("%1s").arg(remainingSeconds) : QStringLiteral("Stays open");
}

QWidget* QuickShelfView::preview() const
{
    return m_preview;
}

QSize QuickShelfView::previewImageSize() const
{
    return m_preview->image.size();
}

QString QuickShelfView::pillLabel() const
{
    return m_pill->text();
}

void QuickShelfView::refreshPill()
{
    const int seconds = m_controller.remainingSeconds();
    m_pill->setText(pillText(seconds));
    // The tint is laid on the card's own material: seen through, it would leave the text on whatever the
    // preview shows there, unreadable over a dark screenshot.
    const QString background = seconds != 0
        ? ShellPainting::shelfOrange.name()
        : composed(palette().color(QPalette::Window), ShellPainting::secondary(this, 0.16)).name();
    const QString foreground = seconds != 0 ? QStringLiteral("white") : ShellPainting::primary(this).name();
    m_pill->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 9px; padding: 4px 7px; }")
                              .arg(foreground, background));
    // The height is at least 18 so the 9-pixel radius forms round ends. The pill is right-aligned
    // kCornerInset from the right and top edges: on a 326-wide card, a 30-wide pill sits at x =
    // 279.
    m_pill->adjustSize();
    m_pill->setFixedHeight(std::max(m_pill->sizeHint().height(), 18));
    m_pill->move(width() - kCornerInset - m_pill->width(), kCornerInset);
}

void QuickShelfView::refresh()
{
    const auto item = m_controller.currentItem();
    // With no item, only the card's painted background remains; the pill is still refreshed below.
    m_body->setVisible(item.has_value());
    refreshPill();
    if (!item)
        return;

    const bool gif = MenuBarPopoverModel::isGIF(item->url);
    // A GIF's first button reads Play, but it still calls editItem().
    m_buttons[0]->setContent(gif ? QStringLiteral("Play") : QStringLiteral("Edit"),
        gif ? Icons::symbol("play.fill") : Icons::symbol("pencil"));
    m_preview->setToolTip(gif ? QStringLiteral("Drag this GIF into another app")
                              : QStringLiteral("Drag this screenshot into another app"));

    // Drops the previous stack or GIF player and the old still, so the new item never shows over
    // the old one.
    delete m_previewContent;
    m_preview->image = {};
    const QList<QUrl>& stack = m_controller.stackURLs();
    // Two or more pages always show as a stack, even when the front item is a GIF; otherwise the
    // GIF or still branch is taken.
    if (stack.size() >= 2) {
        auto* stackPreview = new ScreenshotStackPreview(stack, m_preview);
        stackPreview->setReduceMotion(MotionPreference::reduceMotion());
        stackPreview->setGeometry(
            m_preview->rect().adjusted(kStackInset, kStackInset, -kStackInset, -kStackInset));
        // The fanned cards reach into the corner where the dismiss button sits; they stop short of it, with
        // a small gap, so the button stands on the card and not on a screenshot.
        const int stackOrigin = kCardInset + kStackInset;
        // The stack starts 19 pixels (11 + 8) into the card, so the dismiss button at (17, 17)
        // sits at (−2, −2) in the stack's coordinates. Widened by 3 on every side, the clearing is
        // (−5, −5) to (26, 26), and an ellipse of that size is cut out of the stack's mask.
        const QRect clearing
            = QRect(kCornerInset - stackOrigin, kCornerInset - stackOrigin, kDismissSide, kDismissSide)
                  .adjusted(-kDismissGap, -kDismissGap, kDismissGap, kDismissGap);
        stackPreview->setMask(QRegion(stackPreview->rect()).subtracted(QRegion(clearing, QRegion::Ellipse)));
        m_previewContent = stackPreview;
    } else if (gif) {
        auto* player = new AnimatedGIFPreview(item->url, m_preview);
        // Lets presses through to the preview, so the GIF can still be dragged out.
        player->setAttribute(Qt::WA_TransparentForMouseEvents);
        player->setGeometry(m_preview->rect().adjusted(5, 5, -5, -5));
        m_previewContent = player;
    } else {
        const QUrl url = item->url;
        // Decoded no larger than the card shows it: a full-size still would stay in memory with the card.
        const int maxPixelSize = int(std::ceil(kShelfPreviewWidth * std::max(devicePixelRatioF(), 1.0)));
        loadImageInBackground(
            m_preview, url.toLocalFile(), { .maxPixelSize = maxPixelSize }, [this, url](QImage image) {
                // Another capture may have taken the card meanwhile.
                const auto current = m_controller.currentItem();
                // The check on m_previewContent also drops the still if a stack or GIF now fills
                // the preview.
                if (!current || current->url != url || m_previewContent)
                    return;
                m_preview->image = std::move(image);
                m_preview->update();
            });
    }
    if (m_previewContent)
        m_previewContent->show();
    // Centres the hint again, because its first placement ran before the preview had its layout
    // size.
    m_dragHint->move((m_preview->width() - m_dragHint->width()) / 2, (m_preview->height() - m_dragHint->height()) / 2);
    // Keeps the hint above the child that was just created.
    m_dragHint->raise();
    m_preview->update();
}

void QuickShelfView::startDrag()
{
    const auto item = m_controller.currentItem();
    if (!item)
        return;
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    mime->setUrls({ item->url });
    drag->setMimeData(mime);
    // Offers only the file's URL, with a copy action.
    drag->exec(Qt::CopyAction);
}

void QuickShelfView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath card = ShellPainting::continuousRoundedRect(QRectF(rect()), 18);
    painter.fillPath(card, ShellPainting::panelMaterial(this));
    // Inset by half a pixel so the 1-pixel line falls on pixel centres; radius 17.5 keeps it
    // concentric with the radius-18 fill.
    painter.strokePath(ShellPainting::continuousRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 17.5),
        QPen(QColor::fromRgbF(1, 1, 1, 0.16f), 1));
}

void QuickShelfView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    // Entering any part of the card, including its buttons, pauses the countdown; leaving resumes
    // it.
    m_controller.setInteracting(true);
}

void QuickShelfView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_controller.setInteracting(false);
}

void QuickShelfView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Keeps the body covering the whole card. The dismiss button goes to the top-left corner and
    // the pill to the top right, both raised above the preview.
    m_body->setGeometry(rect());
    m_dismiss->move(kCornerInset, kCornerInset);
    m_dismiss->raise();
    refreshPill();
    m_pill->raise();
}

} // namespace glimplet
