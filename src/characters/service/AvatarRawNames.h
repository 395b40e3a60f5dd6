#pragma once

#include <QString>
#include <cstddef>

namespace glimplet {

// The raw value of an enumeration whose cases are numbered in the order of `names`.
template <typename E, std::size_t N> QString rawNameOf(E value, const char* const (&names)[N])
{
    const auto index = static_cast<std::size_t>(value);
    return index < N ? QString::fromLatin1(names[index]) : QString();
}

} // namespace glimplet
