#pragma once
// The windows of rare-bird documentation as the program reaches them by name.

namespace documentation {

// Registers "FRMDOCUMENTATION" with ui::register_form: the observation window's F4 opens it.
void register_forms();

} // namespace documentation
