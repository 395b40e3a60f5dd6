#pragma once

#include "platform/json/Json.h"

#include <QAnyStringView>
#include <QString>
#include <QUtf8StringView>
#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

namespace glimplet {

// Whether a case is offered in the lists shown to the user. A hidden case is still a stored value like any
// other: it has a raw value and decodes.
enum class RawListing { listed, hidden };

// One case of an enumeration and the text it is stored and sent as (UTF-8).
template <typename E> struct RawCase {
    E value;
    const char* raw;
    RawListing listing = RawListing::listed;
};

// An enumeration stored by a text raw value specialises this beside its declaration with one table, in the
// order its cases are listed to the user:
//
//     enum class Facing { front, back };
//     template <> struct RawValues<Facing> {
//         static constexpr RawCase<Facing> table[] = {
//             { Facing::front, "Front" },
//             { Facing::back, "Back" },
//         };
//     };
//
// and gets `toRaw(value)`, `fromRaw<E>(text)` and `allCases<E>()` from it. `fromRaw` accepts exactly one of
// the raw values (letter case and spaces count) and knows every case, also a hidden one.
template <typename E> struct RawValues { };

template <typename E>
concept RawEnumeration = std::is_enum_v<E> && requires
{
    std::span<const RawCase<E>>(RawValues<E>::table);
};

namespace rawEnumDetail {

// Two cases with one value or one raw text would make decoding ambiguous; the table is refused when it
// is compiled.
template <typename E> consteval bool isWellFormed()
{
    constexpr auto& table = RawValues<E>::table;
    for (std::size_t i = 0; i < std::size(table); ++i) {
        if (table[i].raw == nullptr)
            return false;
        for (std::size_t j = i + 1; j < std::size(table); ++j) {
            if (table[i].value == table[j].value
                || std::string_view(table[i].raw) == std::string_view(table[j].raw))
                return false;
        }
    }
    return true;
}

template <typename E> consteval auto listedCases()
{
    constexpr auto& table = RawValues<E>::table;
    constexpr auto count = static_cast<std::size_t>(std::ranges::count_if(
        table, [](const RawCase<E>& entry) { return entry.listing == RawListing::listed; }));
    std::array<E, count> cases {};
    std::size_t next = 0;
    for (const RawCase<E>& entry : table) {
        if (entry.listing == RawListing::listed)
            cases[next++] = entry.value;
    }
    return cases;
}

} // namespace rawEnumDetail

// The raw text of `value`; empty for a value outside the enumeration.
template <RawEnumeration E> QString toRaw(E value)
{
    static_assert(rawEnumDetail::isWellFormed<E>(), "raw values and cases must be unique");
    for (const RawCase<E>& entry : RawValues<E>::table) {
        if (entry.value == value)
            return QString::fromUtf8(entry.raw);
    }
    return {};
}

// The case whose raw text is exactly `raw` (letter case and spaces count), hidden cases included.
template <RawEnumeration E> std::optional<E> fromRaw(const QString& raw)
{
    static_assert(rawEnumDetail::isWellFormed<E>(), "raw values and cases must be unique");
    for (const RawCase<E>& entry : RawValues<E>::table) {
        if (QAnyStringView::equal(raw, QUtf8StringView(entry.raw)))
            return entry.value;
    }
    return std::nullopt;
}

// The cases offered to the user, in the table's order.
template <RawEnumeration E> std::span<const E> allCases()
{
    static constexpr auto cases = rawEnumDetail::listedCases<E>();
    return cases;
}

// A required enumeration member of a JSON object: a string holding one of the raw values.
template <RawEnumeration E> JsonResult<E> readRawEnum(const JsonReader& reader, const QString& key)
{
    auto text = reader.string(key);
    if (!text)
        return std::unexpected(text.error());
    if (auto value = fromRaw<E>(*text))
        return *value;
    return std::unexpected(reader.error(key, QStringLiteral("\"%1\" is not a known value").arg(*text)));
}

// An optional enumeration member: missing or null reads as absent, an unknown string fails.
template <RawEnumeration E>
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
