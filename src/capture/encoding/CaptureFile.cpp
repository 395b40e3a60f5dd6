/*
 * Builds capture file names from the local time and writes encoded captures to disk. writePNG
 * encodes through CapturePNGEncoder, either on the given thread pool or on threads of its own, and
 * hands the bytes to writeCaptureFile. writeCaptureFile writes them to a hidden staging file
 * beside the destination, widens its permissions and moves it to the first free name. Every
 * failure along the way becomes a CaptureError, and the file-system failures carry the underlying
 * message.
 */
#include "capture/encoding/CaptureFile.h"

#include "capture/encoding/CapturePNGEncoder.h"
#include "capture/encoding/StagingFile.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>

namespace glimplet {

QString captureFileName(const QDateTime& now)
{
    return QStringLiteral("Screenshot ")
        + QLocale::system().toString(now.toLocalTime(), u"yyyy-MM-dd HH.mm.ss") + QStringLiteral(".png");
}

QString repeatedCaptureFileName(const QDateTime& now, const QUuid& id)
{
    QString name = captureFileName(now);
    // Drops the ".png" that captureFileName always ends with, so the suffix goes before the
    // extension: "Screenshot … 12.00.05.png" becomes "Screenshot … 12.00.05-1A2B3C4D.png".
    name.chop(4); // ".png"
    return name + QLatin1Char('-') + id.toString(QUuid::WithoutBraces).left(8).toUpper()
        + QStringLiteral(".png");
}

std::expected<QString, CaptureError> writePNG(
    const QImage& image, const QString& destination, qreal scale, QThreadPool* encoders)
{
    const auto bytes = encoders ? CapturePNGEncoder::encode(image, scale, *encoders)
                                : CapturePNGEncoder::encode(image, scale);
    if (!bytes)
        return std::unexpected(CaptureError::imageEncodingFailed());
    return writeCaptureFile(*bytes, destination);
}

std::expected<QString, CaptureError> writeCaptureFile(const QByteArray& bytes, const QString& destination)
{
    // Staged under a hidden name of its own beside the destination, so two captures of the same second never
    // meet before they are moved to their free names.
    const QFileInfo target(destination);
    // For a destination "/d/Shot.png" the staging path is "/d/.Shot.png.<12 hex digits>.partial",
    // in the same folder as the destination.
    const QString staging = target.absolutePath() + QStringLiteral("/.") + target.fileName()
        + QLatin1Char('.') + QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".partial");
    auto file = StagingFile::create(staging);
    if (!file)
        return std::unexpected(CaptureError::failed(file.error().message));
    // Any write error returns at once, before the permissions are changed or the file is moved.
    if (auto written = file->write(bytes.constData(), size_t(bytes.size())); !written)
        return std::unexpected(CaptureError::failed(written.error().message));
    // Captures are ordinary documents, readable by others once they leave the private captures folder.
    QFile::setPermissions(staging,
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // The returned path is the name actually taken, which differs from destination when that name
    // is already in use.
    auto moved = file->moveToFreeName(destination);
    if (!moved)
        return std::unexpected(CaptureError::failed(moved.error().message));
    return *moved;
}

void sortCapturesNewestFirst(QList<CaptureItem>& items)
{
    std::stable_sort(items.begin(), items.end(),
        [](const CaptureItem& a, const CaptureItem& b) { return a.createdAt > b.createdAt; });
}

} // namespace glimplet
