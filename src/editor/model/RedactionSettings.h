#pragma once

#include "editor/model/RedactionRegion.h"
#include "editor/model/ScreenshotRedactionMask.h"

#include <QList>

namespace glimplet {

// The redaction state of one screenshot: its regions, the switches that choose which kinds black out, and
// the scan and review flags.
struct RedactionSettings {
    bool showingRedacted = false;
    bool faces = true;
    bool personal = true;
    bool numbers = true;
    bool everything = false; // whole text lines and every face instead of the finer text covers
    bool scanned = false;
    bool reviewed = false;
    QList<RedactionRegion> regions; // in the order they were added

    friend bool operator==(const RedactionSettings&, const RedactionSettings&) = default;

    // Whether the switches turn on covers of `category` (a region's own `enabled` aside).
    bool switchesOn(RedactionCategory category) const;
    // The covers that the switches turn on, in region order.
    ScreenshotRedactionMask makeMask() const;

    QJsonObject toJson() const;
    static JsonResult<RedactionSettings> fromJson(const QJsonObject& object, const QString& path = {});
};

} // namespace glimplet
