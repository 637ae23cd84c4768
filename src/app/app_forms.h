#pragma once

namespace app {

// Registers the main menu under its name (data/window_names.h). The start-up window makes the
// program's one main menu; the windows it opens find it by that name to go back to it.
void register_forms();

} // namespace app
