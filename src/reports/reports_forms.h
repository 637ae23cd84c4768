#pragma once

namespace reports {

// Registers the reports window under its name (data/window_names.h), so the main menu's
// reports button opens it.
void register_forms();

} // namespace reports
