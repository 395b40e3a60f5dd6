#pragma once

#include "platform/json/Json.h"

#include <QString>
#include <optional>
#include <span>

namespace glimplet {

// Enumerations stored by a text raw value share one vocabulary: `toRaw(value)` is overloaded per
// enumeration, `fromRaw<E>(text)` and `allCases<E>()` are specialised beside each enumeration.
// `fromRaw` accepts exactly one of the raw values (letter case and spaces count) and knows every case, also
// one that `allCases` leaves out of the lists shown to the user.
template <typename E> std::optional<E> fromRaw(const QString& raw);

template <typename E> std::span<const E> allCases();

// The raw-value lookup behind each `fromRaw` specialisation.
template <typename E, std::size_t N> std::optional<E> matchRaw(const E (&cases)[N], const QString& raw)
{
    for (E value : cases) {
        if (toRaw(value) == raw)
            return value;
    }
    return std::nullopt;
}

template <typename E> std::optional<E> matchRaw(std::span<const E> cases, const QString& raw)
{
    for (E value : cases) {
        if (toRaw(value) == raw)
            return value;
    }
    return std::nullopt;
}

// A required enumeration member of a JSON object: a string holding one of the raw values.
template <typename E> JsonResult<E> readRawEnum(const JsonReader& reader, const QString& key)
{
    auto text = reader.string(key);
    if (!text)
        return std::unexpected(text.error());
    if (auto value = fromRaw<E>(*text))
        return *value;
    return std::unexpected(reader.error(key, QStringLiteral("\"%1\" is not a known value").arg(*text)));
}

// An optional enumeration member: missing or null reads as absent, an unknown string fails.
template <typename E>
JsonResult<std::optional<E>> readOptionalRawEnum(const JsonReader& reader, const QString& key)
{
    auto text = reader.optionalString(key);
    if (!text)
        return std::unexpected(text.error());
    if (!*text)
        return std::optional<E> {};
    if (auto value = fromRaw<E>(**text))
        return std::optional<E> { *value };
    return std::unexpected(reader.error(key, QStringLiteral("\"%1\" is not a known value").arg(**text)));
}

} // namespace glimplet
