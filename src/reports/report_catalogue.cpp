/*
 * Builds the table of reports and the menu tree that chooses among them. Each call to row turns
 * one report's code, menu name, caption, input bits, destinations, first control, check steps,
 * query builder and generator into a ReportEntry. It also derives the entry's preset destination
 * and its Variant (date kind, place, filter) from those bits. titled and brief then adjust the
 * variant. make_menus nests the entries under submenus and links report nodes to rows by code
 * through find_report. catalogue() and menu_tree() each build their vector once on first call, and
 * building the menus builds the catalogue first.
 */
#include "reports/report_catalogue.h"

#include "reports/detail/census_visits.h"
#include "reports/detail/detail_records.h"
#include "reports/detail/early_late.h"
#include "reports/detail/doc_report.h"
#include "reports/report_queries.h"
#include "reports/lists/checklists.h"
#include "reports/lists/reference_lists.h"
#include "reports/species/life_list.h"
#include "reports/species/species_lists.h"
#include "reports/stats/area_tally.h"
#include "reports/stats/one_number.h"
#include "reports/stats/per_year.h"

#include <utility>

namespace reports {

namespace {

using C = Control;
using K = Check;

// Destination masks. SFP offers screen, file and printer, and SF leaves out the printer. FP has no
// screen, so row presets such rows to file. Rows given 0 (YEARTODATE, MAX, the MINORNUM three)
// still preset "S".
constexpr unsigned SFP = ToScreen | ToFile | ToPrinter;
constexpr unsigned SF = ToScreen | ToFile;
constexpr unsigned FP = ToFile | ToPrinter;
// The place filters of the detailed and early/late reports. Those rows pass this mask as optional
// too, so variant_of never takes their place from it.
constexpr unsigned kDetailFilters = InSite | InMajor | InMinor;

// The dates, the place and the filter of a report are those the user enters: the inputs the
// panel requires (optional filters narrow any variant alike) and the text Run asks for.
Variant variant_of(unsigned inputs, unsigned optional, const std::optional<Prompt> &prompt)
{
    // Fields that no branch below sets keep Variant's own defaults.
    Variant v;
    // The first matching bit sets the date kind, in the order Day, Before, After, then Dates or
    // Years as a Range. For example, MINORNUM2 (InMajor | InMinor | InBefore) gets Before, and
    // NUMSPECYR (InYears) gets Range.
    if (inputs & InDay)
        v.dates = Dates::Day;
    else if (inputs & InBefore)
        v.dates = Dates::Before;
    else if (inputs & InAfter)
        v.dates = Dates::After;
    else if (inputs & (InDates | InYears))
        v.dates = Dates::Range;
    // Only required inputs set the place. In ALLSPECIES everything except InDates is optional, so
    // required is just InDates and the place is left unset. In MINORNUM both InMajor and InMinor
    // are required, and the minor test comes first, so the narrowest place wins: MinorArea.
    const unsigned required = inputs & ~optional;
    if (required & InMinor)
        v.place = Place::MinorArea;
    else if (required & InMajor)
        v.place = Place::MajorArea;
    else if (required & InSite)
        v.place = Place::Site;
    else if (required & InCountry)
        v.place = Place::Country;
    else if (required & InContinent)
        v.place = Place::Continent;
    // Unlike the place, the filter reads every input bit, optional or not, then the prompt. Family
    // comes before Month, and the prompt's answer member tells a remarks search from an observer
    // search. QREMARKS therefore gets Remarks, CENSUS4 gets Observer, and MONTH (no InFamily) gets
    // Month.
    if (inputs & InFamily)
        v.filter = Filter::Family;
    else if (inputs & InMonth)
        v.filter = Filter::Month;
    else if (prompt && prompt->answer == &Selection::REMARKS_SEARCH)
        v.filter = Filter::Remarks;
    else if (prompt && prompt->answer == &Selection::OBSERVER_SEARCH)
        v.filter = Filter::Observer;
    // Returned by value into the entry; titled and brief change the copy inside the entry
    // afterwards.
    return v;
}

// Every input is required unless optional names it (0 by default). With no prompt, Run asks for no
// text, and the filter can only come from InFamily or InMonth.
ReportEntry row(const char *code, const char *menu, const char *caption, unsigned inputs,
                unsigned destinations, Control focus, std::vector<CheckStep> checks, QueryBuilder query,
                Generator generate, unsigned optional = 0, std::optional<Prompt> prompt = std::nullopt)
{
    // Starts from a default entry; every field set below comes straight from an argument, except
    // preset and variant.
    ReportEntry e;
    e.code = QString::fromLatin1(code);
    e.menu = QString::fromLatin1(menu);
    e.caption = QString::fromLatin1(caption);
    e.inputs = inputs;
    e.optional = optional;
    e.destinations = destinations;
    // File first where the screen is not offered; the screen otherwise (and for the reports
    // that answer in a message box).
    e.preset = (destinations & ToScreen) || destinations == 0 ? QStringLiteral("S") : QStringLiteral("F");
    // The control the panel focuses first for this report, for example CBODATE when a date must be
    // chosen along with an area.
    e.firstFocus = focus;
    e.checks = std::move(checks);
    e.prompt = std::move(prompt);
    // This must come after the prompt is moved into e: it reads e.prompt, not the moved-from
    // parameter, which no longer holds the prompt.
    e.variant = variant_of(inputs, optional, e.prompt);
    // May be nullptr, as for DAYS, whose generator walks the census dates itself.
    e.query = query;
    e.generate = generate;
    return e;
}

// The row with the title its generator gives it, and how its rows are gathered.
ReportEntry titled(ReportEntry e, const char *title, Grouping grouping = Grouping::None)
{
    // Overwrites what variant_of left, so it wraps the finished row. The title is a prefix: each
    // of these titles ends in a space or ": " for the generator to append to.
    e.variant.title = QString::fromLatin1(title);
    e.variant.grouping = grouping;
    return e;
}

// Marks the shorter form of a report.
ReportEntry brief(ReportEntry e)
{
    // SPECDAY2 differs from SPECDAY1 only by this flag, and its menu caption promises no site
    // names or remarks.
    e.variant.brief = true;
    return e;
}

// The order of the rows is the order find_report searches. A repeated code would be shadowed by
// its first row.
std::vector<ReportEntry> make_catalogue()
{
    // Each step pairs a check with a panel control. A row lists its steps in the order they are to
    // run, for example {minor, date} for the area-and-date reports.
    const CheckStep major{K::CHECK_MAJOR_AREA, C::CBOMAJOR};
    // The minor-area step names CBOMAJOR, not CBOMINOR, because the minor chooser depends on the
    // major one.
    const CheckStep minor{K::CHECK_MINOR_AREA, C::CBOMAJOR}; // the minor areas follow the major one
    // The single-date step goes with CBODATE, and the range and year steps with the first date
    // box.
    const CheckStep date{K::CHECK_DATE, C::CBODATE};
    const CheckStep range{K::CHECK_DATE_RANGE, C::TXTDATE1};
    // Same control as range but a different check: the year reports type years, not full dates,
    // into TXTDATE1 and TXTDATE2.
    const CheckStep years{K::CHECK_DATE_RANGE_YEARS, C::TXTDATE1};
    const CheckStep site{K::CHECK_SITE, C::CBOSITE_NAME};
    const CheckStep species{K::CHECK_SPECIES, C::CBOSPECIES};
    const CheckStep country{K::CHECK_COUNTRY, C::CBOCOUNTRY};

    // A prompt carries the question, the box title and the Selection member that receives the
    // answer. variant_of compares that member pointer to pick the Observer filter.
    const Prompt observer{QStringLiteral("Enter a unique string of letters that appear in the name of the "
                                         "desired OBSERVER:"),
                          QStringLiteral("SPECIFY NAME OF OBSERVER"), &Selection::OBSERVER_SEARCH};
    // Used only by QREMARKS. Its member pointer gives that row the Remarks filter.
    const Prompt remarks{QStringLiteral("To find all bird records for which you've entered a specific "
                                        "REMARK, please enter a unique string of letters and/or numbers "
                                        "that match all or a portion of the REMARKS text you wish to find:"),
                         QStringLiteral("SPECIFY TEXT OF REMARKS"), &Selection::REMARKS_SEARCH};

    // DAYS has no query: it walks the census dates through their index.
    return {
        row("YEARTODATE", "MNUYTDMAJOR", "Number of Species Seen This Year in a Major Area", InMajor, 0,
            C::CBOMAJOR, {major}, year_to_date_query, REPORT_YEAR_TO_DATE_OF_AREA),
        row("MAX", "MNUMAX", "Maximum Number Seen for a Species", InSpecies, 0, C::CBOSPECIES, {species},
            high_count_query, REPORT_HIGH_COUNT),
        row("MINORNUM", "MNUCOUNTYNUM1", "Number of Species Seen in a Minor Area", InMajor | InMinor, 0,
            C::CBOMAJOR, {minor}, minor_area_total_query, REPORT_MINOR_AREA_TOTAL),
        row("MINORNUM2", "MNUCOUNTYNUM2", "Number of Species Seen in a Minor Area Before a Given Date",
            InMajor | InMinor | InBefore, 0, C::CBODATE, {minor, date}, minor_area_total_query,
            REPORT_MINOR_AREA_TOTAL),
        row("MINORNUM3", "MNUCOUNTYNUM3", "Number of Species Seen in a Minor Area After a Given Date",
            InMajor | InMinor | InAfter, 0, C::CBODATE, {minor, date}, minor_area_total_query,
            REPORT_MINOR_AREA_TOTAL),
        row("CHECKL", "MNUCHECK2", "Print Checklist for a Specific State or Province", InState, FP,
            C::CBOSTATE, {{K::CHECK_STATE, C::CBOSTATE}}, state_checklist_query, RUN_STATE_CHECKLIST),
        row("SPECDAY1", "MNUDAY_LIST(0)", "List of Species Seen in a Day", InDay, SFP, C::CBODATE, {date},
            day_query, REPORT_DAY_LIST),
        brief(row("SPECDAY2", "MNUDAY_LIST(1)", "List of Species Seen in a Day", InDay, SFP, C::CBODATE,
                  {date}, day_query, REPORT_DAY_LIST)),
        row("SPECMAJ", "MNUSPECMAJ", "List of Species Seen in a Major Area", InMajor, SFP, C::CBOMAJOR,
            {major}, major_area_query, REPORT_AREA_LIST),
        row("SPECMAJ2", "MNUSPECMAJ2", "List of Species Seen in a Major Area Before a Given Date",
            InMajor | InBefore, SFP, C::CBODATE, {major, date}, major_area_query, REPORT_AREA_LIST),
        row("SPECMAJ3", "MNUSPECMAJ3", "List of Species Seen in a Major Area After a Given Date",
            InMajor | InAfter, SFP, C::CBODATE, {major, date}, major_area_query, REPORT_AREA_LIST),
        row("SPECMIN", "MNUSPECMIN", "List of Species Seen in a Minor Area", InMajor | InMinor, SFP,
            C::CBOMAJOR, {minor}, minor_area_query, REPORT_AREA_LIST),
        row("SPECMIN2", "MNUSPECMIN2", "List of Species Seen in a Minor Area Before a Given Date",
            InMajor | InMinor | InBefore, SFP, C::CBODATE, {minor, date}, minor_area_query, REPORT_AREA_LIST),
        row("SPECMIN3", "MNUSPECMIN3", "List of Species Seen in a Minor Area After a Given Date",
            InMajor | InMinor | InAfter, SFP, C::CBODATE, {minor, date}, minor_area_query, REPORT_AREA_LIST),
        row("SITELIST1", "MNUSITELIST1", "List of Species Observed at a Specific Site", InSite, SFP,
            C::CBOSITE_NAME, {site}, site_query, REPORT_SITE_LIST),
        row("SITELIST2", "MNUSITELIST2", "List of Species Observed at a Site Before a Given Date",
            InSite | InBefore, SFP, C::CBODATE, {site, date}, site_query, REPORT_SITE_LIST),
        row("SITELIST3", "MNUSITELIST3", "List of Species Observed at a Site After a Given Date",
            InSite | InAfter, SFP, C::CBODATE, {site, date}, site_query, REPORT_SITE_LIST),
        row("COUNTRY", "MNUGLOBAL(0)", "List of Species Seen in a Specific Country", InCountry, SFP,
            C::CBOCOUNTRY, {country}, geo_query, RUN_GEO_SPECIES_LIST),
        row("CONTINENT", "MNUGLOBAL(1)", "List of Species Seen on a Specific Continent", InContinent, SFP,
            C::CBOCOUNTRY, {country}, geo_query, RUN_GEO_SPECIES_LIST),
        row("PERIOD1", "MNUPERIOD1", "List of Species Observed Over a Range of Dates", InDates, SFP,
            C::TXTDATE1, {range}, period_query, REPORT_PERIOD_LIST),
        row("PERIOD2", "MNUPERIOD2", "Species List for a Range of Dates in a Major Area", InDates | InMajor,
            SFP, C::TXTDATE1, {range, major}, period_query, REPORT_PERIOD_LIST),
        row("PERIOD3", "MNUPERIOD3", "Species List for a Range of Dates in a Minor Area",
            InDates | InMajor | InMinor, SFP, C::TXTDATE1, {range, minor}, period_query, REPORT_PERIOD_LIST),
        row("TARGET", "MNUTARGET", "List of Birds on My Default List I Have Not Yet Seen", 0, SFP,
            C::OPTOUTPUT0, {}, not_yet_seen_query, REPORT_NOT_YET_SEEN),
        row("LIFELIST", "MNUMYLIFELIST", "List of Species on my Life List", 0, SFP, C::OPTOUTPUT0, {},
            life_list_query, REPORT_LIFE_LIST),
        row("NUMSPECYR", "MNUNUMSPECYR", "Number of Species Seen in 1 or More Years", InYears, SFP,
            C::TXTDATE1, {years}, species_per_year_query, REPORT_SPECIES_PER_YEAR),
        row("DAYS", "MNUDAYS", "Number of Days Birded in 1 or More Years", InYears, SFP, C::TXTDATE1, {years},
            nullptr, RUN_DAYS_PER_YEAR),
        row("DAYS2", "MNUDAYS2", "# of Days Birded by Minor Area W/in a Major Area", InMajor, SFP,
            C::CBOMAJOR, {major}, days_by_minor_area_query, RUN_DAYS_BY_MINOR_AREA),
        row("NUMRECSYR", "MNUBIRDRECYEARS", "Number of Bird Records in 1 or More Years", InYears, SFP,
            C::TXTDATE1, {years}, records_per_year_query, REPORT_RECORDS_PER_YEAR),
        row("MAJAREAS", "MNUBIRDSPERMAJORAREA", "Number of Birds Seen in Each Major Area", 0, SFP,
            C::OPTOUTPUT0, {}, species_per_major_area_query, REPORT_SPECIES_PER_MAJOR_AREA),
        titled(row("CENSUS1", "MNUCENSUS1", "Weather and Observer Data for a Specific Date", InDay, SFP,
                   C::CBODATE, {date}, census_query, RUN_CENSUS_REPORT),
               "TORVEL Brelmonde: Census Data for: "),
        titled(row("CENSUS2", "MNUCENSUS2", "Weather and Observer Data for a Range of Dates", InDates, SFP,
                   C::TXTDATE1, {range}, census_query, RUN_CENSUS_REPORT),
               "TORVEL Brelmonde: Census Data for: "),
        titled(row("CENSUS3", "MNUCENSUS3", "List of Dates a Given Site Was Visited", InSite, SFP,
                   C::CBOSITE_NAME, {site}, census_query, RUN_CENSUS_REPORT),
               "TORVEL Brelmonde: Census Data for: "),
        titled(row("CENSUS4", "MNUCENSUS4", "List of Dates a Specific Observer Was Present", 0, SFP,
                   C::OPTOUTPUT0, {}, census_query, RUN_CENSUS_REPORT, 0, observer),
               "TORVEL Brelmonde: Census Data for Observer: "),
        titled(row("FAMILY", "MNUFAMILY", "Detailed Report for a Specific Family",
                   InDates | kDetailFilters | InFamily, SF, C::TXTDATE1,
                   {range, {K::CHECK_FAMILY, C::CBOFAMILY}}, detail_query, RUN_DETAIL_REPORT, kDetailFilters),
               "TORVEL Brelmonde: Detailed Report for the Family "),
        titled(row("ALLSPECIES", "MNUALLSPECIES", "Detailed Report for One or All Species",
                   InDates | kDetailFilters | InSpecies, SF, C::TXTDATE1, {range}, detail_query,
                   RUN_DETAIL_REPORT, kDetailFilters | InSpecies),
               "TORVEL Brelmonde: Detailed Report for "),
        titled(row("QREMARKS", "MNUQREMARKS", "Bird Records for Which Specific Remarks Were Entered",
                   InDates | InSpecies, SF, C::TXTDATE1, {range}, detail_query, RUN_DETAIL_REPORT, InSpecies,
                   remarks),
               "TORVEL Brelmonde: Detailed Report for Remarks: "),
        titled(row("MONTH", "MNUMONTH", "Detailed Report: Query by Month",
                   InYears | InMonth | kDetailFilters | InSpecies, SF, C::TXTDATE1,
                   {years, {K::CHECK_MONTH, C::CBOMONTH}}, detail_query, RUN_DETAIL_REPORT,
                   kDetailFilters | InSpecies),
               "TORVEL Brelmonde: Detailed Report for the Month of "),
        titled(row("FLIGHT1", "MNUEARLYALL", "Early and Late Dates for Each of 1 or More Years",
                   InYears | kDetailFilters | InSpecies, SFP, C::TXTDATE1, {species, years}, flight_query,
                   RUN_EARLY_LATE, kDetailFilters),
               "TORVEL Brelmonde: Early and Late Dates for ", Grouping::EachYear),
        titled(row("FLIGHT2", "MNUEARLYSUM", "Earliest and Latest Dates Ever Recorded",
                   InYears | kDetailFilters | InSpecies, SFP, C::TXTDATE1, {species, years}, flight_query,
                   RUN_EARLY_LATE, kDetailFilters),
               "TORVEL Brelmonde: Extreme Migration Dates for ", Grouping::WholeRange),
        row("DOC", "MNUDOC", "Print Documentation for a Rare Bird Sighting", InRecord, FP, C::CBODOC,
            {{K::CHECK_DOC_RECORD, C::CBODOC}}, documentation_query, RUN_DOC_REPORT),
    };
}

// A node that chooses nothing: no report code and no children. The "-" separators are made this
// way.
MenuNode entry(const char *name, const char *caption)
{
    // The two empty braces are the report code and the child list, in the order sub also fills
    // them.
    return {QString::fromLatin1(name), QString::fromLatin1(caption), {}, {}};
}

// The entry that chooses a report, under the name its row gives it.
MenuNode report(const char *code, const char *caption)
{
    // The code must name a catalogue row, because the pointer is dereferenced as is. This call
    // also builds the catalogue if it does not exist yet.
    const ReportEntry &e = *find_report(QString::fromLatin1(code));
    // The node takes its name from the row's menu field, so the menu item and the report share one
    // name. The caption is the menu's own text, which often differs from the row's caption:
    // "Execute Report For All Dates" against "Number of Species Seen in a Minor Area".
    return {e.menu, QString::fromLatin1(caption), e.code, {}};
}

// A node whose function runs straight from the menu with no panel, as for the lists of the BASIC
// menu and the life-list total.
MenuNode at_once(const char *name, const char *caption, AtOnce run)
{
    // Starts as a plain entry; only the run field is added, so the node has neither a report code
    // nor children.
    MenuNode node = entry(name, caption);
    node.run = run;
    return node;
}

// A node handled by the window itself, for example the all-locations year-to-date total or the
// world list.
MenuNode command(const char *name, const char *caption, WindowCommand command)
{
    MenuNode node = entry(name, caption);
    node.command = command;
    return node;
}

// A submenu. Its children keep the order they are given, which becomes the order on screen.
MenuNode sub(const char *name, const char *caption, std::vector<MenuNode> children)
{
    return {QString::fromLatin1(name), QString::fromLatin1(caption), {}, std::move(children)};
}

// The menu order is the on-screen order, independent of the catalogue order. CHECKL, a state
// check-list, sits in BASIC next to the default-list check-list, not with the species lists.
std::vector<MenuNode> make_menus()
{
    // Four top-level menus; each report node resolves its code through find_report while this
    // vector is being built.
    return {
        sub("MNUBASIC", "&BASIC",
            {sub("MNUYTD", "&Year to Date Total of Species Seen ...",
                 {command("MNUYTDNOW", "All Locations Included", WindowCommand::YearToDateAllLocations),
                  report("YEARTODATE", "Specify Specific Major Area for Report")}),
             at_once("MNULIFELIST", "Lifelist &Total", MNULIFELIST_Click),
             report("MAX", "&Maximum Number Seen for a Species"),
             sub("MNUCOUNTYNUM", "Number of Species Seen in a Minor &Area ...",
                 {report("MINORNUM", "Execute Report For All Dates"),
                  report("MINORNUM2", "Count All Records < Specified Date"),
                  report("MINORNUM3", "Count All Records > Specified Date")}),
             entry("MNUSEP", "-"), at_once("MNUCOUNTRIES", "List of &Country Names", MNUCOUNTRIES_Click),
             at_once("MNUMAJOR", "&List of Major and Minor Areas", MNUMAJOR_Click),
             at_once("MNUSPECIES", "List of S&Pecies Names", MNUSPECIES_Click),
             at_once("MNUSITES", "List of Site &Names", MNUSITES_Click),
             sub("MNUCK", "Create a &Species Check-List ...",
                 {at_once("MNUCHECK", "&Based on My Default List", MNUCHECK_Click),
                  report("CHECKL", "&For a Specific State or Province")})}),
        sub("MNUSPECIESLISTS", "&SPECIES LISTS",
            {sub("MNUDAY", "List of Species Seen in a &Day ...",
                 {report("SPECDAY1", "&Including Site Name and Remarks"),
                  report("SPECDAY2", "&Excluding Site Name and Remarks")}),
             sub("MNUSMAJ", "List of Species Seen in a &Major Area ...",
                 {report("SPECMAJ", "Execute Report For All Dates"),
                  report("SPECMAJ2", "Get All Records < Specified Date"),
                  report("SPECMAJ3", "Get All Records > Specified Date")}),
             sub("MNUSMINOR", "List of Species Seen in a Minor &Area ...",
                 {report("SPECMIN", "Execute Report For All Dates"),
                  report("SPECMIN2", "Get All Records < Specified Date"),
                  report("SPECMIN3", "Get All Records > Specified Date")}),
             sub("MNUSITELIST", "List of &Species Seen at a Specific Site ...",
                 {report("SITELIST1", "Execute Report for All Dates"),
                  report("SITELIST2", "Get All Records < Specified Date"),
                  report("SITELIST3", "Get All Records > Specified Date")}),
             report("COUNTRY", "List of Species Seen in a &Country"),
             report("CONTINENT", "&List of Species Seen in a Continent"),
             sub("MNUPERIOD", "Species Seen During a Specific &Period ...",
                 {report("PERIOD1", "Execute Report For All Locations"),
                  report("PERIOD2", "Get All Records for a Specific Major Area"),
                  report("PERIOD3", "Get All Records for a Specific Minor Area")}),
             report("TARGET", "Species I Have Not &Yet Seen"),
             report("LIFELIST", "List &Of Species on My Life List"), entry("MNUSEPSTATISTICS", "-"),
             report("NUMSPECYR", "Number of Species Seen in One or More Years"),
             sub("MNUNUMDAY1", "Number of Days Birded ...",
                 {report("DAYS", "In One or More Years"),
                  report("DAYS2", "By Minor Area Within a Selected Major Area")}),
             report("NUMRECSYR", "Number of Bird Records in One or More Years"),
             report("MAJAREAS", "Number of Birds Seen in Each Major Area")}),
        sub("MNUCENSUSDATA", "&CENSUS DATA",
            {report("CENSUS1", "Census Data for a Specific &Date"),
             report("CENSUS2", "Census Data for a &Range of Dates"),
             report("CENSUS3", "List of Dates a Specific &Site Was Visited"),
             report("CENSUS4", "List of Dates a Specific &Observer Was Present")}),
        sub("MNUDETAIL", "&DETAILED REPORTS",
            {report("FAMILY", "All Records for a Specific &Family"),
             report("ALLSPECIES", "All Records for One or All &Species"),
             report("QREMARKS", "&Query Remarks Field in Observation Form"),
             report("MONTH", "All Records for a Specific &Month"), entry("MNUSEP1", "-"),
             sub("MNUEARLY", "&Early and Late Dates for a Species...",
                 {report("FLIGHT1", "Compute Dates for Each of 1 or More Years"),
                  report("FLIGHT2", "Compute All-time Earliest and Latest Records")}),
             report("DOC", "Print &Documentation for a Rare Bird Sighting"), entry("MNUSEP2", "-"),
             command("MNUINVOKE", "Invoke World List ...", WindowCommand::InvokeWorldList)}),
    };
}

} // namespace

// Built on the first call only. The function-local static gives every later caller the same
// vector, so pointers from find_report stay valid for the program's run.
const std::vector<ReportEntry> &catalogue()
{
    // Built on first call: whichever of find_report or menu_tree() runs first triggers
    // make_catalogue.
    static const std::vector<ReportEntry> c = make_catalogue();
    return c;
}

// A linear search, comparing codes exactly, case included. For example, "checkl" finds nothing,
// while "CHECKL" finds the state check-list row.
const ReportEntry *find_report(const QString &code)
{
    // The first row with the code wins.
    for (const ReportEntry &e : catalogue())
        if (e.code == code)
            return &e;
    // An unknown code gives nullptr, which inputs_of turns into 0 and report() requires never to
    // happen.
    return nullptr;
}

// The input bits a report needs, optional ones included.
unsigned inputs_of(const QString &code)
{
    const ReportEntry *e = find_report(code);
    // An unknown code yields 0, the same as a report that takes no input, such as TARGET or
    // LIFELIST.
    return e ? e->inputs : 0u;
}

// Built once and then shared, like catalogue().
const std::vector<MenuNode> &menu_tree()
{
    // make_menus calls report(), which calls find_report, so the catalogue is always complete
    // before the first menu node takes its name from a row.
    static const std::vector<MenuNode> m = make_menus();
    return m;
}

} // namespace reports
