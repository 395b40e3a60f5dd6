/*
 * Builds the tray popover from top to bottom. First comes a row of capture-mode buttons with the
 * timer and repeat toggles, then a RECENT section of up to three capture rows or an empty state. A
 * footer holds the desktop-icons toggle, a share menu, settings and quit. Every control reports
 * through the PopoverCallbacks it was given. Recent rows are rebuilt from MenuBarPopoverModel on
 * each AppState change, reusing row widgets by capture id. The popover keeps the one hovered
 * capture id: rows report enter and leave, and applyHover tells each row whether it is the hovered
 * one.
 */
#include "app/shell/MenuBarPopoverView.h"

#include "app/model/AppState.h"
#include "app/shell/AnimatedCaptureAction.h"
#include "app/shell/CaptureButtonStyle.h"
#include "app/shell/CaptureTimerToggle.h"
#include "app/shell/DesktopIconsToggle.h"
#include "app/shell/MenuBarPopoverModel.h"
#include "app/shell/RecentCaptureThumbnail.h"
#include "app/shell/RelativeTimeFormatter.h"
#include "app/shell/RepeatCaptureToggle.h"
#include "app/shell/ScrollCaptureIcon.h"
#include "app/shell/ShellPainting.h"
#include "capture/overlays/repeated/ScreenshotStackPreview.h"
#include "core/AppSettings.h"
#include "platform/async/Clock.h"
#include "platform/geometry/DragStart.h"
#include "platform/icons/Icons.h"
#include "platform/workspace/Workspace.h"

#include <QApplication>
#include <QDrag>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVariantAnimation>

namespace glimplet {

using MenuBarPopoverModel::RecentRow;

namespace {

// Duration of a row's cross-fade between its rest and hover looks.
constexpr int kRowAnimationMs = 140;
// Fixed width of a row's right end, the same whether it shows the chevron or the action bar.
constexpr int kActionAreaWidth = 114;
constexpr int kRowPreviewWidth = 58;
constexpr int kRowPreviewHeight = 48;

// Copies `base` so the family and other font settings are kept, changing only pixel size and
// weight.
QFont sizedFont(const QFont& base, int pixelSize, QFont::Weight weight)
{
    QFont font = base;
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(1);
    QPalette palette = line->palette();
    // A plain HLine frame draws with its palette's WindowText, so setting that role sets the
    // line's colour.
    palette.setColor(QPalette::WindowText, ShellPainting::primary(parent, 0.12));
    line->setPalette(palette);
    return line;
}

// One capture-mode button: the mode's symbol (or the scrolling glyph) over its short title.
class CaptureModeButton final : public CaptureStyledButton {
public:
    CaptureModeButton(MenuBarPopoverModel::CaptureButton button, QWidget* parent)
        : CaptureStyledButton(CaptureButtonStyle { false, 9 }, parent)
        , m_button(std::move(button))
    {
        setObjectName(QString::number(toRaw(m_button.mode)));
        setText(m_button.shortTitle);
        setToolTip(m_button.toolTip);
        // The scrolling button draws a glyph and has no symbol name, so its accessible name is
        // spelled out; the other buttons use their short title.
        setAccessibleName(m_button.mode == CaptureMode::scrolling ? QStringLiteral("Scrolling capture")
                                                                  : m_button.shortTitle);
        setFixedHeight(48);
        setMinimumWidth(30);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    // Icon and title form one block centred vertically, with the title 4 points under the icon.
    // The block's top is the centre minus (icon side + 4 + title height) / 2. With a 16-point
    // icon, a 12-point title line and a 48-point rect, the top is 24 − 16 = 8.
    void paintLabel(QPainter& painter, const QRectF& rect) override
    {
        const QColor color = ShellPainting::primary(this);
        const QFont title = sizedFont(font(), 9, QFont::Medium);
        const qreal titleHeight = QFontMetricsF(title).height();
        // The scrolling glyph has its own side length; every other mode uses a 16-point symbol.
        const qreal iconSide = m_button.mode == CaptureMode::scrolling ? ScrollCaptureIcon::kSide : 16;
        const qreal top = rect.center().y() - (iconSide + 4 + titleHeight) / 2;
        const QRectF iconRect(rect.center().x() - iconSide / 2, top, iconSide, iconSide);
        if (m_button.mode == CaptureMode::scrolling) {
            ScrollCaptureIcon::paint(painter, iconRect, color, ShellPainting::panelMaterial(this), devicePixelRatioF());
        } else {
            const QPixmap symbol = Icons::pixmap(m_button.symbol, 16, color, devicePixelRatioF());
            painter.drawPixmap(iconRect, symbol, symbol.rect());
        }
        painter.setFont(title);
        painter.setPen(color);
        painter.drawText(QRectF(rect.left(), iconRect.bottom() + 4, rect.width(), titleHeight),
            Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, text());
    }

private:
    MenuBarPopoverModel::CaptureButton m_button;
};

// The clickable, draggable left part of a recent row.
class RecentRowContent final : public QWidget {
public:
    // Set by the owning row; while unset, a click or a drag does nothing.
    std::function<void()> onClick;
    std::function<QUrl()> dragURL;

