#pragma once

#include "editor/panels/kit/SegmentedControl.h"
#include "platform/json/RawEnum.h"

namespace glimplet {

// A segmented control over every listed case of an enumeration, each segment titled by its raw value.
template <RawEnumeration E> SegmentedControl* makeRawSegments(const QString& title, Binding<E> value)
{
    return makeSegmentedControl<E>(
        title, allCases<E>(), [](E item) { return toRaw(item); }, std::move(value));
}

} // namespace glimplet
