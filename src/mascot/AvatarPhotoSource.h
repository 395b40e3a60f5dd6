#pragma once

#include <QImage>
#include <QString>
#include <functional>

namespace glimplet {

// Read access to the saved avatar profile's photos, which give the "custom" character its face: the photo
// for a pose ("neutral", "left", "right", "smile", "surprised", "concerned"), or a null image when there is
// none. The figure only reads through it; the application installs the avatar store's lookup with
// `setSharedAvatarPhotoSource` at start, and until then every figure sees no photos.
using AvatarPhotoSource = std::function<QImage(const QString& pose)>;

void setSharedAvatarPhotoSource(AvatarPhotoSource source);
const AvatarPhotoSource& sharedAvatarPhotoSource();

} // namespace glimplet
