/*
 * Registers a lambda that builds a new FRMMAINMENU under the main menu's window name.
 */
#include "app/app_forms.h"

#include "app/frmmainmenu.h"
#include "data/window_names.h"
#include "ui/form.h"

namespace app {

void register_forms()
{
    ui::register_form(windows::kMainMenu, [] { return new FRMMAINMENU; });
}

} // namespace app
