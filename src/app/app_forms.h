#pragma once

namespace app {

// Makes the main menu's name known from start-up (data/window_names.h): the windows it opens
// go back to it by that name. It is made by the start-up window, never by the registry; until
// it has loaded, showing it by name shows nothing.
void register_forms();

} // namespace app
