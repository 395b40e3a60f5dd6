/*
 * Handles the captures-folder side of the capture engine: finding the folder, creating it
 * owner-only, listing its image files newest first, and writing a demonstration capture into it.
 * The demonstration card is laid out bottom-left-origin through BottomLeftCanvas at the primary
 * screen's scale, encoded as PNG and written through FileOps::writeAtomically. The constructor
 * sizes the encoder thread pool, and the destructor cancels any capture still pending.
 */
#include "capture/service/CaptureService.h"

#include "capture/encoding/CaptureFile.h"
#include "capture/service/DemoButton.h"
#include "platform/images/ImageEncoder.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>
#include <QThreadPool>
#include <algorithm>

namespace glimplet {

namespace {

    // Read, write and search for the owner only.
    constexpr mode_t kCapturesFolderMode = 0700;

    qreal primaryBackingScale()
    {
        // primaryScreen needs a QGuiApplication, so a bare core application, or none, falls back
        // to scale 1. A ratio below 1 is raised to 1.
        const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
            ? QGuiApplication::primaryScreen()
            : nullptr;
        return screen ? std::max<qreal>(1, screen->devicePixelRatio()) : 1;
    }

    QFont systemFont(int pixelSize, QFont::Weight weight)
    {
        QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        font.setPixelSize(pixelSize);
        font.setWeight(weight);
        return font;
    }

    // The card is laid out with the origin at the bottom left, y up; these turn its numbers into the
    // painter's top-left space.
    class BottomLeftCanvas {
    public:
        BottomLeftCanvas(QPainter& painter, qreal height) : m_painter(painter), m_height(height) { }

        QRectF rect(qreal x, qreal y, qreal width, qreal height) const
        {
            // Flips y: on an 800-high card, rect(120, 642, 1040, 64) has its top at 800 − 642 − 64
            // = 94.
            return QRectF(x, m_height - y - height, width, height);
        }

        void fillRect(qreal x, qreal y, qreal width, qreal height, const QColor& colour)
        {
            m_painter.fillRect(rect(x, y, width, height), colour);
        }

        void fillRoundedRect(qreal x, qreal y, qreal width, qreal height, qreal radius, const QColor& colour)
        {
            QPainterPath path;
            path.addRoundedRect(rect(x, y, width, height), radius, radius);
            m_painter.fillPath(path, colour);
        }

        // Text whose line box has its lower-left corner at (x, y).
        void drawText(qreal x, qreal y, const QString& text, const QFont& font, const QColor& colour)
        {
            m_painter.setFont(font);
            m_painter.setPen(colour);
            // drawText places the baseline, so lifting it by the descent puts the bottom of the
            // line box at y.
            m_painter.drawText(QPointF(x, m_height - y - QFontMetricsF(font).descent()), text);
        }

    private:
        QPainter& m_painter;
        qreal m_height;
    };

    QColor grey(float white) { return QColor::fromRgbF(white, white, white); }

