// The selection panel of the reports window: what a report code shows (its inputs, the
// output choices and the first focus, all read from the report catalogue), the one-time fill
// of the choosers, the minor areas of the chosen major area, and the switch of the species
// chooser between the world list and the default list.

#include "reports/frmreportsmenu.h"

#include "data/brelmond.h"
#include "data/frmpleasewait.h"
#include "data/services.h"
#include "reports/selection_queries.h"
#include "sys/basic_text.h"
#include "ui/bound_text_box.h"
#include "ui/dialogs.h"
#include "ui/layout.h"
#include "ui/palette.h"
#include "ui/recordset_lists.h"
#include "ui/screen.h"
#include "ui/two_column_combo.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace reports {

using namespace BRELMOND;

namespace {

// Menu captions for the species-list switch: the caption shown names the list a click will load,
// and MNUINVOKE_Click compares against them to know which list to load.
const QString kWorldCaption = QStringLiteral("Invoke World List ...");
const QString kDefaultCaption = QStringLiteral("Invoke Default List ...");

// Runs a fill query into the scratch recordset, hands each row to add, and closes it.
template <class AddRow>
void read_rows(const ReportQuery &query, AddRow add)
{
    // SQL_TEXT keeps the text of the query being run, and PARAM_RS is the one scratch recordset
    // every fill shares, so one fill must finish before the next opens it.
    SQL_TEXT = query.sql;
    // Opened forward-only: rows are read once, first to last, then closed; on an engine error it
    // is left open for the caller to close, as with_retry does.
    PARAM_RS = SIGHTING_DB->OpenRecordset(query.sql, dao::RecordsetType::ForwardOnly, query.params);
    for (; !PARAM_RS->Eof(); PARAM_RS->MoveNext())
        add(*PARAM_RS);
    PARAM_RS->Close();
}

QString text_of(const dao::Recordset &rs, const char *field)
{
    // Text fields come back with trailing blanks trimmed, so shown names and text keys carry no
    // padding.
    return sys::RTrim(rs.Field(QLatin1String(field)).toString());
}

QString number_of(const dao::Recordset &rs, const char *field)
{
    // Numeric keys are written as whole-number decimal text, the form key_number reads back.
    return QString::number(rs.Field(QLatin1String(field)).toLongLong());
}

// Runs a step of a fill; on an engine error the error policy may grant a retry (after
// undo), otherwise false.
template <class Step, class Undo>
bool with_retry(Step step, Undo undo)
{
    // Each failure closes the scratch recordset and clears what the step added before asking
    // HANDLE_ERROR; only a return of 1 runs the whole step again from the start, so a retry does
    // not add rows twice.
    for (;;) {
        try {
            step();
            return true;
        } catch (const dao::DbError &err) {
            close_quietly(PARAM_RS);
            undo();
            ui::arrow();
            if (HANDLE_ERROR(err) != 1)
                return false;
        }
    }
}

} // namespace

// ---- SETUP_REPORT ---------------------------------------------------------------------------

void FRMREPORTSMENU::SETUP_REPORT()
{
    // While a report is being set up, Exit and the menus are locked and Cancel and Run take over.
    CMDEXIT->setEnabled(false);
    CMDCANCEL->show();
    CMDRUN->show();
    set_menus_enabled(false);
    CBOMINOR->Clear();
    // The window never opens without sites, so an empty site chooser means a first report.
    if (CBOSITE_NAME->ListCount() == 0 && !fill_choosers()) {
        // If the fill fails without a retry, Cancel undoes the setup and nothing further runs.
        CMDCANCEL_Click();
        return;
    }
    // Defaults for every code: output to the screen, the range label worded for dates, and cyan
    // choosers; show_inputs and show_destinations then change what the code needs, so one report's
    // settings do not carry into the next.
    OUTPUT_DEST = QStringLiteral("S");
    LBLREPNAME->show();
    SET_REPORT_CAPTION();
    SELECTION_OK = true;
    LBLDATE1->setText(QStringLiteral("Enter a Range of Dates From:"));
    SET_BACKCOLOR(ui::palette::Cyan, {CBOMAJOR, CBOMINOR, CBOSITE_NAME, CBOSPECIES});
    // A code missing from the catalogue shows no inputs or output choices, but Run is still
    // enabled below.
    if (const ReportEntry *e = find_report(REPORT_CODE)) {
        show_inputs(*e);
        show_destinations(e->destinations, e->preset);
        if (QWidget *first = control(e->firstFocus))
            first->setFocus();
    }
    CMDCANCEL->setEnabled(true);
    CMDRUN->setEnabled(true);
}

