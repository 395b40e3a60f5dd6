#pragma once

#include "core/Binding.h"

namespace glimplet {

// A value held by the test in place of a document property, with every write through its binding counted.
template <typename T> struct CountedValue {
    T value {};
    int writes = 0;

    Binding<T> binding()
    {
        return { [this] { return value; },
            [this](const T& written) {
                value = written;
                ++writes;
            } };
    }
};

} // namespace glimplet
