/*
 * Gives avatar photos by pose name from an AvatarProfileStore, either a given store or the shared
 * store installed as the shared source.
 */
#include "app/shell/AvatarPhotoSourceAdapter.h"

#include "characters/service/AvatarProfileStore.h"

namespace glimplet {

namespace {

QImage photoOf(AvatarProfileStore& store, const QString& pose)
{
    // A pose name fromRaw does not recognise yields a null image.
    const auto known = fromRaw<AvatarCapturePose>(pose);
    return known ? store.image(*known) : QImage();
}

} // namespace

AvatarPhotoSource AvatarPhotoSourceAdapter::forStore(AvatarProfileStore& store)
{
    // The store is captured by reference, so it must outlive the returned source.
    return [&store](const QString& pose) { return photoOf(store, pose); };
}

void AvatarPhotoSourceAdapter::installShared()
{
    setSharedAvatarPhotoSource(
        [](const QString& pose) { return photoOf(AvatarProfileStore::shared(), pose); });
}

} // namespace glimplet