void FRMREPORTSMENU::show_inputs(const ReportEntry &e)
{
    const unsigned in = e.inputs;
    // The helper only shows; it never hides a control, so controls shown by an earlier report are
    // not hidden here.
    const auto show = [this](bool on, std::initializer_list<QWidget *> ws) {
        if (on)
            SET_CONTROLS_VISIBLE(true, ws);
    };
    // The detail filters come first; they show the date range, site and area choosers, which the
    // input bits below may show again without harm.
    if (e.optional & InSite)
        SETUP_DETAIL_FILTERS();
    if (in & (InDay | InBefore | InAfter)) {
        // When several bits are set, InBefore wins over InAfter, and either wins over the
        // equal-date wording of InDay.
        LBLDATE->setText(in & InBefore  ? QStringLiteral("Retrieve all Records Less Than This Date:")
                         : in & InAfter ? QStringLiteral("Retrieve all Records Greater Than This Date:")
                                        : QStringLiteral("Retrieve All Records Equal To This Date:"));
        show(true, {LBLDATE, CBODATE});
    }
    if (in & InYears)
        LBLDATE1->setText(QStringLiteral("Enter a Range of Years From:"));
    show(in & (InDates | InYears), {LBLDATE1, TXTDATE1, LBLDATE2, TXTDATE2});
    show(in & InMonth, {LBLMONTH, CBOMONTH});
    show(in & InSite, {LBLSITE_NAME, CBOSITE_NAME});
    show(in & InMajor, {LBLMAJOR, CBOMAJOR});
    show(in & InMinor, {LBLMINOR, CBOMINOR});
    show(in & InSpecies, {LBLSPECIES, CBOSPECIES});
    show(in & InFamily, {LBLFAMILY, CBOFAMILY});
    show(in & InRecord, {LBLDOC, CBODOC});
    if (in & InState) {
        // The state chooser borrows the major-area label, renaming it.
        LBLMAJOR->setText(QStringLiteral("Select State or Province:"));
        show(true, {LBLMAJOR, CBOSTATE});
    }
    if (in & (InCountry | InContinent)) {
        // The chooser is refilled on every setup, because the same control holds countries or
        // continents depending on the code.
        fill_countries(in & InContinent);
        show(true, {LBLCOUNTRY, CBOCOUNTRY});
    }
    // QREMARKS: the species is an optional filter without the detail filters.
    if ((e.optional & InSpecies) && !(e.optional & InSite))
        SET_BACKCOLOR(ui::palette::Green, {CBOSPECIES});
}

void FRMREPORTSMENU::SETUP_DETAIL_FILTERS()
{
    const ReportEntry *e = find_report(REPORT_CODE);
    if (!e)
        return;
    // The species chooser turns green only where the report can run for all species.
    SET_BACKCOLOR(ui::palette::Green, {CBOMAJOR, CBOMINOR, CBOSITE_NAME});
    if (e->optional & InSpecies)
        SET_BACKCOLOR(ui::palette::Green, {CBOSPECIES});
    SET_CONTROLS_VISIBLE(true, {LBLDATE1, LBLDATE2, TXTDATE1, TXTDATE2, LBLSITE_NAME, CBOSITE_NAME, LBLMAJOR,
                                LBLMINOR, CBOMAJOR, CBOMINOR, LBLPRINT});
    // A family report shows the family chooser in place of the species chooser.
    if (e->inputs & InFamily)
        SET_CONTROLS_VISIBLE(true, {LBLFAMILY, CBOFAMILY});
    else
        SET_CONTROLS_VISIBLE(true, {CBOSPECIES, LBLSPECIES});
}

