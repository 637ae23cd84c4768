/*
 * Registers the reference book's window under its name, with a factory that builds a new
 * FRMREFBOOK each time.
 */
#include "refbook/refbook_forms.h"

#include "data/window_names.h"
#include "refbook/frmrefbook.h"
#include "ui/form.h"

namespace refbook {

void register_forms()
{
    ui::register_form(windows::kRefBook, [] { return new FRMREFBOOK; });
}

} // namespace refbook
