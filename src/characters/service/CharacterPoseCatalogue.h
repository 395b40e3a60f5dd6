#pragma once

#include <QStringList>

namespace glimplet {

// The poses of packs made before pose version 3, in pack order; a pose's service index is its position.
const QStringList& legacyPoseNames();

// The names of the two foundation looks that open a character made before pose contracts existed.
const QStringList& legacyFoundationLookNames();

} // namespace glimplet