void FRMREPORTSMENU::SET_BACKCOLOR(const QColor &colour, std::initializer_list<QWidget *> controls)
{
    for (QWidget *w : controls)
        ui::set_back_color(w, colour);
}

// ---- Output choices -------------------------------------------------------------------------

void FRMREPORTSMENU::show_destinations(unsigned destinations, const QString &preset)
{
    // The option buttons are indexed screen, file, printer, matching the letters S, F and P in
    // OPTOUTPUT_Click.
    const unsigned bits[] = {ToScreen, ToFile, ToPrinter};
    for (int i = 0; i < 3; ++i)
        OPTOUTPUT[i]->setVisible(destinations & bits[i]);
    LBLPRINT->setVisible(destinations != 0);
    if (destinations == 0)
        return; // these reports answer in a message box
    // The preset letter picks the button: "F" gives 1, "P" gives 2, and anything else, empty
    // included, falls back to the screen at 0.
    const int chosen = preset == QLatin1String("F") ? 1 : preset == QLatin1String("P") ? 2 : 0;
    OPTOUTPUT[chosen]->setChecked(true);
    OPTOUTPUT_Click(chosen); // also when it was already the selected option
}

void FRMREPORTSMENU::OPTOUTPUT_Click(int index)
{
    static const char *letters[] = {"S", "F", "P"};
    // An index outside 0 to 2 leaves OUTPUT_DEST as it was.
    if (index >= 0 && index < 3)
        OUTPUT_DEST = QString::fromLatin1(letters[index]);
}

// ---- The choosers' rows -----------------------------------------------------------------------

