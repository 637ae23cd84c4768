// The input checks Run makes before a report's generator: each reads one input of the
// selection panel, refuses a missing or malformed one with its message, and otherwise stores
// it in the window's selection as a typed value. A refusal changes no selection value.
// The optional choosers of the detailed and early-and-late reports are read the same way
// just before the report runs.

#include "reports/frmreportsmenu.h"
#include "reports/report_helpers.h"

#include "data/services.h"
#include "sys/basic_text.h"
#include "ui/bound_text_box.h"
#include "ui/dialogs.h"
#include "ui/two_column_combo.h"

#include <cmath>
#include <cstdint>
#include <optional>

namespace reports {

using namespace BRELMOND;

namespace {

// Column indices of the two-column choosers: each row keeps its record key in one column and its
// shown name in the other, as the panel's AddRow calls write them.
constexpr int kKey = ui::TwoColumnCombo::KeyColumn;
constexpr int kName = ui::TwoColumnCombo::NameColumn;

// Message box titles shared by the date checks: the format title for unreadable input, the value
// title for a range whose end comes before its start.
const QString kFormatTitle = QStringLiteral("INVALID DATE FORMAT");
const QString kValueTitle = QStringLiteral("INVALID DATE VALUE");

// The record number a key column holds (keys are written by the panel's own fill).
std::int32_t key_number(const QString &key)
{
    // Val reads the decimal text and lround rounds it to the nearest whole number before
    // narrowing, so a key of "42" gives 42.
    return static_cast<std::int32_t>(std::lround(sys::Val(key)));
}

// A typed date the checks accept: exactly M/D/YYYY.
std::optional<QDate> mdy_date(const QString &text)
{
    // Text that IS_MDY_DATE refuses never reaches the conversion, and a DbError from FIX_DATE also
    // counts as invalid, so callers see only a date or nothing; the changed flag it reports is not
    // used here.
    if (!IS_MDY_DATE(text))
        return std::nullopt;
    try {
        bool changed = false;
        return FIX_DATE(text, -50, changed);
    } catch (const dao::DbError &) {
        return std::nullopt;
    }
}

} // namespace

bool FRMREPORTSMENU::is_year_code(const QString &code)
{
    // True when the catalogue's input bits for the code include InYears, which switches the range
    // check from full dates to whole years.
    return (inputs_of(code) & InYears) != 0;
}

void FRMREPORTSMENU::run_check(Check check)
{
    // Each check sets SELECTION_OK itself, true on success and false through refuse, so the caller
    // reads the flag after this returns.
    switch (check) {
    case Check::CHECK_DATE:
        CHECK_DATE();
        break;
    case Check::CHECK_DATE_RANGE:
    case Check::CHECK_DATE_RANGE_YEARS:
        CHECK_DATE_RANGE();
        break; // the code picks the mode
    case Check::CHECK_SITE:
        CHECK_SITE();
        break;
    case Check::CHECK_MAJOR_AREA:
        CHECK_MAJOR_AREA();
        break;
    case Check::CHECK_MINOR_AREA:
        CHECK_MINOR_AREA();
        break;
    case Check::CHECK_SPECIES:
        CHECK_SPECIES();
        break;
    case Check::CHECK_FAMILY:
        CHECK_FAMILY();
        break;
    case Check::CHECK_MONTH:
        CHECK_MONTH();
        break;
    case Check::CHECK_COUNTRY:
        CHECK_COUNTRY();
        break;
    case Check::CHECK_STATE:
        CHECK_STATE();
        break;
    case Check::CHECK_DOC_RECORD:
        CHECK_DOC_RECORD();
        break;
    }
}

void FRMREPORTSMENU::read_optional_choosers()
{
    Selection &s = selection;
    // Without a catalogue entry no chooser counts as optional, so only the resets below happen.
    const ReportEntry *entry = find_report(REPORT_CODE);
    const unsigned optional = entry ? entry->optional : 0u;
    // Site and areas are always cleared: a code that offers none of them must not be narrowed
    // by what an earlier report chose.
    s.SEL_SITE_ID.clear();
    s.SEL_SITE_NAME.clear();
    s.SITE_IS_LINKED = false;
    s.SEL_MINOR_AREA_ID = 0;
    s.SEL_MAJOR_AREA_ID = 0;
    // The species is reset only where it is optional; a code that requires it keeps the value its
    // earlier check stored.
    if (optional & InSpecies)
        s.SEL_SPECIES_ID = 0;

    // Each check below runs only when its chooser has a row, so chosen_row cannot refuse and
    // SELECTION_OK ends true.
    if ((optional & InSite) && CBOSITE_NAME->ListIndex() >= 0) {
        CHECK_SITE();
        // Linking is looked up after CHECK_SITE has stored the site key it depends on.
        s.SITE_IS_LINKED = site_is_linked(*SIGHTING_DB, s.SEL_SITE_ID);
    }
    if ((optional & InSpecies) && CBOSPECIES->ListIndex() >= 0)
        CHECK_SPECIES();
    // A chosen minor area wins: the major area then stays 0 even if one is also chosen.
    if ((optional & InMinor) && CBOMINOR->ListIndex() >= 0)
        CHECK_MINOR_AREA();
    else if ((optional & InMajor) && CBOMAJOR->ListIndex() >= 0)
        CHECK_MAJOR_AREA();
}

void FRMREPORTSMENU::refuse(const QString &text, const QString &title)
{
    // Every refusal goes through here, and each check returns before assigning, so a failed check
    // leaves SELECTION_OK false and the selection untouched.
    ui::MsgBox(text, ui::vbOKOnly | ui::vbExclamation, title);
    SELECTION_OK = false;
}

// ---- Dates --------------------------------------------------------------------------------

void FRMREPORTSMENU::CHECK_DATE()
{
    // The chooser's text is read rather than a chosen row, so any well-formed M/D/YYYY text
    // passes, listed or not.
    const std::optional<QDate> d = mdy_date(CBODATE->Text());
    if (!d) {
        refuse(QStringLiteral("Invalid DATE format or DATE range. Date must be entered in M/D/YYYY format."),
               kFormatTitle);
        return;
    }
    selection.SINGLE_DATE = *d;
    SELECTION_OK = true;
}

void FRMREPORTSMENU::CHECK_DATE_RANGE()
{
    const QString from = TXTDATE1->text();
    const QString to = TXTDATE2->text();
    QDate begin, end;
    if (!is_year_code(REPORT_CODE)) {
        const std::optional<QDate> b = mdy_date(from);
        // The end is parsed only when the start parsed; either failure gives the same format
        // message.
        const std::optional<QDate> e = b ? mdy_date(to) : std::nullopt;
        if (!b || !e) {
            refuse(QStringLiteral(
                       "Invalid DATE format or DATE range.  Date must be entered in M/D/YYYY format."),
                   kFormatTitle);
            return;
        }
        // Only an end before the start is refused: equal dates make a one-day range.
        if (*e < *b) {
            refuse(QStringLiteral("Ending Date value must be greater than Beginning Date."), kValueTitle);
            return;
        }
        begin = *b;
        end = *e;
    } else {
        const QString badYear = QStringLiteral(
            "Invalid DATE format or DATE range.  Enter a value for Year in YYYY format.");
        double b = 0, e = 0;
        try {
            // Both texts are read as numbers before any range test; only this read can throw in
            // the year branch.
            b = sys::Val(from);
            e = sys::Val(to);
        } catch (const basic::Error &) {
            refuse(badYear, kFormatTitle); // a number too large to read
            return;
        }
        // Only the start year is bounded here; the end year is limited just by the 9999 check
        // below, so 1990 to 2100 is accepted.
        if (b < 1800 || b > 2077) {
            refuse(QStringLiteral("A valid 4-digit Beginning Year value must be entered!"),
                   QStringLiteral("MISSING KEY VALUE"));
            return;
        }
        // Compared before rounding, so 2000 to 1999.7 is refused even though both round to 2000.
        if (b > e) {
            refuse(QStringLiteral("Ending Year value must be greater than Beginning Year value!"), kValueTitle);
            return;
        }
        // Whole years as the 16-bit conversion rounds them (half to even); the calendar
        // ends with 9999.
        const double last = std::nearbyint(e);
        if (last > 9999) {
            refuse(badYear, kFormatTitle);
            return;
        }
        // The range spans whole calendar years: 1995 to 1997 gives 1/1/1995 through 12/31/1997.
        begin = QDate(static_cast<int>(std::nearbyint(b)), 1, 1);
        end = QDate(static_cast<int>(last), 12, 31);
    }
    selection.BEGIN_DATE = begin;
    selection.END_DATE = end;
    SELECTION_OK = true;
}

// ---- Choosers ---------------------------------------------------------------------------------

int FRMREPORTSMENU::chosen_row(ui::TwoColumnCombo *chooser, const QString &message)
{
    // Returns the row index, or -1 with the refusal already shown; every caller stores values only
    // for a row of 0 or more.
    const int row = chooser->ListIndex();
    if (row < 0)
        refuse(message, QStringLiteral("QUERY FAILED"));
    else
        SELECTION_OK = true;
    return row;
}

void FRMREPORTSMENU::CHECK_STATE()
{
    const int row = chosen_row(CBOSTATE, QStringLiteral("A State or Province must first be selected."));
    if (row >= 0) {
        // The key column holds the state code (e.g. AL) and the name column the full name, as
        // fill_fixed_rows writes them.
        selection.SEL_KEY = CBOSTATE->List(row, kKey);
        selection.SEL_STATE_NAME = CBOSTATE->List(row, kName);
    }
}

void FRMREPORTSMENU::CHECK_DOC_RECORD()
{
    const int row = chosen_row(CBODOC, QStringLiteral("A DOCUMENTED RECORD must first be selected."));
    if (row >= 0)
        selection.SEL_RECORD_NO = key_number(CBODOC->List(row, kKey));
}

void FRMREPORTSMENU::CHECK_FAMILY()
{
    const int row = chosen_row(CBOFAMILY, QStringLiteral("A Family must first be selected."));
    if (row >= 0)
        selection.SEL_KEY = CBOFAMILY->List(row, kKey);
}

void FRMREPORTSMENU::CHECK_COUNTRY()
{
    // The country chooser serves both geography reports; the message follows the code's InCountry
    // bit, and any other code gets the continent wording.
    const int row = chosen_row(CBOCOUNTRY, (inputs_of(REPORT_CODE) & InCountry) != 0
                                               ? QStringLiteral("A Country must first be selected.")
                                               : QStringLiteral("A Continent must first be selected."));
    if (row >= 0)
        selection.SEL_KEY = CBOCOUNTRY->List(row, kKey);
}

void FRMREPORTSMENU::CHECK_MAJOR_AREA()
{
    const int row = chosen_row(CBOMAJOR, QStringLiteral("A Major Area must first be selected."));
    if (row >= 0)
        selection.SEL_MAJOR_AREA_ID = key_number(CBOMAJOR->List(row, kKey));
}

void FRMREPORTSMENU::CHECK_MINOR_AREA()
{
    const int row = chosen_row(CBOMINOR, QStringLiteral("A Minor Area must first be selected."));
    if (row >= 0)
        selection.SEL_MINOR_AREA_ID = key_number(CBOMINOR->List(row, kKey));
}

void FRMREPORTSMENU::CHECK_SITE()
{
    const int row = chosen_row(CBOSITE_NAME, QStringLiteral("A SITE must first be selected."));
    if (row >= 0) {
        // The site key is kept as text, unlike the numeric area and species keys.
        selection.SEL_SITE_ID = CBOSITE_NAME->List(row, kKey);
        selection.SEL_SITE_NAME = CBOSITE_NAME->List(row, kName);
    }
}

void FRMREPORTSMENU::CHECK_SPECIES()
{
    const int row = chosen_row(CBOSPECIES, QStringLiteral("A Speces must first be selected."));
    if (row >= 0)
        selection.SEL_SPECIES_ID = key_number(CBOSPECIES->List(row, kKey));
}

void FRMREPORTSMENU::CHECK_MONTH()
{
    // The month of the chosen row: a typed "ja" that found JAN stores JAN.
    const int row = chosen_row(CBOMONTH, QStringLiteral("A MONTH must first be selected."));
    if (row >= 0)
        selection.SEL_KEY = CBOMONTH->List(row, kName);
}

} // namespace reports
