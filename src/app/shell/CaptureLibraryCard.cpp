/*
 * Builds one card of the capture library grid and passes the user's actions on it outward. The
 * constructor picks a preview from the capture's stack: a stack preview for two or more pages, an
 * animated preview for a GIF, and otherwise a thumbnail from the shared CaptureThumbnailCache. It
 * then adds the hover action bar, the caption and, when the capture has labels or suggestions, a
 * row of chips. Hover is kept by CaptureLibraryModel: enter and leave events report to the model,
 * and every card shows or hides its bar and repaints when the model's hovered ID changes. Clicks,
 * the bar's buttons and the context menu go out through the Actions callbacks, each called only
 * when it is set.
 */
#include "app/shell/CaptureLibraryCard.h"

#include "app/model/AppState.h"
#include "app/shell/AnimatedCaptureAction.h"
#include "app/shell/AnimatedGIFPreview.h"
#include "app/shell/CaptureLibraryModel.h"
#include "app/shell/CaptureThumbnailCache.h"
#include "app/shell/ElidedLabel.h"
#include "app/shell/ShellTextStyle.h"
#include "capture/overlays/repeated/ScreenshotStackPreview.h"
#include "platform/icons/Icons.h"

#include <QContextMenuEvent>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace glimplet {

namespace {

    // Replaces the alpha rather than multiplying it, so any transparency the palette colour had is
    // lost.
    QColor withAlpha(QColor colour, qreal alpha)
    {
        colour.setAlphaF(alpha);
        return colour;
    }

    QColor accent(const QWidget* widget, qreal alpha)
    {
        return withAlpha(widget->palette().color(QPalette::Highlight), alpha);
    }

    QColor primary(const QWidget* widget, qreal alpha)
    {
        return withAlpha(widget->palette().color(QPalette::WindowText), alpha);
    }

    // Only the file name, taken from the URL's path.
    QString fileNameOf(const CaptureItem& item)
    {
        return QFileInfo(item.url.path()).fileName();
    }

    // The picture of a single capture, scaled to fill the area and clipped to its rounded corners, or a
    // dimmed photo symbol when the file is not an image.
    class PicturePreview : public QWidget {
    public:
        PicturePreview(QString path, CaptureThumbnailCache& thumbnails, QWidget* parent)
            : QWidget(parent)
            , m_path(std::move(path))
            , m_thumbnails(thumbnails)
        {
            // Transparent to the mouse, so presses reach the card, which decides what a click
            // does.
            setAttribute(Qt::WA_TransparentForMouseEvents);
            // Every ready thumbnail is announced to every preview; each one repaints only for its
            // own path.
            connect(&m_thumbnails, &CaptureThumbnailCache::thumbnailReady, this, [this](const QString& path) {
                if (path == m_path)
                    update();
            });
            // Requests only when the cache holds nothing for the path.
            if (!m_thumbnails.cached(m_path))
                m_thumbnails.request(m_path, devicePixelRatioF());
        }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            QPainterPath clip;
            // Same 11-point corners as the mask PreviewArea sets.
            clip.addRoundedRect(QRectF(rect()), 11, 11);
            painter.setClipPath(clip);
            const std::optional<QImage> image = m_thumbnails.cached(m_path);
            // Three cases: a usable image is drawn filling the area, cropped by fillSourceRect; no
            // entry at all means request it and draw nothing; an entry holding a null image gets
            // the placeholder symbol below.
            if (image && !image->isNull()) {
                painter.drawImage(QRectF(rect()),
                    *image, CaptureThumbnailCache::fillSourceRect(image->size(), QSizeF(size())));
                return;
            }
            if (!image) {
                // Still decoding, or dropped from memory while scrolled away: the request is a no-op in
                // the first case.
                m_thumbnails.request(m_path, devicePixelRatioF());
                return;
            }
            const QColor secondary = ShellTextStyle::secondaryColor(palette());
            painter.fillRect(rect(), withAlpha(secondary, 0.1));
            // The 28-point symbol is centred with integer maths: in a 101-wide preview its left
            // edge is at 50 − 14 = 36.
            const int side = 28;
            painter.drawPixmap(QRect(width() / 2 - side / 2, height() / 2 - side / 2, side, side),
                Icons::pixmap(QStringLiteral("photo"), side, secondary, devicePixelRatioF()));
        }