    using QWidget::QWidget;

protected:
    // The press only records where the gesture began and with which button; drag or click is
    // decided on move and release.
    void mousePressEvent(QMouseEvent* event) override { m_drag.press(event->button(), event->position()); }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // Moves start nothing until DragStart reports that this one begins a drag.
        if (!m_drag.moveStartsDrag(event->buttons(), event->position()))
            return;
        if (!dragURL)
            return;
        auto* drag = new QDrag(this);
        auto* mime = new QMimeData;
        mime->setUrls({ dragURL() });
        drag->setMimeData(mime);
        // exec runs a nested event loop until the drop ends, and offers the file as a copy only.
        drag->exec(Qt::CopyAction);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const bool pressed = m_drag.release();
        // A click needs a pending press, the left button, and a release still inside the widget;
        // releasing outside cancels it.
        const bool click
            = pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
        if (click && onClick)
            onClick();
    }

private:
    DragStart m_drag;
};

// The right end of a recent row: a chevron at rest, the four actions while hovered. One progress value
// (0 at rest, 1 hovered) fades the chevron out and the actions in, sliding them 6 points to the left.
class RecentActionArea final : public QWidget {
public:
    RecentActionArea(QWidget* parent)
        : QWidget(parent)
        , m_chevron(new QLabel(this))
        , m_bar(new QWidget(this))
        , m_chevronOpacity(new QGraphicsOpacityEffect(m_chevron))
        , m_barOpacity(new QGraphicsOpacityEffect(m_bar))
    {
        setFixedWidth(kActionAreaWidth);
        m_chevron->setPixmap(Icons::pixmap(QStringLiteral("chevron.right"), 10,
            ShellPainting::secondary(this, 0.7), devicePixelRatioF()));
        // The chevron lets the mouse through so pointer events over it reach the row; the bar's
        // mouse handling is switched by setInteractive.
        m_chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_chevron->setGraphicsEffect(m_chevronOpacity);
        m_bar->setGraphicsEffect(m_barOpacity);
        auto* layout = new QHBoxLayout(m_bar);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(4);
        // Starts at rest: the chevron is opaque and the bar is transparent and shifted 6 points
        // right.
        setProgress(0);
    }

    // Adds the buttons to the bar's layout and resizes the bar to fit them, so placeChildren can
    // right-align it at its new width.
    void setActions(const QList<AnimatedCaptureAction*>& actions)
    {
        for (AnimatedCaptureAction* action : actions)
            m_bar->layout()->addWidget(action);
        m_bar->adjustSize();
        placeChildren();
    }
    QWidget* bar() const { return m_bar; }

    // One number drives the cross-fade: the chevron's opacity is 1 − p and the bar's is p. At p =
    // 0.5 both are half visible, and the bar is halfway through its slide.
    void setProgress(qreal progress)
    {
        m_progress = progress;
        m_chevronOpacity->setOpacity(1 - progress);
        m_barOpacity->setOpacity(progress);
        placeChildren();
    }
    // At rest the invisible bar lets clicks through instead of firing actions it does not show.
    void setInteractive(bool interactive) { m_bar->setAttribute(Qt::WA_TransparentForMouseEvents, !interactive); }

