#include "entry/entry_forms.h"

#include "data/window_names.h"
#include "ui/form.h"
#include "entry/frmcensusdata.h"
#include "entry/frmsightingdata.h"

namespace entry {

void register_forms()
{
    ui::register_form(windows::kCensusData, [] { return new FRMCENSUSDATA; });
    // Only SHOW_CENSUS_SIGHTINGS loads the observation window; by name it is the live one.
    ui::register_form(windows::kSightingData, []() -> ui::Form * { return FRMSIGHTINGDATA::instance(); });
}

} // namespace entry
