/*
 * Turns the on-screen window list into front-to-back window numbers, then filters the shareable
 * windows into the picker's candidates. Sorting and filtering share one map from window number to
 * its index in that list. Being in the map decides whether a window counts as visible, and the
 * index gives its front-to-back place. windowCandidates filters first and then sorts what is left.
 */
#include "capture/service/WindowCandidates.h"

#include "platform/x11/ScreenSource.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace glimplet {

namespace {

constexpr qreal minimumWidth = 80;
constexpr qreal minimumHeight = 60;

// Keeps the first index of a repeated number, because emplace leaves an existing key alone, so a
// duplicate keeps its front-most place.
std::unordered_map<quint32, size_t> positions(const std::vector<quint32>& onScreenNumbers)
{
    std::unordered_map<quint32, size_t> result;
    for (size_t i = 0; i < onScreenNumbers.size(); ++i)
        result.emplace(onScreenNumbers[i], i);
    return result;
}

} // namespace

std::vector<quint32> onScreenWindowNumbers(const std::vector<OnScreenWindowEntry>& entries)
{
    std::vector<quint32> numbers;
    for (const auto& entry : entries) {
        if (!entry.number || !entry.layer || !entry.alpha || !entry.sharingState)
            continue;
        // Only layer 0 counts, and an alpha of exactly 0.05 is dropped.
        if (*entry.layer == 0 && *entry.alpha > 0.05 && *entry.sharingState != 0)
            numbers.push_back(*entry.number);
    }
    return numbers;
}

std::vector<quint32> onScreenWindowNumbers(ScreenSource& source)
{
    return onScreenWindowNumbers(source.onScreenWindowList());
}

void sortWindowsFrontToBack(
    std::vector<ShareableWindow>& windows, const std::vector<quint32>& onScreenNumbers)
{
    const auto place = positions(onScreenNumbers);
    const auto positionOf = [&](const ShareableWindow& w) {
        const auto found = place.find(w.windowID);
        // A window absent from the list gets the largest size_t, so it sorts after every listed
        // one.
        return found == place.end() ? std::numeric_limits<size_t>::max() : found->second;
    };
    std::stable_sort(windows.begin(), windows.end(),
        [&](const ShareableWindow& a, const ShareableWindow& b) { return positionOf(a) < positionOf(b); });
}

std::vector<ShareableWindow> windowCandidates(
    const ShareableContent& content, const std::vector<quint32>& onScreenNumbers, qint64 ownProcessID)
{
    const auto place = positions(onScreenNumbers);
    std::vector<ShareableWindow> result;
    for (const ShareableWindow& w : content.windows) {
        if (!w.isOnScreen || w.windowLayer != 0)
            continue;
        // Also drops what is nearly transparent.
        if (!place.contains(w.windowID))
            continue;
        if (!w.title || w.title->trimmed().isEmpty())
            continue;
        if (!w.owningApplication || w.owningApplication->bundleIdentifier.isEmpty())
            continue;
        // The desktop's own furniture (panels, docks, menus, notifications) is never offered.
        if (isSystemWindowKind(w.kind))
            continue;
        // The limits are in frame units: an 80 × 60 window passes, while one 79.9 wide does not.
        if (w.frame.width() < minimumWidth || w.frame.height() < minimumHeight)
            continue;
        if (w.owningApplication->processID == ownProcessID)
            continue;
        result.push_back(w);
    }
    // Every survivor passed the membership check above, so none falls back to the largest place.
    sortWindowsFrontToBack(result, onScreenNumbers);
    return result;
}

} // namespace glimplet
