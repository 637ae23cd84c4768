#pragma once

namespace refbook {

// Registers the reference book under its name (data/window_names.h), so the main menu's
// reference-book button opens it.
void register_forms();

} // namespace refbook
