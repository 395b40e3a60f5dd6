/*
 * Serves the saved avatar profile and its pose photos. The profile is read once in the
 * constructor; each pose photo is loaded from the profile folder on first request and cached.
 * Every failure along the way leaves an empty result rather than an error.
 */
#include "characters/service/AvatarProfileStore.h"

#include "characters/service/CharacterPackLibrary.h"
#include "platform/images/ImageLoader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace glimplet {

AvatarProfileStore& AvatarProfileStore::shared()
{
    // Never destroyed: the figures that draw from it may outlive any orderly teardown.
    static AvatarProfileStore* const store = new AvatarProfileStore();
    return *store;
}

QString AvatarProfileStore::defaultProfileDirectory()
{
    // The folder lies under the platform's generic data location, for example under the user's
    // local share folder on Linux.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Glimplet/AvatarProfiles/Current");
}

AvatarProfileStore::AvatarProfileStore(std::optional<QString> folder, QObject* parent)
    : QObject(parent)
    , m_profileDirectory(folder ? std::move(*folder) : defaultProfileDirectory())
{
    // Loading runs in the constructor, so profile() is final as soon as the store exists.
    loadProfile();
}

void AvatarProfileStore::loadProfile()
{
    const QString path
        = QDir(m_profileDirectory).filePath(QString::fromLatin1(AvatarIdentityProfile::kFileName));
    // A missing file, a file that cannot be opened or a profile that does not decode each leave
    // m_profile empty without any message.
    if (!QFileInfo(path).isFile())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    auto profile = AvatarIdentityProfile::decode(file.readAll());
    if (!profile)
        return;
    m_profile = std::move(*profile);
    Q_EMIT profileChanged();
}

QImage AvatarProfileStore::image(AvatarCapturePose pose)
{
    // The cache is checked first, so a photo that was already served is returned without
    // consulting the profile again.
    if (const auto cached = m_imageCache.find(pose); cached != m_imageCache.end())
        return cached->second;
    if (!m_profile)
        return {};
    const auto name = m_profile->frameFiles.constFind(toRaw(pose));
    // The profile names files inside its own folder; a name that would reach elsewhere is not followed.
    if (name == m_profile->frameFiles.constEnd() || !CharacterPackLibrary::isValidFileName(*name))
        return {};
    auto loaded = ImageLoader::load(QDir(m_profileDirectory).filePath(*name));
    // A failed or null load is not cached, so the next request tries the file again.
    if (!loaded || loaded->isNull())
        return {};
    m_imageCache.emplace(pose, *loaded);
    return *loaded;
}

} // namespace glimplet
