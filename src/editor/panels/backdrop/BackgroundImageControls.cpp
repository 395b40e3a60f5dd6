/*
 * Builds the image-backdrop rows once; after that, each refresh only shows, hides or relabels them
 * from the document. Clicks go to BackdropSources or to the document, and load results go to the
 * report callback the owner supplies. The current-picture row and the gradient button show only
 * while there is a picture. The Recent button shows only without one, and only while the
 * remembered file exists. The preview is redrawn only when the picture changes, tracked by
 * m_previewKey, and the Recent thumbnail is rebuilt only when the path changes, tracked by
 * m_recentPath.
 */
#include "editor/panels/backdrop/BackgroundImageControls.h"

#include "editor/model/EditorDocument.h"
#include "editor/panels/backdrop/BackdropSources.h"
#include "editor/panels/backdrop/WallpaperThumbnail.h"
#include "editor/panels/kit/InspectorFonts.h"
#include "platform/icons/Icons.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace glimplet {

namespace {

// The picture cropped to fill `frame`, in rounded corners.
QPixmap roundedCover(const QImage& image, QSize frame, double radius, qreal ratio)
{
    // The pixmap is allocated at frame × ratio device pixels with that ratio set, so it lays out
    // at the frame's size and stays sharp on dense screens. For example, 64 × 42 at ratio 2 gives
    // 128 × 84 pixels.
    QPixmap pixmap(frame * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(QPointF(), QSizeF(frame)), radius, radius);
    painter.setClipPath(clip);
    // The picture is scaled to cover the frame, centred, and clipped. For example, 200 × 100 into
    // 64 × 42 uses a factor of max(0.32, 0.42) = 0.42, giving 84 × 42 drawn at x = −10.
    const QSizeF scaled = QSizeF(image.size()).scaled(QSizeF(frame), Qt::KeepAspectRatioByExpanding);
    painter.drawImage(
        QRectF(QPointF((frame.width() - scaled.width()) / 2, (frame.height() - scaled.height()) / 2), scaled),
        image);
    return pixmap;
}

QPushButton* wideButton(const QString& symbol, const QString& title)
{
    auto* button = new QPushButton(Icons::icon(symbol), title);
    button->setObjectName(title);
    button->setAutoDefault(false);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

} // namespace

BackgroundImageControls::BackgroundImageControls(
    EditorDocument& document, const BackdropSources& sources, Report report, QWidget* parent)
    : BoundControl(parent)
    , m_document(document)
    , m_sources(sources)
{
    setObjectName(QStringLiteral("backgroundImageControls"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(11);

    m_current = new QWidget;
    m_current->setObjectName(QStringLiteral("currentBackgroundImage"));
    auto* current = new QHBoxLayout(m_current);
    current->setContentsMargins(0, 0, 0, 0);
    current->setSpacing(9);
    m_preview = new QLabel;
    m_preview->setFixedSize(64, 42);
    current->addWidget(m_preview);
    m_name = new QLabel;
    m_name->setFont(InspectorFonts::caption());
    current->addWidget(m_name, 1);
    m_remove = new QToolButton;
    m_remove->setIcon(Icons::icon(QStringLiteral("xmark.circle.fill")));
    m_remove->setObjectName(QStringLiteral("removeBackgroundImage"));
    m_remove->setToolTip(QStringLiteral("Remove background image"));
    m_remove->setAutoRaise(true);
    // Removing the picture makes the next refresh hide this row and look for a Recent file
    // instead.
    connect(m_remove, &QToolButton::clicked, this, [this] { m_document.clearBackgroundImage(); });
    current->addWidget(m_remove);
    column->addWidget(m_current);

    m_recent = new QPushButton;
    m_recent->setObjectName(QStringLiteral("recentBackgroundImage"));
    m_recent->setFlat(true);
    m_recent->setAutoDefault(false);
    m_recent->setFixedHeight(40);
    m_recent->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The layout sits on the button itself, so the thumbnail and labels draw inside it and a click
    // anywhere on them loads the picture.
    auto* recent = new QHBoxLayout(m_recent);
    recent->setContentsMargins(0, 2, 0, 2);
    recent->setSpacing(8);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* title = new QLabel(QStringLiteral("Recent"));
    title->setFont(InspectorFonts::caption());
    title->setForegroundRole(QPalette::PlaceholderText);
    texts->addWidget(title);
    m_recentName = new QLabel;
    m_recentName->setFont(InspectorFonts::caption());
    texts->addWidget(m_recentName);
    recent->addLayout(texts, 1);
    connect(m_recent, &QPushButton::clicked, this,
        [this, report] { report(m_sources.loadBackgroundImage(m_recentPath, BackgroundMode::image)); });
    column->addWidget(m_recent);

    m_choose = wideButton(QStringLiteral("photo"), QStringLiteral("Choose Image…"));
    connect(m_choose, &QPushButton::clicked, this,
        [this, report] { report(m_sources.chooseBackgroundImage(window())); });
    column->addWidget(m_choose);
    m_gradient = wideButton(QStringLiteral("sparkles"), QStringLiteral("Create gradient from image"));
    connect(m_gradient, &QPushButton::clicked, this, [this] { m_sources.sampleGradientFromImage(); });
    column->addWidget(m_gradient);
    // The first refresh fills the rows from the document before the widget is ever shown.
    refresh();
}

void BackgroundImageControls::refresh()
{
    const QImage image = m_document.backgroundImage();
    const bool hasImage = !image.isNull();
    m_current->setVisible(hasImage);
    m_gradient->setVisible(hasImage);
    if (hasImage) {
        // cacheKey changes with the image data, so refreshes caused by unrelated edits skip the
        // rescaling. The starting key of 0 makes the first picture draw.
        if (image.cacheKey() != m_previewKey) {
            m_previewKey = image.cacheKey();
            m_preview->setPixmap(roundedCover(image, m_preview->size(), 6, devicePixelRatioF()));
        }
        // When the document has no name for the picture, a generic label stands in.
        m_name->setText(m_document.backgroundImageName().value_or(QStringLiteral("Background image")));
    }
    // The remembered file is looked for again on every refresh: it may have been moved or deleted.
    const std::optional<QString> recent = hasImage ? std::nullopt : m_sources.recentBackgroundImage();
    m_recent->setVisible(recent.has_value());
    // With no recent file, m_recentPath and the thumbnail stay as they were, hidden along with the
    // button. Returning to the same path later skips rebuilding them.
    if (recent && *recent != m_recentPath) {
        m_recentPath = *recent;
        // m_recentThumbnail is a QPointer, so it reads as null if the thumbnail was already
        // destroyed, and deleting null does nothing. The new thumbnail goes in at index 0, ahead
        // of the labels.
        delete m_recentThumbnail;
        m_recentThumbnail = new WallpaperThumbnail(m_recentPath, QSize(54, 36), 5);
        static_cast<QHBoxLayout*>(m_recent->layout())->insertWidget(0, m_recentThumbnail);
        m_recentName->setText(QFileInfo(m_recentPath).fileName());
    }
}

} // namespace glimplet
