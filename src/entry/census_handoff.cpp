// The census window's hand-off after a new census: the species pick list of the default
// list, or the observation window for one sighting at a time.

#include "data/brelmond.h"
#include "entry/entry_queries.h"
#include "entry/frmcensusdata.h"
#include "entry/frmpicklist.h"
#include "entry/frmsightingdata.h"
#include "ui/data_control.h"
#include "ui/dialogs.h"
#include "ui/screen.h"

namespace entry {

using namespace BRELMOND;

namespace {

// The arrow comes back on every way out, error paths included.
struct ArrowOnExit
{
    ~ArrowOnExit() { ui::arrow(); }
};

} // namespace

bool FRMCENSUSDATA::seek_site_locations()
{
    SITE_LOCATION_RS->Seek(QStringLiteral(">="), CURRENT_SITE_ID);
    QString title;
    if (SITE_LOCATION_RS->NoMatch())
        title = QStringLiteral("MISSING KEY VALUE");
    else if (SITE_LOCATION_RS->Field(QStringLiteral("SITE_ID")).toString().compare(CURRENT_SITE_ID, Qt::CaseInsensitive) != 0)
        title = QStringLiteral("MISSING PLACE DATA");
    if (title.isEmpty())
        return true;
    ui::MsgBox(QStringLiteral("Note: No records for this Site have been entered in the "
                              "SITE_LOCATION table."),
               ui::vbCritical, title);
    focus();
    return false;
}

void FRMCENSUSDATA::GOTO_SIGHTINGS()
{
    if (refuse_leaving(AccessDeniedForms, true))
        return;
    ArrowOnExit arrow;
    SET_CENSUS_GLOBALS();
    if (DATA_ENTRY_MODE != QLatin1String("C")) {
        LOAD_PICKLIST();
        return;
    }
    if (!seek_site_locations())
        return;
    // SHOW_CENSUS_SIGHTINGS works out the site's minor areas again; this keeps the flag's
    // meaning for whoever else reads it.
    SITE_LOCATION_RS->MoveNext();
    SINGLE_MINOR_AREA = SITE_LOCATION_RS->Eof()
                        || SITE_LOCATION_RS->Field(QStringLiteral("SITE_ID")).toString().compare(
                               CURRENT_SITE_ID, Qt::CaseInsensitive) != 0;
    SITE_LOCATION_RS->MovePrevious();
    SHOW_CENSUS_SIGHTINGS();
    hide();
}

void FRMCENSUSDATA::LOAD_PICKLIST()
{
    ArrowOnExit arrow;
    if (!seek_site_locations())
        return;
    REPORT_RS = SIGHTING_DB->OpenRecordset(pick_list_query(DEFAULT_LIST_ID), dao::RecordsetType::Dynaset);
    if (REPORT_RS->BOF() && REPORT_RS->Eof()) {
        ui::MsgBox(QStringLiteral("Note: your default list currently contains no species."),
                   ui::vbCritical, QStringLiteral("MISSING KEY VALUE"));
        focus();
        close_quietly(REPORT_RS);
        return;
    }
    REPORT_RS->MoveFirst();
    if (FRMPICKLIST::open())
        hide();
}

} // namespace entry
