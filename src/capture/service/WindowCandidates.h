#pragma once

#include "platform/x11/ShareableContent.h"

#include <vector>

namespace glimplet {

class ScreenSource;

// The window numbers of the on-screen list, front to back, of the entries that have a number, a layer, an
// alpha and a sharing state, in layer 0, with an alpha above 0.05 and a sharing state other than none (0).
std::vector<quint32> onScreenWindowNumbers(const std::vector<OnScreenWindowEntry>& entries);
std::vector<quint32> onScreenWindowNumbers(ScreenSource& source);

// Orders `windows` by their place in `onScreenNumbers` (front-most first). A window missing from the list
// goes last; windows of equal place keep their order.
void sortWindowsFrontToBack(
    std::vector<ShareableWindow>& windows, const std::vector<quint32>& onScreenNumbers);

// The windows the window picker offers, front-most first: on screen in layer 0 and in the on-screen list,
// with a title that is not blank, owned by a program that names itself, no panel, dock, menu or other part
// of the desktop, at least 80 × 60 points, and not one of our own (`ownProcessID`).
std::vector<ShareableWindow> windowCandidates(
    const ShareableContent& content, const std::vector<quint32>& onScreenNumbers, qint64 ownProcessID);

} // namespace glimplet