    QSize sizeHint() const override { return { kActionAreaWidth, AnimatedCaptureAction::kSide }; }

protected:
    void resizeEvent(QResizeEvent*) override { placeChildren(); }

private:
    void placeChildren()
    {
        const QSize chevron = m_chevron->sizeHint();
        m_chevron->setGeometry(width() - chevron.width(), (height() - chevron.height()) / 2, chevron.width(),
            chevron.height());
        const QSize bar = m_bar->sizeHint();
        // The bar is right-aligned and shifted right by 6 × (1 − progress), rounded: 6 points at
        // rest, 3 at 0.5, 0 when hovered. Both children are centred vertically.
        const int offset = int(std::lround(6 * (1 - m_progress)));
        m_bar->setGeometry(width() - bar.width() + offset, (height() - bar.height()) / 2, bar.width(), bar.height());
    }

    QLabel* m_chevron;
    QWidget* m_bar;
    QGraphicsOpacityEffect* m_chevronOpacity;
    QGraphicsOpacityEffect* m_barOpacity;
    qreal m_progress = 0;
};

} // namespace

// One recent capture: preview, title and age, and the hover actions.
class RecentCaptureRow final : public QWidget {
public:
    // The row keeps a reference to its popover for every callback and hover report, so it relies
    // on being a child of that popover. The constructor builds the left content (a preview slot,
    // then the title over the relative time) and the right action area, and fills them through
    // setRow.
    RecentCaptureRow(MenuBarPopoverView& popover, const RecentRow& row, QWidget* parent)
        : QWidget(parent)
        , m_popover(popover)
        , m_content(new RecentRowContent(this))
        , m_actions(new RecentActionArea(this))
        , m_animation(new QVariantAnimation(this))
    {
        setAttribute(Qt::WA_Hover);
        setObjectName(QStringLiteral("recentRow"));
        m_content->setObjectName(QStringLiteral("recentContent"));
        m_actions->bar()->setObjectName(QStringLiteral("recentActions"));
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(7, 7, 7, 7);
        layout->setSpacing(10);
        layout->addWidget(m_content, 1);
        layout->addWidget(m_actions);

        auto* contentLayout = new QHBoxLayout(m_content);
        contentLayout->setContentsMargins(0, 0, 0, 0);
        contentLayout->setSpacing(10);
        m_previewSlot = new QWidget(m_content);
        m_previewSlot->setFixedSize(kRowPreviewWidth, kRowPreviewHeight);
        // Mouse events fall through the slot and the preview inside it, so pressing on the
        // thumbnail still clicks or drags the row.
        m_previewSlot->setAttribute(Qt::WA_TransparentForMouseEvents);
        contentLayout->addWidget(m_previewSlot);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(3);
        m_title = new QLabel(m_content);
        m_title->setFont(sizedFont(font(), 12, QFont::DemiBold));
        m_time = new QLabel(m_content);
        m_time->setFont(sizedFont(font(), 10, QFont::Normal));
        QPalette secondary = m_time->palette();
        secondary.setColor(QPalette::WindowText, ShellPainting::secondary(this));
        m_time->setPalette(secondary);
        texts->addWidget(m_title);
        texts->addWidget(m_time);
        contentLayout->addLayout(texts);
        contentLayout->addStretch(0);

        // A click on the content does what the edit action does: onEdit with this row's item.
        m_content->onClick = [this] { call(m_popover.callbacks().onEdit); };
        // m_row is read when the drag starts, so a row reused through setRow drags its current
        // item's file.
        m_content->dragURL = [this] { return m_row.item.url; };

        // Each animation step moves the action area and repaints the row background from the same
        // progress value.
        connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_progress = value.toReal();
            m_actions->setProgress(m_progress);
            update();
        });
        m_animation->setDuration(kRowAnimationMs);
        m_animation->setEasingCurve(QEasingCurve::OutQuad);
        setRow(row);
    }

    const RecentRow& row() const { return m_row; }
    QUuid id() const { return m_row.item.id; }
    bool isHovered() const { return m_hovered; }
    QWidget* actionBar() const { return m_actions->bar(); }
    QWidget* content() const { return m_content; }

    void setRow(const RecentRow& row)
    {
        // The preview widget is rebuilt only when the pages or the stack flag change, or when none
        // exists yet. A plain metadata reload keeps the current preview, while the action buttons
        // are rebuilt each time because the edit action can change.
        const bool previewChanged = row.pageURLs != m_row.pageURLs || row.isStack != m_row.isStack || !m_preview;
        m_row = row;
        setProperty("captureID", row.item.id);
        m_title->setText(row.title);
        m_content->setToolTip(row.toolTip);
        if (previewChanged)
            rebuildPreview();
        rebuildActions();
    }

    void refreshTime(const QDateTime& now)
    {
        // The age text comes from createdAt against `now`. It changes only when the popover
        // reloads or is shown, not while it stays open.
        m_time->setText(RelativeTimeFormatter::shortString(m_row.item.createdAt, now));
    }

    void setHovered(bool hovered)
    {
        // An unchanged state returns early, so applyHover can call every row each time without
        // restarting their fades.
        if (hovered == m_hovered)
            return;
        m_hovered = hovered;
        m_actions->setInteractive(hovered);
        if (auto* thumbnail = qobject_cast<RecentCaptureThumbnail*>(m_preview.data()))
            thumbnail->setHovered(hovered);
        m_animation->stop();
        // Starting from the current progress lets a hover reversed mid-fade turn back smoothly
        // instead of jumping to an end.
        m_animation->setStartValue(m_progress);
        m_animation->setEndValue(hovered ? 1.0 : 0.0);
        m_animation->start();
    }
    // Back to rest at once, without the fade.
    void rest()
    {
        // setHovered(false) may start a fade, which the next lines stop and replace with progress
        // 0 at once.
        setHovered(false);
        m_animation->stop();
        m_progress = 0;
        m_actions->setProgress(0);
    }

