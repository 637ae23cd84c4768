#pragma once
// The windows of observation entry as the program reaches them by name.

namespace entry {

// Registers the census window (the main menu's add/edit button opens it) and the observation
// window (opened on a census by the census window and the pick list, found by the
// documentation window) under their names (data/window_names.h).
void register_forms();

} // namespace entry
