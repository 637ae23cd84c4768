#pragma once
// The windows of observation entry as the program reaches them by name.

namespace entry {

// Registers "FRMCENSUSDATA" (the main menu's add/edit button opens it) and "FRMSIGHTINGDATA"
// (the live observation window, for the documentation window) with ui::register_form.
void register_forms();

} // namespace entry