    private:
        QString m_path;
        CaptureThumbnailCache& m_thumbnails;
    };

    // The rounded, nearly opaque plate under the hover actions.
    class ActionPlate : public QWidget {
    public:
        using QWidget::QWidget;

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            // Window colour at 94% opacity, so the preview only faintly shows through behind the
            // buttons.
            painter.setBrush(withAlpha(palette().color(QPalette::Window), 0.94));
            painter.drawRoundedRect(QRectF(rect()), 10, 10);
        }
    };

    // Lays its only child over the whole area and keeps it clipped to the preview's rounded corners.
    class PreviewArea : public QWidget {
    public:
        using QWidget::QWidget;
        void setContent(QWidget* content) { m_content = content; }
        void setOverlay(QWidget* overlay) { m_overlay = overlay; }

    protected:
        void resizeEvent(QResizeEvent*) override
        {
            // The content fills the area and is masked to the rounded shape, since the content
            // widgets paint themselves; the mask is an integer polygon, so its edge is not
            // antialiased.
            if (m_content) {
                m_content->setGeometry(rect());
                QPainterPath clip;
                clip.addRoundedRect(QRectF(rect()), 11, 11);
                m_content->setMask(QRegion(clip.toFillPolygon().toPolygon()));
            }
            if (m_overlay) {
                const QSize size = m_overlay->sizeHint();
                // The overlay sits at its size hint, 7 points in from the bottom-right corner.
                // Example: a 200×120 area and a 110×44 bar put it at (83, 69).
                m_overlay->setGeometry(width() - 7 - size.width(), height() - 7 - size.height(), size.width(),
                    size.height());
            }
        }

    private:
        QWidget* m_content = nullptr;
        QWidget* m_overlay = nullptr;
    };

    // The pages of a stack, oldest first; the newest lies on top.
    QWidget* makeStackPreview(const QList<CaptureItem>& pages)
    {
        // The stack preview gets only the URLs, in the order the pages came.
        QList<QUrl> urls;
        for (const CaptureItem& page : pages)
            urls.append(page.url);
        return new ScreenshotStackPreview(urls);
    }

} // namespace

