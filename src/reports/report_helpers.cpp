#include "reports/report_helpers.h"

#include "output/report_output.h"
#include "reports/report_catalogue.h"
#include "sys/basic_text.h"

namespace reports {

QString hash_date(const QDate &d)
{
    return QLatin1Char('#') + sys::date_text(d) + QLatin1Char('#');
}

std::optional<QString> lookup_text(dao::Database &db, const QString &sql, const QVariantList &params)
{
    // A place named in a title or a total: a missing row must not end the report.
    try {
        auto rs = db.OpenRecordset(sql, dao::RecordsetType::Snapshot, params);
        if (rs->Eof())
            return std::nullopt;
        const QVariant v = rs->Field(0);
        if (v.isNull())
            return std::nullopt;
        return sys::RTrim(v.toString());
    } catch (const dao::DbError &) {
        return std::nullopt;
    }
}

QString species_name(const dao::Recordset &rs)
{
    return sys::RTrim(rs.Field(QStringLiteral("SPEC_NAME")).toString());
}

bool site_is_linked(dao::Database &db, const QString &siteId)
{
    // Every finished site carries its self-link; a second row makes it a site with members.
    // A failed count reads the site alone (the report's own query then meets the error).
    try {
        auto rs = db.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM LINK WHERE SITE1 = ?"),
                                   dao::RecordsetType::Snapshot, {siteId});
        return rs->Field(0).toLongLong() >= 2;
    } catch (const dao::DbError &) {
        return false;
    }
}

output::RunResult run_spec(const ReportRun &run, output::ReportSpec spec)
{
    spec.database = &run.database;
    return output::run_report(spec, run.screen, run.dest);
}

} // namespace reports
