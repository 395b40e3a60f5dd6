#pragma once

#include "platform/json/RawEnum.h"

#include <QString>

namespace glimplet {

// How far a capture got.
enum class UsageCaptureResult { started, completed, cancelled, failed };

inline QString toRaw(UsageCaptureResult value)
{
    switch (value) {
    case UsageCaptureResult::started:
        return QStringLiteral("started");
    case UsageCaptureResult::completed:
        return QStringLiteral("completed");
    case UsageCaptureResult::cancelled:
        return QStringLiteral("cancelled");
    case UsageCaptureResult::failed:
        return QStringLiteral("failed");
    }
    return {};
}

template <> inline std::span<const UsageCaptureResult> allCases<UsageCaptureResult>()
{
    static constexpr UsageCaptureResult cases[] = { UsageCaptureResult::started,
        UsageCaptureResult::completed, UsageCaptureResult::cancelled, UsageCaptureResult::failed };
    return cases;
}

template <> inline std::optional<UsageCaptureResult> fromRaw<UsageCaptureResult>(const QString& raw)
{
    static constexpr UsageCaptureResult cases[] = { UsageCaptureResult::started,
        UsageCaptureResult::completed, UsageCaptureResult::cancelled, UsageCaptureResult::failed };
    return matchRaw(cases, raw);
}

} // namespace glimplet