CaptureLibraryCard::CaptureLibraryCard(CaptureLibraryModel& model, CaptureItem item,
    CaptureThumbnailCache& thumbnails, Actions actions, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_item(std::move(item))
    , m_actions(std::move(actions))
{
    setAttribute(Qt::WA_Hover);
    setFixedHeight(height);
    // The capture's stack pages: their count chooses the preview and whether the caption shows a
    // stack count.
    const QList<CaptureItem> pages = m_model.state().stackItems(m_item);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(9);

    auto* preview = new PreviewArea(this);
    preview->setFixedHeight(previewHeight);
    QWidget* content = nullptr;
    // The stack test comes first, so a GIF that is part of a stack is shown as a stack.
    if (pages.size() >= 2) {
        content = makeStackPreview(pages);
    } else if (CaptureLibraryModel::isGIF(m_item)) {
        auto* gif = new AnimatedGIFPreview(m_item.url);
        gif->setAttribute(Qt::WA_TransparentForMouseEvents);
        content = gif;
    } else {
        content = new PicturePreview(m_item.url.toLocalFile(), thumbnails, nullptr);
    }
    // All three kinds are made without a parent and attached here, so PreviewArea sizes and masks
    // whichever one it is on each resize.
    content->setParent(preview);
    preview->setContent(content);
    // The bar is a child of the preview laid over the content; buildActionBar raises it above the
    // content.
    m_actionBar = buildActionBar(preview);
    preview->setOverlay(m_actionBar);
    column->addWidget(preview);

    column->addWidget(buildCaption(pages));
    const CaptureMetadata metadata = m_model.state().getMetadata(m_item);
    // Whether there is a label row is decided once, here; a change to the labels reaches the card
    // only when the grid rebuilds it.
    if (!metadata.labels.isEmpty() || !metadata.suggestedLabels.isEmpty())
        column->addWidget(buildLabelRow());
    column->addStretch(1);

    connect(&m_model, &CaptureLibraryModel::hoveredCaptureIDChanged, this, &CaptureLibraryCard::hoverChanged);
    // Starts with the model's current hover, without the fade.
    m_actionBar->setVisible(isHovered());
}

CaptureLibraryCard::~CaptureLibraryCard() = default;

bool CaptureLibraryCard::isHovered() const
{
    // Hover comes from the model rather than from this widget, so the card and the model always
    // agree.
    return m_model.hoveredCaptureID() == m_item.id;
}

QString CaptureLibraryCard::dateText(const QDateTime& createdAt, const QLocale& locale)
{
    // Converted to local time first; the date uses a fixed pattern with the locale's month names,
    // and the time uses the locale's short format.
    const QDateTime local = createdAt.toLocalTime();
    return locale.toString(local.date(), QStringLiteral("MMM d, yyyy")) + QStringLiteral(", ")
        + locale.toString(local.time(), QLocale::ShortFormat);
}

QWidget* CaptureLibraryCard::buildActionBar(QWidget* preview)
{
    const bool gif = CaptureLibraryModel::isGIF(m_item);
    auto* plate = new ActionPlate(preview);
    plate->setObjectName(QStringLiteral("actionBar"));
    auto* row = new QHBoxLayout(plate);
    row->setContentsMargins(7, 7, 7, 7);
    row->setSpacing(5);
    // A copy of the item captured by value, so each callback gets the item as it was when the card
    // was built.
    const CaptureItem item = m_item;
    row->addWidget(new AnimatedCaptureAction(gif ? QStringLiteral("Preview GIF") : QStringLiteral("Edit"),
        gif ? Icons::symbol("play.fill") : Icons::symbol("pencil"),
        [this, item] {
            // The callback is checked at click time, so a button whose action is not set does
            // nothing.
            if (m_actions.onEdit)
                m_actions.onEdit(item);
        },
        plate));
    row->addWidget(new AnimatedCaptureAction(QStringLiteral("Copy"), Icons::symbol("doc.on.doc"),
        [this, item] {
            if (m_actions.onCopy)
                m_actions.onCopy(item);
        },
        plate));
    row->addWidget(new AnimatedCaptureAction(QStringLiteral("Save"), Icons::symbol("square.and.arrow.down"),
        [this, item] {
            if (m_actions.onSave)
                m_actions.onSave(item);
        },
        plate));
    // Sized to its hint now, so PreviewArea's first resize can place it.
    plate->resize(plate->sizeHint());
    plate->raise();
    return plate;
}

QWidget* CaptureLibraryCard::buildCaption(const QList<CaptureItem>& pages)
{
    auto* caption = new QWidget(this);
    auto* row = new QHBoxLayout(caption);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    const QString fileName = fileNameOf(m_item);
    auto* name = new ElidedLabel(Qt::ElideRight, caption);
    name->setObjectName(QStringLiteral("fileName"));
    QFont nameFont = ShellTextStyle::font(ShellTextStyle::Role::Body, QFont::DemiBold);
    // Body font scaled by 12/13, so a 13-point body becomes 12 points; a font with no point size
    // gets -1 instead.
    nameFont.setPointSizeF(nameFont.pointSizeF() > 0 ? nameFont.pointSizeF() * 12.0 / 13.0 : -1);
    name->setFont(nameFont);
    name->setFullText(fileName);
    texts->addWidget(name);
    if (pages.size() >= 2) {
        // Shown only for stacks, with the number of pages.
        auto* count = new QLabel(QStringLiteral("%1 screenshots in this stack").arg(pages.size()), caption);
        count->setObjectName(QStringLiteral("stackCount"));
        ShellTextStyle::apply(count, ShellTextStyle::Role::Caption2, QFont::Medium, true);
        texts->addWidget(count);
    }
    auto* date = new QLabel(dateText(m_item.createdAt, locale()), caption);
    date->setObjectName(QStringLiteral("date"));
    ShellTextStyle::apply(date, ShellTextStyle::Role::Caption2, QFont::Normal, true);
    texts->addWidget(date);
    row->addLayout(texts, 1);

    auto* trash = new QToolButton(caption);
    trash->setObjectName(QStringLiteral("trash"));
    trash->setAutoRaise(true);
    trash->setIcon(Icons::icon(QStringLiteral("trash")));
    trash->setToolTip(QStringLiteral("Move screenshot to Trash"));
    trash->setAccessibleName(QStringLiteral("Move ") + fileName + QStringLiteral(" to Trash"));
    const CaptureItem item = m_item;
    // The lambda uses only the model and its own copy of the item, so it stays valid even if
    // moving to Trash destroys this card during the call.
    CaptureLibraryModel* model = &m_model;
    connect(trash, &QToolButton::clicked, this, [model, item] { model->moveToTrash(item); });
    row->addWidget(trash);
    return caption;
}

QWidget* CaptureLibraryCard::buildLabelRow()
{
    // Read again from the model rather than passed in.
    const CaptureMetadata metadata = m_model.state().getMetadata(m_item);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("labelRow"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    // Neither the viewport nor the row fills its background, so the card's own fill shows behind
    // the chips.
    scroll->viewport()->setAutoFillBackground(false);
    auto* row = new QWidget;
    row->setAutoFillBackground(false);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);

    const QFont chipFont = ShellTextStyle::font(ShellTextStyle::Role::Caption2, QFont::Medium);
    // Line height plus 3 points above and below; a border radius of half that gives round ends.
    // Example: a 14-point line makes chips 20 high with radius 10.
    const int chipHeight = QFontMetrics(chipFont).height() + 6;
    for (const QString& label : metadata.labels) {
        auto* chip = new QLabel(label, row);
        chip->setObjectName(QStringLiteral("labelChip"));
        chip->setTextFormat(Qt::PlainText);
        chip->setFont(chipFont);
        chip->setFixedHeight(chipHeight);
        // The accent at 14% alpha is written as #AARRGGBB, the form a stylesheet needs to keep
        // transparency.
        chip->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: %2px; padding: 0 7px; }")
                                .arg(accent(this, 0.14).name(QColor::HexArgb))
                                .arg(chipHeight / 2));
        layout->addWidget(chip);
    }
    const QColor secondary = ShellTextStyle::secondaryColor(palette());
    const CaptureItem item = m_item;
    AppState* state = &m_model.state();
    for (const QString& label : metadata.suggestedLabels) {
        auto* suggestion = new QPushButton(QStringLiteral("+ ") + label, row);
        suggestion->setObjectName(QStringLiteral("suggestionChip"));
        suggestion->setFlat(true);
        suggestion->setFont(ShellTextStyle::font(ShellTextStyle::Role::Caption2));
        suggestion->setFixedHeight(chipHeight);
        suggestion->setCursor(Qt::PointingHandCursor);
        suggestion->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: %3px; "
                           "padding: 0 7px; }")
                .arg(primary(this, 0.05).name(QColor::HexArgb), secondary.name(QColor::HexArgb))
                .arg(chipHeight / 2));
        // Applying the label rebuilds the grid, and with it this card: the call must not touch the card.
        connect(suggestion, &QPushButton::clicked, state, [state, label, item] { state->addLabel(label, item); });
        layout->addWidget(suggestion);
    }
    layout->addStretch(1);
    scroll->setWidget(row);
    // One chip high, so only one line shows; chips that do not fit are cut off at the right, with
    // no scroll bar.
    scroll->setFixedHeight(chipHeight);
    return scroll;
}

