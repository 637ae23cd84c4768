#pragma once
// The report catalogue: one row per report code, in menu order, with everything the reports
// window needs to offer and run it: its menu entry and caption, the inputs and destinations
// the selection panel shows with the input that takes the focus first, the checks Run makes
// (with the input that takes the focus when one fails), the text Run asks for where the report
// needs one, and the report itself (its query and its generator). The selection panel, Run and
// the tests all read this one table.

#include "output/report_output.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <cstdint>
#include <optional>
#include <vector>

namespace reports {

// The inputs of the selection panel, by control.
enum class Control {
    None,
    TXTDATE1,
    CBODATE,
    CBOSITE_NAME,
    CBOMAJOR,
    CBOMINOR,
    CBOSPECIES,
    CBOFAMILY,
    CBOMONTH,
    CBOCOUNTRY,
    CBOSTATE,
    CBODOC,
    OPTOUTPUT0, // the Screen choice
};

// What the panel shows for a code (several at once).
enum Input : unsigned {
    InDay = 1u << 0,       // the date chooser, "equal to"
    InBefore = 1u << 1,    // the date chooser, "less than"
    InAfter = 1u << 2,     // the date chooser, "greater than"
    InDates = 1u << 3,     // the two date boxes
    InYears = 1u << 4,     // the two date boxes holding years
    InSite = 1u << 5,
    InMajor = 1u << 6,
    InMinor = 1u << 7,
    InSpecies = 1u << 8,
    InFamily = 1u << 9,
    InMonth = 1u << 10,
    InRecord = 1u << 11,
    InState = 1u << 12,
    InCountry = 1u << 13,
    InContinent = 1u << 14,
};

// The destinations offered.
enum Destination : unsigned { ToScreen = 1u << 0, ToFile = 1u << 1, ToPrinter = 1u << 2 };

enum class Check {
    CHECK_DATE,
    CHECK_DATE_RANGE,       // dates
    CHECK_DATE_RANGE_YEARS, // the same check in its year mode
    CHECK_SITE,
    CHECK_MAJOR_AREA,
    CHECK_MINOR_AREA,
    CHECK_SPECIES,
    CHECK_FAMILY,
    CHECK_MONTH,
    CHECK_COUNTRY,
    CHECK_STATE,
    CHECK_DOC_RECORD,
};

struct CheckStep
{
    Check check;
    Control focus; // takes the focus when the check fails
};

// What the user chose, as typed values: the selection a run's query is made from.
struct Selection
{
    QDate BEGIN_DATE;
    QDate END_DATE;
    QDate SINGLE_DATE;
    std::int32_t SEL_RECORD_NO = 0;
    std::int32_t SEL_MINOR_AREA_ID = 0;
    std::int32_t SEL_MAJOR_AREA_ID = 0;
    std::int32_t SEL_SPECIES_ID = 0;
    QString SEL_KEY;
    QString SEL_SITE_ID;
    QString SEL_SITE_NAME;
    bool SITE_IS_LINKED = false;
    // The state of the state check-list as its chooser shows it (its id is SEL_KEY).
    QString SEL_STATE_NAME;
    QString REMARKS_SEARCH;
    QString OBSERVER_SEARCH;
    // A detailed report of a family or one species reads its sightings species by species
    // rather than visit by visit (worked out from the records by reports::read_by_species
    // before the run).
    bool READ_BY_SPECIES = false;
};

// How the dates of the selection narrow a report: one day (SINGLE_DATE), records before or
// after it, or the range BEGIN_DATE to END_DATE (whole years where the panel asks for years).
enum class Dates { Any, Day, Before, After, Range };
// The place the user must choose.
enum class Place { Anywhere, Site, MajorArea, MinorArea, Country, Continent };
// What else narrows a report: a family, a month, typed remarks, a typed observer.
enum class Filter { None, Family, Month, Remarks, Observer };
// How rows are gathered into the lines of a report: the first and last date of each year, or
// of the whole range in calendar-day order.
enum class Grouping { None, EachYear, WholeRange };

// What sets a report apart from the other codes its query builder and generator serve. The
// builders and generators read these, never the code. Dates, place and filter follow from the
// inputs the row shows and the text it asks for; the rest is stated in the row.
struct Variant
{
    Dates dates = Dates::Any;
    Place place = Place::Anywhere;
    Filter filter = Filter::None;
    Grouping grouping = Grouping::None;
    // The day list without site names and remarks.
    bool brief = false;
    // The title before what was chosen, where the codes of one generator are titled apart
    // (census visits, detailed reports, early and late dates); empty elsewhere.
    QString title;
};

// A report query: its text in the desktop dialect and the values bound to its "?".
struct ReportQuery
{
    QString sql;
    QVariantList params;
};

struct ReportEntry;

// What a generator works with: its catalogue row, the selection the panel gathered (which the
// generator may complete with what it looks up), the destination, the sighting database, and
// the screen lists of the window a run to the screen writes to.
struct ReportRun
{
    const ReportEntry &report;
    Selection &selection;
    output::Dest dest = output::Dest::Screen;
    dao::Database &database;
    output::ScreenLists *screen = nullptr;
};

using QueryBuilder = ReportQuery (*)(const Variant &, const Selection &);
using Generator = void (*)(ReportRun &);

// A text Run asks for once the checks passed; an empty answer cancels the report.
struct Prompt
{
    QString text;
    QString title;
    QString Selection::*answer = nullptr; // where the answer goes, without outer blanks
};

struct ReportEntry
{
    QString code;
    QString menu;    // the name of the menu entry that chooses it (MNU...)
    QString caption; // LBLREPNAME
    unsigned inputs = 0;
    unsigned optional = 0; // inputs shown green: optional filters
    unsigned destinations = 0;
    QString preset;        // OUTPUT_DEST the panel starts with
    Control firstFocus = Control::None;
    std::vector<CheckStep> checks;
    std::optional<Prompt> prompt;   // asked after the checks
    Variant variant;
    QueryBuilder query = nullptr;   // the report's query; none where it reads a table directly
    Generator generate = nullptr;   // what Run calls after the checks
};

// The 40 codes in menu order.
const std::vector<ReportEntry> &catalogue();
// The row of a code (exact, case-sensitive), or nullptr.
const ReportEntry *find_report(const QString &code);
// The inputs the row of a code shows; none for a code without a row.
unsigned inputs_of(const QString &code);

} // namespace reports

namespace reports {

// What an entry that runs at once from the idle window does (a list file, a total), on the
// sighting database it is handed.
using AtOnce = output::RunResult (*)(dao::Database &);

// What an entry does to the reports window itself rather than through a report.
enum class WindowCommand {
    None,
    YearToDateAllLocations, // the year-to-date total of every location
    InvokeWorldList,        // the species chooser between every species and the default list
};

// The menus of the reports window, in order. An entry with a code chooses that report (its
// name is the menu of the code's row); an entry without one and without children runs at
// once, gives the window a command, or is a separator (caption "-").
struct MenuNode
{
    QString name;    // MNU...
    QString caption; // "&" marks the access key
    QString code;
    std::vector<MenuNode> children;
    AtOnce run = nullptr; // once built
    WindowCommand command = WindowCommand::None;
};
const std::vector<MenuNode> &menu_tree();

} // namespace reports
