#include "editor/model/EditorProjectStore.h"

#include "platform/files/FileOps.h"
#include "platform/json/Json.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace glimplet {

namespace {

struct CaptureName {
    QString folder;
    QString base; // the file name without its last extension
};

CaptureName splitCapturePath(const QString& capturePath)
{
    const QFileInfo info(capturePath);
    QString name = info.fileName();
    // Only the last extension goes, and a leading dot alone is no extension.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        name.truncate(dot);
    return { info.absolutePath(), name };
}

EditorProjectError failure(EditorProjectError::Kind kind, const QString& path, const QString& detail)
{
    return EditorProjectError { kind, path, detail };
}

// Something already named `path`, a dangling link included, counts as taken.
bool entryExists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

std::optional<QByteArray> readWholeFile(const QString& path, QString* why = nullptr)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (why)
            *why = file.errorString();
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (why)
            *why = file.errorString();
        return std::nullopt;
    }
    return bytes;
}

} // namespace

QString EditorProjectStore::projectURL(const QString& capturePath) const
{
    const CaptureName capture = splitCapturePath(capturePath);
    return capture.folder + QStringLiteral("/.") + capture.base + QStringLiteral(".glimplet.json");
}

std::optional<QString> EditorProjectStore::assetURL(
    const QString& assetName, const QString& capturePath) const
{
    const QString last = assetName.mid(assetName.lastIndexOf(QLatin1Char('/')) + 1);
    if (last.isEmpty() || last == QLatin1String(".") || last == QLatin1String("..")
        || last.contains(QChar(0)))
        return std::nullopt;
    const CaptureName capture = splitCapturePath(capturePath);
    return capture.folder + QStringLiteral("/.") + capture.base + QLatin1Char('.') + last;
}

QString EditorProjectStore::damagedProjectURL(const QString& capturePath) const
{
    return projectURL(capturePath) + QStringLiteral(".damaged");
}

QString EditorProjectStore::makeAssetName()
{
    return Json::uuidText(QUuid::createUuid()) + QStringLiteral(".image");
}

EditorProjectResult<std::optional<EditorProjectSnapshot>> EditorProjectStore::load(
    const QString& capturePath) const
{
    const QString projectPath = projectURL(capturePath);
    if (!QFileInfo::exists(projectPath))
        return std::optional<EditorProjectSnapshot> {};

    QString why;
    const std::optional<QByteArray> bytes = readWholeFile(projectPath, &why);
    if (!bytes)
        return std::unexpected(failure(EditorProjectError::Kind::read, projectPath, why));

    auto object = Json::parseObject(*bytes);
    if (!object)
        return std::unexpected(failure(EditorProjectError::Kind::decode, projectPath, object.error().text()));
    auto snapshot = EditorProjectSnapshot::fromJson(*object);
    if (!snapshot)
        return std::unexpected(
            failure(EditorProjectError::Kind::decode, projectPath, snapshot.error().text()));

    // Bytes carried inside the file win; otherwise the sidecar supplies them if it can be read at all.
    if (!snapshot->backgroundImageData && snapshot->backgroundImageAssetName) {
        if (auto sidecar = assetURL(*snapshot->backgroundImageAssetName, capturePath))
            snapshot->backgroundImageData = readWholeFile(*sidecar);
    }
    return std::optional<EditorProjectSnapshot> { std::move(*snapshot) };
}

EditorProjectResult<void> EditorProjectStore::save(
    const EditorProjectSnapshot& snapshot, const QString& capturePath) const
{
    const QString projectPath = projectURL(capturePath);
    const QString folder = QFileInfo(projectPath).absolutePath();
    // Captures are private, so a folder that has to be made again is made for the owner only.
    if (auto made = FileOps::makeFolder(folder, 0700); !made)
        return std::unexpected(failure(EditorProjectError::Kind::createFolder, folder, made.error().message));

    EditorProjectSnapshot stored = snapshot;
    std::optional<QByteArray> image;
    std::optional<QString> sidecarPath;
    if (stored.backgroundImageData) {
        QString assetName = stored.backgroundImageAssetName.value_or(QString());
        sidecarPath = assetURL(assetName, capturePath);
        if (!sidecarPath) {
            // No usable name (none, or one that names no file): give the image a name of its own rather
            // than lose it.
            assetName = makeAssetName();
            sidecarPath = assetURL(assetName, capturePath);
        }
        image = std::move(stored.backgroundImageData);
        stored.backgroundImageData.reset();
        stored.backgroundImageAssetName = assetName;
    }

    // Encoded before anything is written, so a snapshot that cannot be stored leaves every file as it was.
    auto encoded = Json::encodePretty(stored.toJson());
    if (!encoded)
        return std::unexpected(
            failure(EditorProjectError::Kind::encode, projectPath, encoded.error().text()));

    // A sidecar is written once per asset name; whatever is already there stays untouched.
    if (image && !entryExists(*sidecarPath)) {
        if (auto written = FileOps::writeAtomically(*sidecarPath, *image); !written)
            return std::unexpected(
                failure(EditorProjectError::Kind::writeSidecar, *sidecarPath, written.error().message));
    }

    if (auto written = FileOps::writeAtomically(projectPath, *encoded); !written)
        return std::unexpected(
            failure(EditorProjectError::Kind::writeProject, projectPath, written.error().message));
    return {};
}

EditorProjectResult<QString> EditorProjectStore::keepDamagedProjectAside(const QString& capturePath) const
{
    const QString projectPath = projectURL(capturePath);
    auto aside = FileOps::keepAside(projectPath);
    if (!aside)
        return std::unexpected(
            failure(EditorProjectError::Kind::keepAside, projectPath, aside.error().message));
    return *aside;
}

} // namespace glimplet
