#pragma once

#include <QtGlobal>

namespace glimplet {

// A run of a QString, in UTF-16 code units, as QString::mid takes it.
struct TextRange {
    qsizetype start = 0;
    qsizetype length = 0;
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

} // namespace glimplet
