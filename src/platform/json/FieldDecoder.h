#pragma once

#include "platform/json/Json.h"

#include <optional>
#include <utility>

namespace glimplet {

// Decodes the fields of one stored record in order and keeps the first failure, so a record's decoder
// reads as a plain list of its fields.
class FieldDecoder {
public:
    template <typename T, typename Field> FieldDecoder& read(JsonResult<T>&& result, Field& field)
    {
        if (m_failure)
            return *this;
        if (!result)
            m_failure = std::move(result.error());
        else
            field = std::move(*result);
        return *this;
    }

    // Records the failure of a check that is no single field read.
    void fail(JsonError error)
    {
        if (!m_failure)
            m_failure = std::move(error);
    }

    bool failed() const { return m_failure.has_value(); }
    const std::optional<JsonError>& failure() const { return m_failure; }

    // The decoded value, or the first failure.
    template <typename T> JsonResult<T> result(T&& value) const
    {
        if (m_failure)
            return std::unexpected(*m_failure);
        return std::forward<T>(value);
    }

private:
    std::optional<JsonError> m_failure;
};

} // namespace glimplet
