#pragma once

namespace refbook {

// Registers the reference book under its own name (FRMREFBOOK), so the main menu's
// reference-book button opens it.
void register_forms();

} // namespace refbook