protected:
    void enterEvent(QEnterEvent* event) override
    {
        QWidget::enterEvent(event);
        // The row only reports; the popover decides which row is hovered and calls setHovered back
        // through applyHover.
        m_popover.rowEntered(id());
    }
    void leaveEvent(QEvent* event) override
    {
        QWidget::leaveEvent(event);
        m_popover.rowLeft(id());
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPainterPath shape = ShellPainting::continuousRoundedRect(QRectF(rect()), 10);
        // The faint primary fill fades out as progress rises while the accent fill fades in, so a
        // hovered row is tinted with the accent.
        painter.fillPath(shape, ShellPainting::primary(this, 0.035 * (1 - m_progress)));
        painter.fillPath(shape, ShellPainting::accent(this, 0.085 * m_progress));
    }

private:
    void call(const std::function<void(const CaptureItem&)>& callback) const
    {
        if (callback)
            callback(m_row.item);
    }

    void rebuildPreview()
    {
        // Deleting through the QPointer does nothing when no preview exists yet or one was already
        // destroyed.
        delete m_preview;
        if (m_row.isStack) {
            auto* stack = new ScreenshotStackPreview(m_row.pageURLs, m_previewSlot);
            stack->setReduceMotion(MotionPreference::reduceMotion());
            m_preview = stack;
        } else
            m_preview = new RecentCaptureThumbnail(m_row.item.url, m_hovered, m_previewSlot);
        m_preview->setGeometry(0, 0, kRowPreviewWidth, kRowPreviewHeight);
        m_preview->show();
    }

    void rebuildActions()
    {
        // The old buttons are deleted before the new ones are made, so each setRow leaves exactly
        // four in the bar.
        qDeleteAll(m_actionButtons);
        m_actionButtons.clear();
        // Each button keeps a pointer to a PopoverCallbacks member, not the function, so a click
        // calls whatever callback the popover holds at that moment.
        const auto make = [this](const QString& help, const QString& symbol,
                              std::function<void(const CaptureItem&)> PopoverCallbacks::*member) {
            return new AnimatedCaptureAction(help, symbol, [this, member] { call(m_popover.callbacks().*member); });
        };
        m_actionButtons = {
            make(m_row.editAction.helpText, m_row.editAction.symbol, &PopoverCallbacks::onEdit),
            make(QStringLiteral("Copy"), Icons::symbol("doc.on.doc"), &PopoverCallbacks::onCopy),
            make(QStringLiteral("Save"), Icons::symbol("square.and.arrow.down"), &PopoverCallbacks::onSave),
            make(QStringLiteral("Delete"), Icons::symbol("trash"), &PopoverCallbacks::onDelete),
        };
        m_actions->setActions(m_actionButtons);
        // New buttons follow the current hover state, so a rebuild while hovered leaves them
        // clickable.
        m_actions->setInteractive(m_hovered);
    }

    MenuBarPopoverView& m_popover;
    RecentRow m_row;
    RecentRowContent* m_content;
    RecentActionArea* m_actions;
    QWidget* m_previewSlot = nullptr;
    QPointer<QWidget> m_preview;
    QLabel* m_title = nullptr;
    QLabel* m_time = nullptr;
    QList<AnimatedCaptureAction*> m_actionButtons;
    QVariantAnimation* m_animation;
    bool m_hovered = false;
    qreal m_progress = 0;
};

