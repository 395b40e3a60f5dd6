#include "app/shell/RelativeTimeFormatter.h"

#include <array>
#include <cstdint>

namespace glimplet::RelativeTimeFormatter {

namespace {

struct Unit {
    std::int64_t seconds;
    const char* singular;
    const char* plural;
};

constexpr std::int64_t kMinute = 60;
constexpr std::int64_t kHour = 60 * kMinute;
constexpr std::int64_t kDay = 24 * kHour;

// Calendar months and years differ in length; average lengths keep "mo." and "yr." within a day of the
// calendar's answer, which is all an age label needs.
constexpr std::array<Unit, 7> kUnits { {
    { 365 * kDay + kDay / 4, "yr.", "yr." },
    { 30 * kDay + 10 * kHour + 30 * kMinute, "mo.", "mo." },
    { 7 * kDay, "wk.", "wk." },
    { kDay, "day", "days" },
    { kHour, "hr.", "hr." },
    { kMinute, "min.", "min." },
    { 1, "sec.", "sec." },
} };

} // namespace

QString shortString(const QDateTime& date, const QDateTime& now)
{
    const std::int64_t difference = now.toMSecsSinceEpoch() / 1000 - date.toMSecsSinceEpoch() / 1000;
    const bool future = difference < 0;
    const std::int64_t magnitude = future ? -difference : difference;
    const Unit* chosen = &kUnits.back();
    for (const Unit& unit : kUnits) {
        if (magnitude >= unit.seconds) {
            chosen = &unit;
            break;
        }
    }
    const std::int64_t count = magnitude / chosen->seconds;
    const QString quantity = QStringLiteral("%1 %2").arg(count).arg(
        QString::fromLatin1(count == 1 ? chosen->singular : chosen->plural));
    return future ? QStringLiteral("in ") + quantity : quantity + QStringLiteral(" ago");
}

} // namespace glimplet::RelativeTimeFormatter
