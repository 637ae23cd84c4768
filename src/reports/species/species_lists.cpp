/*
 * Holds the helpers the species-list reports share. A plain one-column name report is the spec
 * that the period, area, geo and site reports start from before adjusting its total and header.
 * Area lookups turn IDs into display text through lookup_text, one query per part, and fall back
 * to "?" for the parts that are missing. The date wording is used in the titles and the totals.
 */
#include "reports/species/species_lists.h"

#include "reports/report_helpers.h"

namespace reports {

output::ReportSpec species_name_report(const QString &title, const ReportQuery &query, int fileColumn,
                                       int printerColumn)
{
    output::ReportSpec s;
    s.title = title;
    s.sql = query.sql;
    s.params = query.params;
    s.page_lines = 57;
    // The columns are captured by value; the row writes only species_name, so the spec suits any
    // query whose rows carry its fields.
    s.row = [fileColumn, printerColumn](const dao::Recordset &rs, output::Writer &w) {
        const QString name = species_name(rs);
        w.screen(name);
        w.file({{fileColumn, name}});
        w.printer({{printerColumn, name}});
    };
    return s;
}

namespace {
const QString kUnknown = QStringLiteral("?");
}

QString major_area_place(dao::Database &db, std::int32_t majorAreaId)
{
    return lookup_text(db, QStringLiteral("SELECT MAJ_AREA_NAME FROM MAJOR_AREA WHERE MAJ_AREA_ID = ?"),
                       {majorAreaId})
        .value_or(kUnknown);
}

std::optional<QString> minor_area_place(dao::Database &db, std::int32_t minorAreaId)
{
    const QVariantList id{minorAreaId};
    const std::optional<QString> name = lookup_text(
        db, QStringLiteral("SELECT MIN_AREA_NAME FROM MINOR_AREA WHERE MINOR_AREA_ID = ?"), id);
    // Only the minor area's own name decides success; a missing type or major area still gives
    // text such as "Name ?, ?".
    if (!name)
        return std::nullopt;
    const QString type =
        lookup_text(db,
                    QStringLiteral(
                        "SELECT TYPE_DESC FROM MINOR_AREA_TYPE, MINOR_AREA WHERE MINOR_AREA_TYPE.MIN_TYPE = "
                        "MINOR_AREA.MIN_TYPE AND MINOR_AREA_ID = ?"),
                    id)
            .value_or(kUnknown);
    const QString major =
        lookup_text(
            db,
            QStringLiteral("SELECT MAJ_AREA_NAME FROM MAJOR_AREA, MINOR_AREA WHERE MAJOR_AREA.MAJ_AREA_ID = "
                           "MINOR_AREA.MAJ_AREA_ID AND MINOR_AREA_ID = ?"),
            id)
            .value_or(kUnknown);
    return *name + QLatin1Char(' ') + type + QStringLiteral(", ") + major;
}

QString report_date(const QDate &date)
{
    // The Qt pattern zero-pads the month and the day.
    return date.toString(QStringLiteral("MM/dd/yyyy"));
}

QString single_date_words(const Variant &v, const Selection &sel)
{
    if (v.dates == Dates::Before)
        return QStringLiteral(" before ") + report_date(sel.SINGLE_DATE);
    if (v.dates == Dates::After)
        return QStringLiteral(" after ") + report_date(sel.SINGLE_DATE);
    // Dates other than Before and After give no words, so the sentence runs straight from the
    // place to " is".
    return {};
}

} // namespace reports
