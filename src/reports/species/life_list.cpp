/*
 * Builds the life list report from one fixed query: the species flagged LIFER='Y', ordered by CLO.
 * The row callback writes each name to the screen, and the name with its Latin name to the file
 * and to the printer at different columns. life_list_query ignores the variant and the selection,
 * so life_list_report takes neither, and REPORT_LIFE_LIST passes the spec straight to run_spec.
 */
#include "reports/species/life_list.h"

#include "reports/report_helpers.h"
#include "sys/basic_text.h"

namespace reports {

namespace {

QString trimmed_field(const dao::Recordset &rs, const QString &name)
{
    // RTrim drops the trailing padding of fixed-width fields, so the Latin name's column starts
    // where it should.
    return sys::RTrim(rs.Field(name).toString());
}

} // namespace

ReportQuery life_list_query(const Variant &, const Selection &)
{
    return {QStringLiteral("SELECT SPEC_NAME, LATINNAME FROM SPECIES WHERE LIFER='") + QStringLiteral("Y")
                + QStringLiteral("' ORDER BY CLO"),
            {}};
}

output::ReportSpec life_list_report()
{
    output::ReportSpec s;
    s.title = QStringLiteral("TORVEL Brelmonde: My Lifelist Report");
    s.sql = life_list_query({}, {}).sql;
    s.page_lines = 0; // one title, then every name
    s.row = [](const dao::Recordset &rs, output::Writer &w) {
        const QString name = trimmed_field(rs, QStringLiteral("SPEC_NAME"));
        const QString latin = trimmed_field(rs, QStringLiteral("LATINNAME"));
        w.screen(name);
        // The file and the printer use separate column pairs, (1, 37) and (5, 44), so each field's
        // start differs by output.
        w.file({{1, name}, {37, latin}});
        w.printer({{5, name}, {44, latin}});
    };
    s.empty_text = QStringLiteral("There are no species on your Life List.");
    s.empty_sets_no_records = false;
    s.total = [](const output::Writer &w) {
        return QStringLiteral("The number of species on your Life List is %1.").arg(w.ITEM_COUNT);
    };
    return s;
}

void REPORT_LIFE_LIST(ReportRun &run)
{
    run_spec(run, life_list_report());
}

} // namespace reports
