#pragma once

#include <QString>

namespace glimplet::ServiceMessages {

// The most of a text from a service (or about a failed request) that is shown or stored; more is of no
// use to anyone and a hostile or broken server could send megabytes.
constexpr qsizetype maxLength = 300;

// `text` cut to `maxLength` characters, the last of them "…", never inside a surrogate pair.
QString shortened(const QString& text);

} // namespace glimplet::ServiceMessages
