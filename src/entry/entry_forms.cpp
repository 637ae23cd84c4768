#include "entry/entry_forms.h"

#include "app/form.h"
#include "entry/frmcensusdata.h"
#include "entry/frmsightingdata.h"

namespace entry {

void register_forms()
{
    app::register_form(QStringLiteral("FRMCENSUSDATA"), [] { return new FRMCENSUSDATA; });
    // Only SHOW_CENSUS_SIGHTINGS loads the observation window; by name it is the live one.
    app::register_form(QStringLiteral("FRMSIGHTINGDATA"),
                       []() -> app::Form * { return FRMSIGHTINGDATA::instance(); });
}

} // namespace entry
