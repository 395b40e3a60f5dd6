#pragma once

#include <functional>

namespace glimplet {

// Read and write access to a value that lives elsewhere (the document's mascot style, a figure layer's
// reaction). The panels read through `get` whenever they refresh and write whole values through `set`.
template <typename T> struct MascotBinding {
    std::function<T()> get;
    std::function<void(const T&)> set;

    explicit operator bool() const { return get && set; }
};

} // namespace glimplet