    QImage drawDemoCard(qreal scale)
    {
        constexpr int width = 1280;
        constexpr int height = 800;
        // The pixel size follows the scale, while the device pixel ratio keeps every number below
        // in points: at scale 2 the image is 2560×1600.
        QImage image(qRound(width * scale), qRound(height * scale), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        image.fill(QColor::fromRgbF(0.95f, 0.96f, 0.98f));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        BottomLeftCanvas card(painter, height);
        card.fillRoundedRect(120, 94, 1040, 612, 28, Qt::white);
        card.fillRoundedRect(120, 642, 1040, 64, 28, grey(0.16f));
        // The square-cornered lower half of the title bar covers the bar's bottom rounded corners,
        // leaving only the top ones round.
        card.fillRect(120, 642, 1040, 32, grey(0.16f));
        card.drawText(176, 662, QStringLiteral("Checkout settings"), systemFont(18, QFont::DemiBold), Qt::white);
        card.fillRect(120, 94, 240, 548, QColor::fromRgbF(0.92f, 0.93f, 0.95f));
        card.drawText(420, 552, QStringLiteral("Publishing"), systemFont(34, QFont::Bold), grey(0.13f));
        card.drawText(420, 510, QStringLiteral("Choose what happens after a successful checkout."),
            systemFont(18, QFont::Normal), grey(0.45f));
        drawDemoButton(painter, QStringLiteral("Save changes"), card.rect(430, 310, 225, 76));
        drawDemoButton(painter, QStringLiteral("Save changes"), card.rect(790, 190, 225, 76));
        painter.end();
        return image;
    }

} // namespace

QString message(const DemoCaptureError& error)
{
    // One overload per alternative of the variant, each giving that cause's own message.
    struct Describe {
        QString operator()(const FileError& cause) const { return cause.message; }
        QString operator()(const CaptureError& cause) const { return cause.message(); }
    };
    return std::visit(Describe {}, error);
}

CaptureService::CaptureService(AppSettings& settings, CaptureEnvironment environment,
    CaptureOverlayFactory& overlays, std::optional<QString> libraryDirectory, QObject* parent)
    : QObject(parent)
    , m_environment(environment)
    , m_overlays(overlays)
    , m_settings(settings)
    , m_libraryDirectory(std::move(libraryDirectory))
    , m_birthTime([](const QFileInfo& info) { return info.birthTime(); })
    , m_encoders(std::make_unique<QThreadPool>())
{
    // The calling thread encodes one band itself.
    m_encoders->setMaxThreadCount(std::max(QThread::idealThreadCount() - 1, 1));
}

CaptureService::~CaptureService()
{
    // Overlays, countdowns and sessions still on screen go with the service; nobody hears of them.
    cancelPendingCapture();
}

QString CaptureService::capturesDirectory() const
{
    if (m_libraryDirectory)
        return *m_libraryDirectory;
    QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Without a writable data location, the path is built under ~/.local/share by hand.
    if (dataHome.isEmpty())
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(dataHome + QStringLiteral("/Glimplet/Captures"));
}

FileResult<QString> CaptureService::makeCapturesDirectory() const
{
    const QString folder = capturesDirectory();
    if (auto made = FileOps::makeFolder(folder, kCapturesFolderMode); !made)
        return std::unexpected(made.error());
    return folder;
}

const QStringList& CaptureService::libraryExtensions()
{
    static const QStringList extensions { QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
        QStringLiteral("heic"), QStringLiteral("tiff"), QStringLiteral("webp"), QStringLiteral("gif") };
    return extensions;
}

QList<CaptureItem> CaptureService::recentCaptures(qsizetype limit) const
{
    // A limit of zero or less returns nothing without reading the folder.
    if (limit <= 0)
        return {};
    // Name order stands for the folder's listing order, so equal dates come out the same way every time.
    const QFileInfoList entries
        = QDir(capturesDirectory()).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    QList<CaptureItem> items;
    for (const QFileInfo& entry : entries) {
        // Suffixes are lower-cased first, so "PNG" or "Jpeg" still count.
        if (entry.isHidden() || !libraryExtensions().contains(entry.suffix().toLower()))
            continue;
        QDateTime created = m_birthTime(entry);
        // A file system without birth times gives an invalid date. The modification time stands
        // in, then the distant past, so every item has a date to sort by.
        if (!created.isValid())
            created = entry.lastModified();
        if (!created.isValid())
            created = CaptureItem::distantPast();
        // Each call makes a fresh UUID, so the same file gets a different id every time the folder
        // is read.
        items.append({ QUuid::createUuid(), QUrl::fromLocalFile(entry.absoluteFilePath()), created });
    }
    sortCapturesNewestFirst(items);
    // Truncating after the sort keeps the newest `limit` files.
    if (items.size() > limit)
        items.resize(limit);
    return items;
}

std::expected<QUrl, DemoCaptureError> CaptureService::makeDemoCapture() const
{
    const auto folder = makeCapturesDirectory();
    if (!folder)
        return std::unexpected(folder.error());
    const QString destination = *folder + QStringLiteral("/Glimplet Demo.png");
    const qreal scale = primaryBackingScale();
    // The card is drawn and encoded at the same scale. A failed encoding becomes an image-encoding
    // error, while folder and write failures pass on their FileError.
    const std::optional<QByteArray> png = ImageEncoder::png(drawDemoCard(scale), scale);
    if (!png)
        return std::unexpected(CaptureError::imageEncodingFailed());
    if (auto written = FileOps::writeAtomically(destination, *png); !written)
        return std::unexpected(written.error());
    return QUrl::fromLocalFile(destination);
}

} // namespace glimplet
