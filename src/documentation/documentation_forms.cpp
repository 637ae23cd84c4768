/*
 * Registers a factory that creates FRMDOCUMENTATION under the documentation window's name, for
 * lookup through ui::Form.
 */
#include "documentation/documentation_forms.h"

#include "documentation/frmdocumentation.h"
#include "data/window_names.h"
#include "ui/form.h"

namespace documentation {

void register_forms()
{
    ui::register_form(windows::kDocumentation, [] { return new FRMDOCUMENTATION; });
}

} // namespace documentation