void CaptureLibraryCard::hoverChanged()
{
    const bool hovered = isHovered();
    // Nothing to do when visibility already matches, so repeated signals do not restart the fade.
    if (hovered == m_actionBar->isVisible())
        return;
    // Hiding is immediate; only showing fades in.
    m_actionBar->setVisible(hovered);
    if (hovered) {
        // A new opacity effect for each show, owned by the bar; setting it replaces any effect
        // still on the bar.
        auto* fade = new QGraphicsOpacityEffect(m_actionBar);
        m_actionBar->setGraphicsEffect(fade);
        auto* animation = new QPropertyAnimation(fade, "opacity", m_actionBar);
        animation->setDuration(180);
        animation->setStartValue(0.0);
        animation->setEndValue(1.0);
        animation->setEasingCurve(QEasingCurve::OutCubic);
        // Removing the effect when the fade ends makes the bar draw normally afterwards; the
        // animation deletes itself once stopped.
        connect(animation, &QPropertyAnimation::finished, m_actionBar, [bar = m_actionBar] {
            bar->setGraphicsEffect(nullptr);
        });
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    }
    // Repaints for the hover fill and border.
    update();
}

void CaptureLibraryCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool hovered = isHovered();
    // A half-point inset puts the 1-point border on pixel centres, so it draws crisply.
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Hovered cards get an accent fill at 11% and an accent border at 35%; others get a faint fill
    // and border in the text colour.
    painter.setBrush(hovered ? accent(this, 0.11) : primary(this, 0.035));
    painter.setPen(QPen(hovered ? accent(this, 0.35) : primary(this, 0.06), 1));
    painter.drawRoundedRect(shape, 14, 14);
}

void CaptureLibraryCard::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    // The model decides hover; the card changes only when hoveredCaptureIDChanged comes back to
    // it.
    m_model.updateHover(m_item, true);
}

void CaptureLibraryCard::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_model.updateHover(m_item, false);
}

void CaptureLibraryCard::mousePressEvent(QMouseEvent* event)
{
    // Taking the press makes the release come here, where the click is decided.
    if (event->button() == Qt::LeftButton)
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

void CaptureLibraryCard::mouseReleaseEvent(QMouseEvent* event)
{
    // A click is a left release still inside the card, so dragging off the card before letting go
    // does nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_actions.onEdit) {
        m_actions.onEdit(m_item);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void CaptureLibraryCard::contextMenuEvent(QContextMenuEvent* event)
{
    // The event does not go on to the base class, so it stops here even when no callback is set.
    if (m_actions.onContextMenu)
        m_actions.onContextMenu(m_item, event->globalPos());
}

} // namespace glimplet
