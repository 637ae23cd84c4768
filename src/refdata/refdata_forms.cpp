/*
 * Registers a factory that creates the reference-data editor on demand.
 */
#include "refdata/refdata_forms.h"

#include "data/window_names.h"
#include "refdata/frmrefdata.h"
#include "ui/form.h"

namespace refdata {

void register_forms()
{
    ui::register_form(windows::kRefData, [] { return new FRMREFDATA; });
}

} // namespace refdata
