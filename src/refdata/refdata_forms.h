#pragma once

namespace refdata {

// Registers the reference-data editor under its name (data/window_names.h): the main menu's
// reference-data button opens it, and its site windows hand control back to it.
void register_forms();

} // namespace refdata
