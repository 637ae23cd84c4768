#include "reports/lists/checklists.h"

#include "data/brelmond.h"
#include "data/services.h"
#include "reports/lists/reference_lists.h"
#include "reports/report_helpers.h"
#include "sys/basic_text.h"
#include "sys/program_folder.h"
#include "ui/screen.h"

namespace reports {

using namespace BRELMOND;
using output::Writer;

namespace {

const QString kTick = QStringLiteral("  ______");

QString blanks_to_fill(int n)
{
    return QString(n, QLatin1Char('_'));
}

// The form at the top of a check-list file, to be filled in by hand.
std::function<void(Writer &)> form(const QStringList &lines)
{
    return [lines](Writer &w) {
        for (const QString &line : lines)
            w.file({{1, line}});
    };
}

// The id of a reference-book species may be missing: it then shows as "?".
QString id_text(const dao::Recordset &rs)
{
    const QVariant id = rs.Field(QStringLiteral("SPECIES_ID"));
    return id.isNull() ? QStringLiteral("?") : digits(id);
}

// The species line of a check-list file: the id from column 1, the name at column 8 (on the
// next line when the id has passed column 7), then the blank to tick.
output::Line file_species_line(const dao::Recordset &rs)
{
    return {{1, id_text(rs)}, {8, species_name(rs) + kTick}};
}

} // namespace

// ---- The default list ---------------------------------------------------------------------

ReportQuery default_checklist_query(const QString &defaultListId)
{
    if (defaultListId == QLatin1String("LF"))
        return {QStringLiteral("SELECT SPECIES.* FROM SPECIES WHERE LIFER = 'Y' ORDER BY CLO"), {}};
    return {QStringLiteral("SELECT SPECIES.* FROM SPECIES, SPECIES_LIST WHERE SPECIES.SPECIES_ID = "
                           "SPECIES_LIST.SPECIES_ID AND LIST_ID = ? ORDER BY CLO"),
            {defaultListId}};
}

output::ReportSpec default_checklist(const QString &defaultListId)
{
    const ReportQuery query = default_checklist_query(defaultListId);
    output::ReportSpec s;
    s.sql = query.sql;
    s.params = query.params;
    s.header_has_title = true; // none: the form comes first
    s.empty_text = QStringLiteral("Note: your default list currently contains no species.");
    s.empty_title = QStringLiteral("MISSING KEY VALUE");
    s.empty_icon = ui::vbCritical;
    s.empty_sets_no_records = false;
    s.header = form({QStringLiteral("DATE: ") + blanks_to_fill(16) + QStringLiteral(" WEATHER: ") + blanks_to_fill(46),
                     QStringLiteral("OBSERVERS: ") + blanks_to_fill(31) + QStringLiteral(" MAJOR AREA: ")
                         + blanks_to_fill(3) + QStringLiteral(" MINOR AREA: ") + blanks_to_fill(7),
                     QStringLiteral("LOCALITY: ") + blanks_to_fill(68)});
    s.row = [](const dao::Recordset &rs, Writer &w) { w.file(file_species_line(rs)); };
    return s;
}

output::RunResult MNUCHECK_Click(dao::Database &db)
{
    output::ReportSpec spec = default_checklist(DEFAULT_LIST_ID);
    spec.database = &db;
    return output::run_report(spec, nullptr, output::Dest::File);
}

// ---- The life-list total ------------------------------------------------------------------

output::RunResult MNULIFELIST_Click(dao::Database &db)
{
    int count = 0;
    const bool counted = output::try_step([&] {
        ui::HourglassScope busy;
        SQL_TEXT = QStringLiteral("SELECT COUNT(*) FROM SPECIES WHERE LIFER = 'Y'");
        REPORT_RS = db.OpenRecordset(SQL_TEXT, dao::RecordsetType::Dynaset);
        count = REPORT_RS->Field(0).toInt();
    });
    close_quietly(REPORT_RS);
    if (!counted) {
        REPORT_CLEANUP();
        return output::RunResult::GaveUp;
    }
    ui::MsgBox(QStringLiteral("You have seen %1 species!").arg(count), ui::vbOKOnly | ui::vbExclamation,
               QStringLiteral("LIFE LIST TOTAL"));
    return output::RunResult::Done;
}

// ---- The state check-list -----------------------------------------------------------------

ReportQuery state_checklist_query(const Variant &, const Selection &selection)
{
    return {QStringLiteral("SELECT SPECIES.SPECIES_ID, SPEC_NAME FROM SPECIES, SPECIES_STATE WHERE "
                           "SPECIES.KEY_ID = SPECIES_STATE.KEY_ID AND STATE_ID = ? ORDER BY CLO"),
            {selection.SEL_KEY}};
}

output::ReportSpec state_checklist(const QString &stateId, const QString &stateName)
{
    Selection selection;
    selection.SEL_KEY = stateId;
    const ReportQuery query = state_checklist_query({}, selection);
    output::ReportSpec s;
    s.title = QStringLiteral("Species List for ") + stateName.toUpper();
    s.sql = query.sql;
    s.params = query.params;
    s.empty_sets_no_records = false;
    // In the file the title stands alone from column 1 above the form; on paper it is the footer.
    s.header_has_title = true;
    s.header = form({s.title, QStringLiteral("DATE: ") + blanks_to_fill(16) + QStringLiteral(" WEATHER: ") + blanks_to_fill(41),
                     QStringLiteral("OBSERVERS: ") + blanks_to_fill(31) + QStringLiteral(" STATE: ")
                         + blanks_to_fill(3) + QStringLiteral(" COUNTY: ") + blanks_to_fill(9),
                     QStringLiteral("LOCALITY: ") + blanks_to_fill(65)});
    s.row = [](const dao::Recordset &rs, Writer &w) {
        w.file(file_species_line(rs));
        w.printer({{0, id_text(rs) + QLatin1Char(' ') + species_name(rs) + kTick}});
    };
    // On paper: three columns on landscape pages in 8-point type, the title as the footer.
    s.printer.orientation = print::vbPRORLandscape;
    s.printer.font_size = 8;
    s.printer.columns = {0, 0.34, 0.67};
    s.printer.title_as_footer = true;
    s.printer.footer_fraction = 0.92;
    s.page_fraction = 0.9;
    return s;
}

void CLOSE_REF_DATABASE()
{
    close_quietly(REF_DB);
}

output::RunResult run_state_checklist(const QString &stateId, const QString &stateName, output::Dest dest)
{
    // Read only: the check-list never changes the reference book.
    const bool opened = output::try_step([] {
        CLOSE_REF_DATABASE();
        REF_DB = DB_WORKSPACE->OpenDatabase(sys::program_file(QStringLiteral("BMREF.MDB")), true);
    });
    if (!opened) {
        REPORT_CLEANUP();
        CLOSE_REF_DATABASE();
        return output::RunResult::GaveUp;
    }
    output::ReportSpec spec = state_checklist(stateId, stateName);
    spec.database = REF_DB.get();
    const output::RunResult result = output::run_report(spec, nullptr, dest);
    CLOSE_REF_DATABASE();
    return result;
}

void RUN_STATE_CHECKLIST(ReportRun &run)
{
    // The check-list has no screen form: anything but the file is the printer.
    run_state_checklist(run.selection.SEL_KEY, run.selection.SEL_STATE_NAME,
                        run.dest == output::Dest::File ? output::Dest::File : output::Dest::Printer);
}

} // namespace reports
