#pragma once

#include "core/Binding.h"

namespace glimplet {

// The mascot panels bind the document's mascot style and a figure layer's reaction like every other panel.
template <typename T> using MascotBinding = Binding<T>;

} // namespace glimplet