MenuBarPopoverView::MenuBarPopoverView(
    AppState& state, PopoverCallbacks callbacks, Workspace& workspace, const Clock& clock, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_callbacks(std::move(callbacks))
    , m_workspace(workspace)
    , m_clock(clock)
    , m_applicationPath(QCoreApplication::applicationFilePath())
{
    // The popover's fixed size is set first, and the sections are then laid out inside it from top
    // to bottom. Recents load once here, and again whenever either AppState signal fires.
    setFixedSize(kWidth, kHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildCaptureRow(layout);
    layout->addWidget(divider(this));
    buildRecentSection(layout);
    layout->addWidget(divider(this));
    buildFooter(layout);

    connect(&state, &AppState::capturesChanged, this, &MenuBarPopoverView::reloadRecents);
    connect(&state, &AppState::captureMetadataChanged, this, &MenuBarPopoverView::reloadRecents);
    reloadRecents();
}

MenuBarPopoverView::~MenuBarPopoverView() = default;

void MenuBarPopoverView::buildCaptureRow(QVBoxLayout* layout)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(4);
    for (const MenuBarPopoverModel::CaptureButton& button : MenuBarPopoverModel::captureButtons()) {
        auto* widget = new CaptureModeButton(button, this);
        // Each button captures its own mode; without an onCapture callback the click does nothing.
        connect(widget, &QAbstractButton::clicked, this, [this, mode = button.mode] {
            if (m_callbacks.onCapture)
                m_callbacks.onCapture(mode);
        });
        row->addWidget(widget, 1);
    }
    auto* options = new QWidget(this);
    // A fixed 69 × 48 column matching the buttons' height, with stretches above and below centring
    // the two toggles vertically.
    options->setFixedSize(69, 48);
    auto* column = new QVBoxLayout(options);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addStretch();
    column->addWidget(new CaptureTimerToggle(m_state.settings(), options));
    column->addWidget(new RepeatCaptureToggle(m_state.settings(), options));
    column->addStretch();
    row->addWidget(options);
    layout->addLayout(row);
}

void MenuBarPopoverView::buildRecentSection(QVBoxLayout* layout)
{
    auto* section = new QVBoxLayout;
    section->setContentsMargins(12, 10, 12, 10);
    section->setSpacing(7);

    auto* header = new QHBoxLayout;
    auto* recent = new QLabel(QStringLiteral("RECENT"), this);
    QFont caption = sizedFont(font(), 10, QFont::Bold);
    caption.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    recent->setFont(caption);
    QPalette secondary = recent->palette();
    secondary.setColor(QPalette::WindowText, ShellPainting::secondary(this));
    secondary.setColor(QPalette::ButtonText, ShellPainting::secondary(this));
    recent->setPalette(secondary);
    header->addWidget(recent);
    header->addStretch();
    auto* viewAll = new QToolButton(this);
    viewAll->setObjectName(QStringLiteral("viewAll"));
    viewAll->setText(QStringLiteral("View all"));
    viewAll->setIcon(Icons::icon(QStringLiteral("chevron.right"), ShellPainting::secondary(this)));
    viewAll->setIconSize({ 8, 8 });
    viewAll->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    viewAll->setLayoutDirection(Qt::RightToLeft); // the chevron after the text
    viewAll->setAutoRaise(true);
    viewAll->setFont(sizedFont(font(), 10, QFont::DemiBold));
    viewAll->setPalette(secondary);
    viewAll->setToolTip(QStringLiteral("Open all captures"));
    viewAll->setFocusPolicy(Qt::NoFocus);
    connect(viewAll, &QToolButton::clicked, this, [this] {
        if (m_callbacks.onViewAll)
            m_callbacks.onViewAll();
    });
    header->addWidget(viewAll);
    section->addLayout(header);

    m_emptyState = new QWidget(this);
    m_emptyState->setObjectName(QStringLiteral("emptyState"));
    auto* empty = new QVBoxLayout(m_emptyState);
    auto* image = new QLabel(m_emptyState);
    image->setPixmap(Icons::pixmap(QStringLiteral("photo.on.rectangle"), 28, ShellPainting::secondary(this),
        devicePixelRatioF()));
    image->setAlignment(Qt::AlignCenter);
    auto* title = new QLabel(QStringLiteral("No captures yet"), m_emptyState);
    title->setObjectName(QStringLiteral("emptyTitle"));
    title->setFont(sizedFont(font(), 15, QFont::Bold));
    title->setAlignment(Qt::AlignCenter);
    empty->addStretch();
    empty->addWidget(image);
    empty->addWidget(title);
    empty->addStretch();
    m_emptyState->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    // Rows go into m_recentBody. The empty state, with stretch 100, fills the section's space when
    // visible. When it is hidden the layout skips it, and the stretches of 1 above and below
    // centre the rows.
    m_recentBody = new QVBoxLayout;
    m_recentBody->setContentsMargins(0, 0, 0, 0);
    m_recentBody->setSpacing(7);
    section->addStretch(1);
    section->addWidget(m_emptyState, 100);
    section->addLayout(m_recentBody);
    section->addStretch(1);
    layout->addLayout(section, 1);
}

void MenuBarPopoverView::buildFooter(QVBoxLayout* layout)
{
    auto* footerWidget = new QWidget(this);
    footerWidget->setFixedHeight(46);
    auto* footer = new QHBoxLayout(footerWidget);
    footer->setContentsMargins(14, 0, 14, 0);
    footer->setSpacing(12);
    footer->addWidget(new DesktopIconsToggle(m_state.settings(), footerWidget));
    footer->addStretch();

    const auto footerButton = [footerWidget](const QString& name, const QIcon& icon, const QString& tip) {
        auto* button = new QToolButton(footerWidget);
        button->setObjectName(name);
        button->setIcon(icon);
        button->setIconSize({ 14, 14 });
        button->setAutoRaise(true);
        button->setToolTip(tip);
        button->setAccessibleName(tip);
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    };

    auto* share = footerButton(QStringLiteral("share"), Icons::icon(QStringLiteral("square.and.arrow.up")),
        QStringLiteral("Share and permissions"));
    // The menu opens on a plain click; the style sheet removes the menu arrow, and the fixed width
    // then leaves room for the icon alone.
    share->setPopupMode(QToolButton::InstantPopup);
    share->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
    share->setFixedWidth(18 + 8);
    auto* menu = new QMenu(share);
    menu->addAction(QStringLiteral("Screen Recording Setup\u2026"), this, [this] {
        if (m_callbacks.onScreenRecordingSetup)
            m_callbacks.onScreenRecordingSetup();
    });
    menu->addAction(QStringLiteral("Show App in Files"), this,
        [this] { m_workspace.revealFiles({ m_applicationPath }); });
    share->setMenu(menu);
    footer->addWidget(share);

    auto* settings
        = footerButton(QStringLiteral("settings"), Icons::icon(QStringLiteral("gearshape")), QStringLiteral("Settings"));
    connect(settings, &QToolButton::clicked, this, [this] {
        if (m_callbacks.onSettings)
            m_callbacks.onSettings();
    });
    footer->addWidget(settings);

    auto* quit = footerButton(QStringLiteral("quit"), Icons::icon(QStringLiteral("power")), QStringLiteral("Quit Glimplet"));
    // Overrides the tooltip-based accessible name that footerButton set, keeping the tooltip's
    // longer text.
    quit->setAccessibleName(QStringLiteral("Quit"));
    connect(quit, &QToolButton::clicked, this, [this] {
        if (m_callbacks.onQuit)
            m_callbacks.onQuit();
    });
    footer->addWidget(quit);
    layout->addWidget(footerWidget);
}

// Ids in display order, skipping row pointers whose widget is already gone.
QList<QUuid> MenuBarPopoverView::shownCaptureIDs() const
{
    QList<QUuid> ids;
    for (const auto& row : m_rows) {
        if (row)
            ids.append(row->id());
    }
    return ids;
}

// Reconciles row widgets with the model. A row whose id is already shown is updated in place and
// keeps its widget, hover state and animation. A new id gets a new widget, and rows whose id left
// are hidden and deleted later.
void MenuBarPopoverView::reloadRecents()
{
    const QList<RecentRow> rows = MenuBarPopoverModel::recentRows(m_state);
    QList<QPointer<RecentCaptureRow>> kept;
    for (const RecentRow& row : rows) {
        RecentCaptureRow* widget = nullptr;
        for (const auto& existing : m_rows) {
            // Linear search over at most three rows, since m_rows only ever holds the rows kept by
            // the previous reload.
            if (existing && existing->id() == row.item.id)
                widget = existing;
        }
        if (widget)
            widget->setRow(row);
        else
            widget = new RecentCaptureRow(*this, row, this);
        kept.append(widget);
    }
    for (const auto& existing : m_rows) {
        if (existing && !kept.contains(existing)) {
            m_recentBody->removeWidget(existing);
            existing->hide();
            // deleteLater keeps the row alive until control returns to the event loop, so a reload
            // triggered from one of its own buttons does not free it mid-call.
            existing->deleteLater();
        }
    }
    // Every kept row is taken out before any is added back, so the layout order follows `rows`
    // (newest first) even when existing rows swap places.
    for (const auto& row : kept)
        m_recentBody->removeWidget(row);
    // One `now` for all rows, so their ages are measured against the same moment.
    const QDateTime now = m_clock.wallNow();
    for (const auto& row : kept) {
        m_recentBody->addWidget(row);
        row->refreshTime(now);
        row->show();
    }
    m_rows = kept;
    // The empty state shows only when the model gives no rows.
    m_emptyState->setVisible(rows.isEmpty());
    // A hovered capture that left the list is hovered no more.
    if (m_hoveredCaptureID && !shownCaptureIDs().contains(*m_hoveredCaptureID))
        m_hoveredCaptureID.reset();
    // Reapplied so new widgets and reused ones both match the stored hovered id.
    applyHover();
}

void MenuBarPopoverView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    const QDateTime now = m_clock.wallNow();
    // Ages go stale while the popover is hidden, so each show recomputes them from the clock.
    for (const auto& row : m_rows) {
        if (row)
            row->refreshTime(now);
    }
}

void MenuBarPopoverView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // The popover closes under the pointer without a leave event (a click on a row opens its capture); it
    // must not open again with that row's actions out.
    m_hoveredCaptureID.reset();
    // rest() skips the fade, so every row is already at rest when the popover next opens.
    for (const auto& row : m_rows) {
        if (row)
            row->rest();
    }
}

void MenuBarPopoverView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ShellPainting::panelMaterial(this));
}

void MenuBarPopoverView::rowEntered(const QUuid& id)
{
    // The last row entered wins. Moving from row A to row B can deliver B's enter before A's
    // leave; rowLeft(A) then finds B's id stored and changes nothing.
    m_hoveredCaptureID = id;
    applyHover();
}

void MenuBarPopoverView::rowLeft(const QUuid& id)
{
    if (m_hoveredCaptureID == id) {
        m_hoveredCaptureID.reset();
        applyHover();
    }
}

// Only the row whose id matches the stored one is hovered; with no stored id, every row is set to
// rest.
void MenuBarPopoverView::applyHover()
{
    for (const auto& row : m_rows) {
        if (row)
            row->setHovered(m_hoveredCaptureID == row->id());
    }
}

} // namespace glimplet
