#include "entry/entry_forms.h"

#include "ui/form.h"
#include "entry/frmcensusdata.h"
#include "entry/frmsightingdata.h"

namespace entry {

void register_forms()
{
    ui::register_form(QStringLiteral("FRMCENSUSDATA"), [] { return new FRMCENSUSDATA; });
    // Only SHOW_CENSUS_SIGHTINGS loads the observation window; by name it is the live one.
    ui::register_form(QStringLiteral("FRMSIGHTINGDATA"),
                       []() -> ui::Form * { return FRMSIGHTINGDATA::instance(); });
}

} // namespace entry
