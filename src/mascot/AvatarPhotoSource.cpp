/*
 * Keeps one process-wide photo lookup that starts as a null-image lookup; an empty source is
 * replaced by one, so readers always get a callable function.
 */
#include "mascot/AvatarPhotoSource.h"

namespace glimplet {

namespace {

AvatarPhotoSource& shared()
{
    static AvatarPhotoSource source = [](const QString&) { return QImage(); };
    return source;
}

} // namespace

void setSharedAvatarPhotoSource(AvatarPhotoSource source)
{
    if (!source)
        source = [](const QString&) { return QImage(); };
    shared() = std::move(source);
}

const AvatarPhotoSource& sharedAvatarPhotoSource()
{
    return shared();
}

} // namespace glimplet
