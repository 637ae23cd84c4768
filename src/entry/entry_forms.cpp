#include "entry/entry_forms.h"

#include "data/window_names.h"
#include "ui/form.h"
#include "entry/frmcensusdata.h"
#include "entry/frmsightingdata.h"

namespace entry {

void register_forms()
{
    ui::register_form(windows::kCensusData, [] { return new FRMCENSUSDATA; });
    // The observation window shows the census window's current census: by name it opens as the
    // census window's FORMS command opens it, and not without a census window.
    ui::register_form(windows::kSightingData, []() -> ui::Form * {
        FRMCENSUSDATA *census = FRMCENSUSDATA::instance();
        if (!census)
            return nullptr;
        census->CMDFORM_Click();
        return FRMSIGHTINGDATA::instance();
    });
}

} // namespace entry
