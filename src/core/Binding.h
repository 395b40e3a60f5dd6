#pragma once

#include <functional>

namespace glimplet {

// Read and write access to a value that lives elsewhere (a document property, one layer of a list, a field
// of the view state). Controls read through `get` whenever they refresh and write whole values through
// `set`; they keep no copy of their own.
template <typename T> struct Binding {
    std::function<T()> get;
    std::function<void(const T&)> set;

    explicit operator bool() const { return get && set; }

    // A binding to one part of this value: reading takes the part, writing reads the whole value afresh,
    // changes the part and writes the whole value back once.
    template <typename Part, typename Read, typename Write>
    Binding<Part> project(Read read, Write write) const
    {
        return { [get = get, read] { return read(get()); },
            [get = get, set = set, write](const Part& part) {
                T whole = get();
                write(whole, part);
                set(whole);
            } };
    }
    // A binding to one member of this value.
    template <typename Part, typename Whole = T> Binding<Part> member(Part Whole::*field) const
    {
        return project<Part>([field](const Whole& whole) { return whole.*field; },
            [field](Whole& whole, const Part& part) { whole.*field = part; });
    }
};

} // namespace glimplet
