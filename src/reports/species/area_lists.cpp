// Species seen in a major or a minor area, for all dates or before or after a date.
#include "reports/species/species_lists.h"

#include "reports/report_queries.h"

#include "ui/dialogs.h"

namespace reports {

namespace {

const QString kTitle = QStringLiteral("TORVEL Brelmonde: List of Species Seen in ");

// TWO_LINE_TITLE_HEADER: "TORVEL Brelmonde: List of Species Seen in" and the place centred on
// two lines; in a file only the place is underlined, on paper both lines are.
void two_line_title_header(output::Writer &w, const QString &place)
{
    const QString first = kTitle.left(41);
    w.underlined([&] {
        w.centred(first);
        w.centred(place);
    });
    w.file({{output::title_indent(place) + 1, QString(place.size(), QLatin1Char('_'))}});
}

} // namespace

std::optional<output::ReportSpec> area_list_report(const Variant &v, const Selection &sel, dao::Database &db)
{
    const bool minor = v.place == Place::MinorArea;
    QString place;
    if (minor) {
        const std::optional<QString> found = minor_area_place(db, sel.SEL_MINOR_AREA_ID);
        if (!found)
            return std::nullopt;
        place = *found;
    } else {
        const std::optional<QString> found = lookup_text(
            db, QStringLiteral("SELECT MAJ_AREA_NAME FROM MAJOR_AREA WHERE MAJ_AREA_ID = ?"),
            {sel.SEL_MAJOR_AREA_ID});
        if (!found)
            return std::nullopt;
        place = *found;
    }
    // The title names the place; the screen shows it on one line.
    output::ReportSpec s = species_name_report(
        kTitle + place, minor ? minor_area_query(v, sel) : major_area_query(v, sel), 10, 10);
    if (minor) {
        s.header_has_title = true;
        s.header = [place](output::Writer &w) { two_line_title_header(w, place); };
    }
    s.total_title = minor ? QStringLiteral("MINOR AREA LIST TOTAL") : QStringLiteral("MAJOR AREA LIST TOTAL");
    const QString when = single_date_words(v, sel);
    s.total = [place, when](const output::Writer &w) {
        return QStringLiteral("The number of species seen in ") + place + when + QStringLiteral(" is ")
               + QString::number(w.ITEM_COUNT) + QLatin1Char('.');
    };
    return s;
}

output::RunResult run_area_list(const ReportRun &run)
{
    const Variant &v = run.report.variant;
    const std::optional<output::ReportSpec> spec = area_list_report(v, run.selection, run.database);
    if (!spec) {
        if (v.place == Place::MinorArea)
            ui::MsgBox(QStringLiteral("Minor Area Lookup Failed"), ui::vbOKOnly | ui::vbInformation,
                       QStringLiteral("ZUD26"));
        else
            ui::MsgBox(QStringLiteral("Major Area Lookup Failed"), ui::vbOKOnly | ui::vbInformation,
                       QStringLiteral("ZUD25"));
        return output::RunResult::GaveUp;
    }
    return run_spec(run, *spec);
}

void REPORT_AREA_LIST(ReportRun &run)
{
    run_area_list(run);
}

} // namespace reports
