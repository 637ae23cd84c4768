#pragma once
// Small pieces several reports share: a date as the report queries write it, a looked-up
// name, a species name from a row, whether a site encloses other sites, and the run of a
// report to the destination and on the database its generator was handed.

#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>

namespace dao {
class Database;
class Recordset;
} // namespace dao

namespace output {
struct ReportSpec;
enum class RunResult;
} // namespace output

namespace reports {

struct ReportRun;

// A date in a report query: between # signs as M/D/YYYY.
QString hash_date(const QDate &d);

// The first field of the query's first row in db without trailing blanks; no value when
// there is no row, the field is Null or the query fails.
std::optional<QString> lookup_text(dao::Database &db, const QString &sql, const QVariantList &params);

// The species name of a row (SPEC_NAME without trailing blanks).
QString species_name(const dao::Recordset &rs);

// Whether the site has linked sites (the site list and the optional site filter then take
// the sites it encloses). A failed count reads the site alone.
bool site_is_linked(dao::Database &db, const QString &siteId);

// The report to the run's destination, its query on the run's database.
output::RunResult run_spec(const ReportRun &run, output::ReportSpec spec);

} // namespace reports
