#pragma once
// The tallies by calendar year: sighting records and species of the years with sightings,
// and days birded in every year from the first census of the range to the last one, each
// with its grand total and the average per listed year.

#include "output/report_output.h"
#include "reports/report_catalogue.h"

#include <vector>

namespace reports {

output::ReportSpec records_per_year_report(const Selection &selection);
output::ReportSpec species_per_year_report(const Selection &selection);

// One year of the days-birded count.
struct YearDays
{
    int year = 0;
    std::int64_t days = 0;
};
// The census dates of [BEGIN_DATE, END_DATE] walked in date order through CENSUSX3, one entry
// per calendar year of the range clipped to the census dates (years without a census give 0).
// The range is narrowed to the first and last census date counted. Nothing when no census
// lies in it. Throws dao::DbError.
std::vector<YearDays> count_days_per_year(dao::Database &db, QDate &begin, QDate &end);
output::ReportSpec days_per_year_report(std::vector<YearDays> years);

// Run's generators of the three tallies.
void REPORT_RECORDS_PER_YEAR(ReportRun &run);
void REPORT_SPECIES_PER_YEAR(ReportRun &run);
void RUN_DAYS_PER_YEAR(ReportRun &run);

} // namespace reports
