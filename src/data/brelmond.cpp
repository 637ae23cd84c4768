/*
 * Closes the shared engine handles without letting a close error stop the caller, and opens
 * sighting-database tables on a named index for the windows that share them.
 */
#include "data/brelmond.h"

namespace BRELMOND {

namespace {

// Closes a handle only when one is set; only a dao::DbError from Close is swallowed, and the
// handle is then reset either way.
template <typename Handle>
void close_and_clear(std::unique_ptr<Handle> &h)
{
    if (h) {
        try {
            h->Close();
        } catch (const dao::DbError &) {
            // a window that failed halfway through its load still unloads
        }
    }
    h.reset();
}

} // namespace

void close_quietly(RecordsetPtr &rs)
{
    close_and_clear(rs);
}

void close_quietly(DatabasePtr &db)
{
    close_and_clear(db);
}

RecordsetPtr OPEN_SIGHTING_TABLE(const QString &table, const QString &index)
{
    RecordsetPtr rs = SIGHTING_DB->OpenRecordset(table, dao::RecordsetType::Table);
    rs->SetIndex(index);
    return rs;
}

void close_all_databases()
{
    // Every recordset goes before the two databases that hold them.
    for (RecordsetPtr *rs : {&SITE_RS, &SITE_LOCATION_RS, &LINK_RS, &SPECIES_RS, &MAJOR_AREA_RS,
                             &MINOR_AREA_RS, &MAJOR_AREA_TYPE_RS, &MINOR_AREA_TYPE_RS, &COUNTRY_RS,
                             &MINOR_AREAS_BY_MAJOR_RS, &SIGHTING_RS, &SPECIES_LIST_RS, &CENSUS_RS,
                             &PARAM_RS, &REPORT_RS, &DOC_PRINT_RS, &REF_FAMILY_RS, &IMAGE_RS,
                             &MAP_RS, &SONG_RS, &REF_NAMES_RS})
        close_quietly(*rs);
    close_quietly(SIGHTING_DB);
    close_quietly(REF_DB);
}

} // namespace BRELMOND
