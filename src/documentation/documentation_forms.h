#pragma once
// The windows of rare-bird documentation as the program reaches them by name.

namespace documentation {

// Registers the documentation window under its name (data/window_names.h): the observation
// window's F4 opens it.
void register_forms();

} // namespace documentation
