#pragma once

#include <QDateTime>
#include <QString>

namespace glimplet {

// Ages in the short units style: "12 sec. ago", "5 min. ago", "3 hr. ago", "2 days ago", "1 wk. ago",
// "4 mo. ago", "1 yr. ago", and "in 5 min." for a date ahead of now. The largest unit that is at least one
// whole step is used and the count is whole (truncated).
namespace RelativeTimeFormatter {
QString shortString(const QDateTime& date, const QDateTime& now);
} // namespace RelativeTimeFormatter

} // namespace glimplet
