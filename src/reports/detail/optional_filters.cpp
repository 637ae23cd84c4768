#include "reports/detail/optional_filters.h"

#include "reports/frmreportsmenu.h"
#include "reports/report_catalogue.h"
#include "reports/species/species_lists.h"
#include "ui/two_column_combo.h"

namespace reports {

void read_optional_filters(FRMREPORTSMENU &window)
{
    Selection &s = window.selection;
    const ReportEntry *entry = find_report(s.REPORT_CODE);
    const unsigned optional = entry ? entry->optional : 0u;
    // Site and areas are always cleared: a code that offers none of them must not be narrowed
    // by what an earlier report chose.
    s.SEL_SITE_ID.clear();
    s.SEL_SITE_NAME.clear();
    s.SITE_IS_LINKED = false;
    s.SEL_MINOR_AREA_ID = 0;
    s.SEL_MAJOR_AREA_ID = 0;
    if (optional & InSpecies)
        s.SEL_SPECIES_ID = 0;

    if ((optional & InSite) && window.CBOSITE_NAME->ListIndex() >= 0) {
        window.CHECK_SITE();
        s.SITE_IS_LINKED = site_is_linked(s.SEL_SITE_ID);
    }
    if ((optional & InSpecies) && window.CBOSPECIES->ListIndex() >= 0)
        window.CHECK_SPECIES();
    if ((optional & InMinor) && window.CBOMINOR->ListIndex() >= 0)
        window.CHECK_MINOR_AREA();
    else if ((optional & InMajor) && window.CBOMAJOR->ListIndex() >= 0)
        window.CHECK_MAJOR_AREA();
}

} // namespace reports
