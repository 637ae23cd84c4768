#pragma once
// The windows of observation entry as the program reaches them by name.

namespace entry {

// Registers the census window (the main menu's add/edit button opens it) and the observation
// window (the live one, read by the documentation window) under their names
// (data/window_names.h).
void register_forms();

} // namespace entry
