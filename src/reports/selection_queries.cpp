/*
 * Builds the fill queries of the selection panel's choosers, each as SQL text plus bound values,
 * sorted by the name or date the chooser shows. Only the species query varies: the world list
 * takes every species, "LF" takes species flagged LIFER = 'Y', and any other list code is passed
 * as a bound parameter to a join with SPECIES_LIST.
 */
#include "reports/selection_queries.h"

namespace reports {

ReportQuery census_dates_query()
{
    return {QStringLiteral("SELECT DISTINCT DATE FROM CENSUS ORDER BY DATE"), {}};
}

ReportQuery documented_records_query()
{
    // The join keeps only documented records whose species exists, and adds SPEC_NAME for the
    // chooser's label.
    return {QStringLiteral("SELECT DOCUMENTATION.*, SPEC_NAME FROM DOCUMENTATION, SPECIES WHERE "
                           "DOCUMENTATION.SPECIES_ID=SPECIES.SPECIES_ID ORDER BY SPEC_NAME, RECORD_NO"),
            {}};
}

ReportQuery major_areas_query()
{
    return {QStringLiteral("SELECT * FROM MAJOR_AREA ORDER BY MAJ_AREA_NAME"), {}};
}

ReportQuery families_query()
{
    return {QStringLiteral("SELECT * FROM FAMILY ORDER BY FAMILY_NAME"), {}};
}

ReportQuery species_chooser_query(bool world, const QString &defaultListId)
{
    if (world)
        return {QStringLiteral("SELECT SPECIES.* FROM SPECIES ORDER BY SPEC_NAME"), {}};
    if (defaultListId == QLatin1String("LF"))
        return {QStringLiteral("SELECT SPECIES.* FROM SPECIES WHERE LIFER = 'Y' ORDER BY SPEC_NAME"), {}};
    return {QStringLiteral("SELECT SPECIES.* FROM SPECIES, SPECIES_LIST WHERE "
                           "SPECIES.SPECIES_ID = SPECIES_LIST.SPECIES_ID AND SPECIES_LIST.LIST_ID = ? "
                           "ORDER BY SPEC_NAME"),
            {defaultListId}};
}

ReportQuery countries_query()
{
    return {QStringLiteral("SELECT * FROM COUNTRY ORDER BY NAME_OF_COUNTRY"), {}};
}

ReportQuery continents_query()
{
    return {QStringLiteral("SELECT * FROM CONTINENT ORDER BY NAME_OF_CONTINENT"), {}};
}

} // namespace reports
