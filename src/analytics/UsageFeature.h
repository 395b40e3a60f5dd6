/*
 * Lists the features whose use is counted and pairs each with the event name sent for it;
 * makeEventPayload uses that text unchanged as the event's name, with no further properties.
 */
#pragma once

#include "platform/json/RawEnum.h"

namespace glimplet {

// A feature that was used or a screen that was opened. The raw value is the event name sent for it.
enum class UsageFeature {
    appOpened,
    // Recorded by setEnabled(true), so it becomes the first event queued after a user opts in.
    analyticsEnabled,
    editorOpened,
    arrow,
    shape,
    text,
    stickers,
    crop,
    adjustments,
    loupe,
    blur,
    recipes,
    ocr,
    redacted,
    scan,
    confirmed,
    copy,
    download,
    save,
    saveStack
};

template <> struct RawValues<UsageFeature> {
    // Each string here is the name the service receives, so renaming one sends that feature's
    // events under the new name and splits its counts between the old name and the new one.
    static constexpr RawCase<UsageFeature> table[] = {
        { UsageFeature::appOpened, "App Opened" },
        { UsageFeature::analyticsEnabled, "Usage Analytics Enabled" },
        { UsageFeature::editorOpened, "Editor Opened" },
        { UsageFeature::arrow, "Arrow Used" },
        { UsageFeature::shape, "Shape Added" },
        { UsageFeature::text, "Text Added" },
        { UsageFeature::stickers, "Stickers Opened" },
        { UsageFeature::crop, "Crop Used" },
        { UsageFeature::adjustments, "Adjustments Used" },
        { UsageFeature::loupe, "Loupe Used" },
        { UsageFeature::blur, "Blur Used" },
        { UsageFeature::recipes, "Recipes Opened" },
        { UsageFeature::ocr, "Text Recognition Opened" },
        { UsageFeature::redacted, "Redacted View Opened" },
        { UsageFeature::scan, "Redaction Scan Completed" },
        { UsageFeature::confirmed, "Redactions Confirmed" },
        { UsageFeature::copy, "Screenshot Copied" },
        { UsageFeature::download, "Screenshot Downloaded" },
        { UsageFeature::save, "Screenshot Saved" },
        { UsageFeature::saveStack, "Screenshot Stack Saved" },
    };
};

} // namespace glimplet