void FRMREPORTSMENU::fill_fixed_rows()
{
    // The codes the state check-list looks up in the reference book (a few are not the
    // postal abbreviations).
    static const char *const states[][2] = {{"Alabama", "AL"},
                                            {"Alaska", "AK"},
                                            {"Alberta", "AB"},
                                            {"Arizona", "AZ"},
                                            {"Arkansas", "AR"},
                                            {"British Columbia", "BC"},
                                            {"California", "CA"},
                                            {"Colorado", "CO"},
                                            {"Connecticut", "CT"},
                                            {"Delaware", "DE"},
                                            {"Florida", "FL"},
                                            {"Georgia", "GA"},
                                            {"Idaho", "ID"},
                                            {"Illinois", "IL"},
                                            {"Indiana", "IN"},
                                            {"Iowa", "IA"},
                                            {"Kansas", "KS"},
                                            {"Kentucky", "KY"},
                                            {"Louisiana", "LA"},
                                            {"Maine", "ME"},
                                            {"Manitoba", "MB"},
                                            {"Maryland", "MD"},
                                            {"Massachusetts", "MA"},
                                            {"Michigan", "MI"},
                                            {"Minnesota", "MN"},
                                            {"Mississippi", "MS"},
                                            {"Missouri", "MO"},
                                            {"Montana", "MT"},
                                            {"Nebraska", "NE"},
                                            {"Nevada", "NV"},
                                            {"New Brunswick", "NB"},
                                            {"New Hampshire", "NH"},
                                            {"New Jersey", "NJ"},
                                            {"New Mexico", "NM"},
                                            {"New York", "NY"},
                                            {"Newfoundland", "NF"},
                                            {"North Carolina", "NC"},
                                            {"North Dakota", "ND"},
                                            {"Northwest Territories", "NW"},
                                            {"Nova Scotia", "NS"},
                                            {"Ohio", "OH"},
                                            {"Oklahoma", "OK"},
                                            {"Ontario", "ON"},
                                            {"Oregon", "OR"},
                                            {"Pennsylvania", "PA"},
                                            {"Prince Edward Island", "PE"},
                                            {"Quebec", "QU"},
                                            {"Rhode Island", "RI"},
                                            {"Saskatchewan", "SA"},
                                            {"South Carolina", "SC"},
                                            {"South Dakota", "SD"},
                                            {"Tennessee", "TN"},
                                            {"Texas", "TX"},
                                            {"Utah", "UT"},
                                            {"Vermont", "VT"},
                                            {"Virginia", "VA"},
                                            {"Washington", "WA"},
                                            {"West Virginia", "WV"},
                                            {"Wisconsin", "WI"},
                                            {"Wyoming", "WY"},
                                            {"Yukon Territory", "YU"}};
    // Each row shows the full name and keeps the code in the key column, where CHECK_STATE reads
    // it.
    for (const auto &state : states)
        CBOSTATE->AddRow(QString::fromLatin1(state[0]), QString::fromLatin1(state[1]));
    // Month rows have the abbreviation as their name and an empty key.
    for (const char *month :
         {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"})
        CBOMONTH->AddRow(QString::fromLatin1(month), QString());
}

bool FRMREPORTSMENU::fill_choosers()
{
    // The wait label is shown and events are processed before the queries, so the message paints
    // while the database is read.
    LBLWAIT->setText(QStringLiteral("Accessing Database.  Please wait ..."));
    LBLWAIT->show();
    ui::hourglass();
    ui::do_events();
    // The undo clears only the five choosers the step fills, so a retry starts them from empty;
    // the species chooser is filled separately.
    const auto undo = [this] {
        for (ui::TwoColumnCombo *c : {CBODATE, CBOSITE_NAME, CBODOC, CBOMAJOR, CBOFAMILY})
            c->Clear();
    };
    const bool done = with_retry(
        [this] {
            read_rows(census_dates_query(), [this](const dao::Recordset &rs) {
                CBODATE->AddRow(sys::date_text(rs.Field(QStringLiteral("DATE")).toDate()), QString());
            });
            // SITE_RS is an already open recordset; an empty one has both BOF and EOF set and is
            // skipped, otherwise MoveFirst rewinds it because it may have been read before.
            if (!(SITE_RS->BOF() && SITE_RS->Eof()))
                for (SITE_RS->MoveFirst(); !SITE_RS->Eof(); SITE_RS->MoveNext())
                    CBOSITE_NAME->AddRow(text_of(*SITE_RS, "SITE_NAME"), text_of(*SITE_RS, "SITE_ID"));
            read_rows(documented_records_query(), [this](const dao::Recordset &rs) {
                // Each documented record shows as species name, two dashes and the date, keyed by
                // its record number.
                CBODOC->AddRow(text_of(rs, "SPEC_NAME") + QStringLiteral("--")
                                   + sys::date_text(rs.Field(QStringLiteral("DATE")).toDate()),
                               number_of(rs, "RECORD_NO"));
            });
            read_rows(major_areas_query(), [this](const dao::Recordset &rs) {
                CBOMAJOR->AddRow(text_of(rs, "MAJ_AREA_NAME"), number_of(rs, "MAJ_AREA_ID"));
            });
            read_rows(families_query(), [this](const dao::Recordset &rs) {
                CBOFAMILY->AddRow(text_of(rs, "FAMILY_NAME"), text_of(rs, "FAMILY_ID"));
            });
        },
        undo);
    // A switch of the species list made before this first report has loaded its list
    // already: it stays, so no species shows twice.
    if (done && !species_loaded_)
        fill_species(world_list_);
    // On every outcome the cursor is restored and the wait label is hidden, left with the running
    // wording.
    ui::arrow();
    LBLWAIT->setText(QStringLiteral("Executing Report, Please Wait ..."));
    LBLWAIT->hide();
    return done;
}

void FRMREPORTSMENU::fill_species(bool world)
{
    // Cleared first, so a switch between lists replaces rather than adds rows.
    CBOSPECIES->Clear();
    // species_loaded_ is true only when the read succeeded, which is what fill_choosers tests to
    // avoid loading the list a second time.
    species_loaded_ = with_retry(
        [&] {
            read_rows(species_chooser_query(world, DEFAULT_LIST_ID), [this](const dao::Recordset &rs) {
                CBOSPECIES->AddRow(text_of(rs, "SPEC_NAME"), number_of(rs, "SPECIES_ID"));
            });
        },
        [this] { CBOSPECIES->Clear(); });
    // The warning appears only after a successful read that found no rows; a world list with no
    // species gives the same wording.
    if (species_loaded_ && CBOSPECIES->ListCount() == 0)
        ui::MsgBox(QStringLiteral("Note: your default list currently contains no species."),
                   ui::vbOKOnly | ui::vbCritical, QStringLiteral("MISSING KEY VALUE"));
}

void FRMREPORTSMENU::fill_countries(bool continents)
{
    // The busy cursor lasts until the function returns.
    ui::HourglassScope busy;
    CBOCOUNTRY->Clear();
    CBOCOUNTRY->setColumnHeader(ui::TwoColumnCombo::NameColumn, continents
                                                                    ? QStringLiteral("Name of Continent")
                                                                    : QStringLiteral("Name of Country"));
    // The retry result is not kept: a fill that fails for good leaves the chooser empty while the
    // label still changes below.
    with_retry(
        [&] {
            read_rows(continents ? continents_query() : countries_query(), [&](const dao::Recordset &rs) {
                CBOCOUNTRY->AddRow(text_of(rs, continents ? "NAME_OF_CONTINENT" : "NAME_OF_COUNTRY"),
                                   text_of(rs, continents ? "CONTINENT_ID" : "COUNTRY_ID"));
            });
        },
        [this] { CBOCOUNTRY->Clear(); });
    LBLCOUNTRY->setText(continents ? QStringLiteral("Execute Report For This Continent:")
                                   : QStringLiteral("Execute Report For This Country:"));
}

// ---- Minor areas ------------------------------------------------------------------------------

void FRMREPORTSMENU::FILL_MINOR_AREAS()
{
    // Does nothing for a code whose minor-area chooser is hidden.
    if (!ui::visible(CBOMINOR))
        return;
    const int row = CBOMAJOR->ListIndex();
    // With no major area chosen the key used is 0.
    const double major = row < 0 ? 0 : sys::Val(CBOMAJOR->List(row, ui::TwoColumnCombo::KeyColumn));
    bool found = false;
    with_retry(
        [&] {
            // fill_group takes the rows of the shared minor-area recordset whose MAJ_AREA_ID
            // equals major, shown by name and keyed by id, and returns whether any were found.
            found = ui::fill_group(CBOMINOR, *MINOR_AREAS_BY_MAJOR_RS, QStringLiteral("MAJ_AREA_ID"), major,
                                   QStringLiteral("MIN_AREA_NAME"), QStringLiteral("MINOR_AREA_ID"));
        },
        [this] { CBOMINOR->Clear(); });
    // found also stays false when the fill failed without a retry, so the message shows then too.
    if (!found)
        ui::MsgBox(QStringLiteral("No minor areas exist for this major area."),
                   ui::vbOKOnly | ui::vbExclamation, QStringLiteral("SEARCH FAILED"));
}

void FRMREPORTSMENU::major_area_chosen()
{
    // Only the reports that ask for a minor area too.
    if (!ui::visible(CBOMINOR) || !ui::visible(CBOMAJOR))
        return;
    // Cleared first so no rows of the previously chosen major area remain.
    CBOMINOR->Clear();
    FILL_MINOR_AREAS();
    // Focus moves on to the minor area as the next input.
    CBOMINOR->setFocus();
}

// ---- World list and default list --------------------------------------------------------------

void FRMREPORTSMENU::MNUINVOKE_Click()
{
    QAction *invoke = MNU.value(QStringLiteral("MNUINVOKE"));
    // The caption still names the list this click asks for: "Invoke World List ..." means switch
    // to the world list, after which the caption offers the default list back.
    world_list_ = invoke->text() == kWorldCaption;
    invoke->setText(world_list_ ? kDefaultCaption : kWorldCaption);
    ui::hourglass();
    CBOSPECIES->Clear();
    // The window hides behind the please-wait form while the species load, and comes back only if
    // it was showing before the click.
    const bool wasShown = isVisible();
    FRMPLEASEWAIT::Show();
    hide();
    ui::do_events();
    fill_species(world_list_);
    ui::arrow();
    FRMPLEASEWAIT::Unload();
    if (wasShown) {
        ui::show_active(this); // the keyboard comes back with it
        FOCUS_EXIT();
    }
}

} // namespace reports
