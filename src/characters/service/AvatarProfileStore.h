#pragma once

#include "characters/service/AvatarCapturePose.h"
#include "characters/service/AvatarIdentityProfile.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <map>
#include <optional>

namespace glimplet {

// Serves the photos of the saved avatar profile. The profile folder is only ever read: the profile once,
// when the store is made, and each pose's photo on first request. Main thread only.
class AvatarProfileStore : public QObject {
    Q_OBJECT
public:
    // The process's store, made on first use over the default folder and kept until the process ends.
    static AvatarProfileStore& shared();

    // "<data home>/Glimplet/AvatarProfiles/Current".
    static QString defaultProfileDirectory();

    // Reads the profile from `folder`, or from the default folder. Never fails: without a readable profile
    // the store simply has none.
    explicit AvatarProfileStore(std::optional<QString> folder = std::nullopt, QObject* parent = nullptr);

    const std::optional<AvatarIdentityProfile>& profile() const { return m_profile; }
    const QString& profileDirectory() const { return m_profileDirectory; }

    // The photo of `pose`, or a null image when the profile has none or it cannot be read. A photo that
    // fails to load is tried again on the next request; one that loaded is kept for good.
    QImage image(AvatarCapturePose pose);

Q_SIGNALS:
    void profileChanged();

private:
    void loadProfile();

    QString m_profileDirectory;
    std::optional<AvatarIdentityProfile> m_profile;
    std::map<AvatarCapturePose, QImage> m_imageCache;
};

} // namespace glimplet
