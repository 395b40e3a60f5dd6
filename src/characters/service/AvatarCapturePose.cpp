/*
 * Converts capture poses and setup methods to and from their raw strings. Each enum has a case
 * table and a name table, and both must follow the enum's case order, because toRaw indexes the
 * name table by the case's numeric value.
 */
#include "characters/service/AvatarCapturePose.h"

#include "characters/service/AvatarRawNames.h"

namespace glimplet {

namespace {

// Adding a pose means extending the enum, this table and kPoseNames together, in the same
// position.
constexpr AvatarCapturePose kPoses[]
    = { AvatarCapturePose::neutral, AvatarCapturePose::left, AvatarCapturePose::right,
          AvatarCapturePose::smile, AvatarCapturePose::surprised, AvatarCapturePose::concerned };
constexpr const char* kPoseNames[] = { "neutral", "left", "right", "smile", "surprised", "concerned" };

constexpr AvatarSetupMethod kSetupMethods[] = { AvatarSetupMethod::cloud, AvatarSetupMethod::local };
constexpr const char* kSetupMethodNames[] = { "cloud", "local" };

} // namespace

QString toRaw(AvatarCapturePose value)
{
    // A value past the end of the name table gives an empty string instead of reading out of
    // bounds.
    return rawNameOf(value, kPoseNames);
}
template <> std::span<const AvatarCapturePose> allCases<AvatarCapturePose>()
{
    // All cases, in declaration order.
    return kPoses;
}
template <> std::optional<AvatarCapturePose> fromRaw<AvatarCapturePose>(const QString& raw)
{
    return matchRaw(kPoses, raw);
}

QString toRaw(AvatarSetupMethod value)
{
    return rawNameOf(value, kSetupMethodNames);
}
template <> std::span<const AvatarSetupMethod> allCases<AvatarSetupMethod>()
{
    return kSetupMethods;
}
template <> std::optional<AvatarSetupMethod> fromRaw<AvatarSetupMethod>(const QString& raw)
{
    return matchRaw(kSetupMethods, raw);
}

} // namespace glimplet
