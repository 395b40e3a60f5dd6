#pragma once

#include "platform/json/RawEnum.h"

#include <QString>

namespace glimplet {

// A feature that was used or a screen that was opened. The raw value is the event name sent for it.
enum class UsageFeature {
    appOpened,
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

inline QString toRaw(UsageFeature value)
{
    switch (value) {
    case UsageFeature::appOpened:
        return QStringLiteral("App Opened");
    case UsageFeature::analyticsEnabled:
        return QStringLiteral("Usage Analytics Enabled");
    case UsageFeature::editorOpened:
        return QStringLiteral("Editor Opened");
    case UsageFeature::arrow:
        return QStringLiteral("Arrow Used");
    case UsageFeature::shape:
        return QStringLiteral("Shape Added");
    case UsageFeature::text:
        return QStringLiteral("Text Added");
    case UsageFeature::stickers:
        return QStringLiteral("Stickers Opened");
    case UsageFeature::crop:
        return QStringLiteral("Crop Used");
    case UsageFeature::adjustments:
        return QStringLiteral("Adjustments Used");
    case UsageFeature::loupe:
        return QStringLiteral("Loupe Used");
    case UsageFeature::blur:
        return QStringLiteral("Blur Used");
    case UsageFeature::recipes:
        return QStringLiteral("Recipes Opened");
    case UsageFeature::ocr:
        return QStringLiteral("Text Recognition Opened");
    case UsageFeature::redacted:
        return QStringLiteral("Redacted View Opened");
    case UsageFeature::scan:
        return QStringLiteral("Redaction Scan Completed");
    case UsageFeature::confirmed:
        return QStringLiteral("Redactions Confirmed");
    case UsageFeature::copy:
        return QStringLiteral("Screenshot Copied");
    case UsageFeature::download:
        return QStringLiteral("Screenshot Downloaded");
    case UsageFeature::save:
        return QStringLiteral("Screenshot Saved");
    case UsageFeature::saveStack:
        return QStringLiteral("Screenshot Stack Saved");
    }
    return {};
}

template <> inline std::span<const UsageFeature> allCases<UsageFeature>()
{
    static constexpr UsageFeature cases[] = { UsageFeature::appOpened, UsageFeature::analyticsEnabled,
        UsageFeature::editorOpened, UsageFeature::arrow, UsageFeature::shape, UsageFeature::text,
        UsageFeature::stickers, UsageFeature::crop, UsageFeature::adjustments, UsageFeature::loupe,
        UsageFeature::blur, UsageFeature::recipes, UsageFeature::ocr, UsageFeature::redacted,
        UsageFeature::scan, UsageFeature::confirmed, UsageFeature::copy, UsageFeature::download,
        UsageFeature::save, UsageFeature::saveStack };
    return cases;
}

template <> inline std::optional<UsageFeature> fromRaw<UsageFeature>(const QString& raw)
{
    static constexpr UsageFeature cases[] = { UsageFeature::appOpened, UsageFeature::analyticsEnabled,
        UsageFeature::editorOpened, UsageFeature::arrow, UsageFeature::shape, UsageFeature::text,
        UsageFeature::stickers, UsageFeature::crop, UsageFeature::adjustments, UsageFeature::loupe,
        UsageFeature::blur, UsageFeature::recipes, UsageFeature::ocr, UsageFeature::redacted,
        UsageFeature::scan, UsageFeature::confirmed, UsageFeature::copy, UsageFeature::download,
        UsageFeature::save, UsageFeature::saveStack };
    return matchRaw(cases, raw);
}

} // namespace glimplet
