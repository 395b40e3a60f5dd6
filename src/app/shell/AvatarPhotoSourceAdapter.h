#pragma once

#include "mascot/AvatarPhotoSource.h"

namespace glimplet {

class AvatarProfileStore;

// Lets the mascot's "custom" head draw the saved avatar's photos without the mascot knowing the store.
class AvatarPhotoSourceAdapter {
public:
    // Looks poses up in `store` by their raw names; a name that is no pose gives a null image.
    static AvatarPhotoSource forStore(AvatarProfileStore& store);

    // Points every mascot figure at the shared store. The store reads the profile the first time a figure
    // asks, not at install.
    static void installShared();
};

} // namespace glimplet
