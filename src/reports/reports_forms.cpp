/*
 * Registers a factory that builds a new FRMREPORTSMENU under the reports window's name.
 */
#include "reports/reports_forms.h"

#include "data/window_names.h"
#include "reports/frmreportsmenu.h"
#include "ui/form.h"

namespace reports {

void register_forms()
{
    ui::register_form(windows::kReportsMenu, [] { return new FRMREPORTSMENU; });
}

} // namespace reports
