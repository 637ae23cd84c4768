// Species seen in a major or a minor area, for all dates or before or after a date.
#include "reports/species/species_lists.h"

#include "reports/report_queries.h"

#include "data/brelmond.h"
#include "ui/dialogs.h"

namespace reports {

namespace {

const QString kTitle = QStringLiteral("TORVEL Brelmonde: List of Species Seen in ");

bool is_minor(const Selection &sel)
{
    return (inputs_of(sel.REPORT_CODE) & InMinor) != 0;
}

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

std::optional<output::ReportSpec> area_list_report(const Selection &sel)
{
    const bool minor = is_minor(sel);
    QString place;
    if (minor) {
        const std::optional<QString> found = minor_area_place(sel.SEL_MINOR_AREA_ID);
        if (!found)
            return std::nullopt;
        place = *found;
    } else {
        const std::optional<QString> found = lookup_text(
            QStringLiteral("SELECT MAJ_AREA_NAME FROM MAJOR_AREA WHERE MAJ_AREA_ID = ?"), {sel.SEL_MAJOR_AREA_ID});
        if (!found)
            return std::nullopt;
        place = *found;
    }
    // The title names the place; the screen shows it on one line.
    output::ReportSpec s = species_name_report(kTitle + place, minor ? minor_area_query(sel) : major_area_query(sel), 10, 10);
    if (minor) {
        s.header_has_title = true;
        s.header = [place](output::Writer &w) { two_line_title_header(w, place); };
    }
    s.total_title = minor ? QStringLiteral("MINOR AREA LIST TOTAL") : QStringLiteral("MAJOR AREA LIST TOTAL");
    const QString when = single_date_words(sel);
    s.total = [place, when](const output::Writer &w) {
        return QStringLiteral("The number of species seen in ") + place + when + QStringLiteral(" is ")
               + QString::number(w.ITEM_COUNT) + QLatin1Char('.');
    };
    return s;
}

output::RunResult run_area_list(const Selection &sel, output::ScreenLists *lists)
{
    const std::optional<output::ReportSpec> spec = area_list_report(sel);
    if (!spec) {
        if (is_minor(sel))
            ui::MsgBox(QStringLiteral("Minor Area Lookup Failed"), ui::vbOKOnly | ui::vbInformation,
                       QStringLiteral("ZUD26"));
        else
            ui::MsgBox(QStringLiteral("Major Area Lookup Failed"), ui::vbOKOnly | ui::vbInformation,
                       QStringLiteral("ZUD25"));
        return output::RunResult::GaveUp;
    }
    return output::run_report(*spec, lists);
}

void REPORT_AREA_LIST(ReportRun &run)
{
    run_area_list(run.selection, run.screen);
}

} // namespace reports
