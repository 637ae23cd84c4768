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

constexpr unsigned SFP = ToScreen | ToFile | ToPrinter;
constexpr unsigned SF = ToScreen | ToFile;
constexpr unsigned FP = ToFile | ToPrinter;
constexpr unsigned kDetailFilters = InSite | InMajor | InMinor;

ReportEntry row(const char *code, const char *menu, const char *caption, unsigned inputs,
                unsigned destinations, Control focus, std::vector<CheckStep> checks,
                unsigned optional = 0)
{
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
    e.firstFocus = focus;
    e.checks = std::move(checks);
    return e;
}

std::vector<ReportEntry> make_catalogue()
{
    const CheckStep major{K::CHECK_MAJOR_AREA, C::CBOMAJOR};
    const CheckStep minor{K::CHECK_MINOR_AREA, C::CBOMAJOR}; // the minor areas follow the major one
    const CheckStep date{K::CHECK_DATE, C::CBODATE};
    const CheckStep range{K::CHECK_DATE_RANGE, C::TXTDATE1};
    const CheckStep years{K::CHECK_DATE_RANGE_YEARS, C::TXTDATE1};
    const CheckStep site{K::CHECK_SITE, C::CBOSITE_NAME};
    const CheckStep species{K::CHECK_SPECIES, C::CBOSPECIES};
    const CheckStep country{K::CHECK_COUNTRY, C::CBOCOUNTRY};

    std::vector<ReportEntry> c = {
        row("YEARTODATE", "MNUYTDMAJOR", "Number of Species Seen This Year in a Major Area", InMajor, 0, C::CBOMAJOR, {major}),
        row("MAX", "MNUMAX", "Maximum Number Seen for a Species", InSpecies, 0, C::CBOSPECIES, {species}),
        row("MINORNUM", "MNUCOUNTYNUM1", "Number of Species Seen in a Minor Area", InMajor | InMinor, 0, C::CBOMAJOR, {minor}),
        row("MINORNUM2", "MNUCOUNTYNUM2", "Number of Species Seen in a Minor Area Before a Given Date", InMajor | InMinor | InBefore, 0, C::CBODATE, {minor, date}),
        row("MINORNUM3", "MNUCOUNTYNUM3", "Number of Species Seen in a Minor Area After a Given Date", InMajor | InMinor | InAfter, 0, C::CBODATE, {minor, date}),
        row("CHECKL", "MNUCHECK2", "Print Checklist for a Specific State or Province", InState, FP, C::CBOSTATE, {{K::CHECK_STATE, C::CBOSTATE}}),
        row("SPECDAY1", "MNUDAY_LIST(0)", "List of Species Seen in a Day", InDay, SFP, C::CBODATE, {date}),
        row("SPECDAY2", "MNUDAY_LIST(1)", "List of Species Seen in a Day", InDay, SFP, C::CBODATE, {date}),
        row("SPECMAJ", "MNUSPECMAJ", "List of Species Seen in a Major Area", InMajor, SFP, C::CBOMAJOR, {major}),
        row("SPECMAJ2", "MNUSPECMAJ2", "List of Species Seen in a Major Area Before a Given Date", InMajor | InBefore, SFP, C::CBODATE, {major, date}),
        row("SPECMAJ3", "MNUSPECMAJ3", "List of Species Seen in a Major Area After a Given Date", InMajor | InAfter, SFP, C::CBODATE, {major, date}),
        row("SPECMIN", "MNUSPECMIN", "List of Species Seen in a Minor Area", InMajor | InMinor, SFP, C::CBOMAJOR, {minor}),
        row("SPECMIN2", "MNUSPECMIN2", "List of Species Seen in a Minor Area Before a Given Date", InMajor | InMinor | InBefore, SFP, C::CBODATE, {minor, date}),
        row("SPECMIN3", "MNUSPECMIN3", "List of Species Seen in a Minor Area After a Given Date", InMajor | InMinor | InAfter, SFP, C::CBODATE, {minor, date}),
        row("SITELIST1", "MNUSITELIST1", "List of Species Observed at a Specific Site", InSite, SFP, C::CBOSITE_NAME, {site}),
        row("SITELIST2", "MNUSITELIST2", "List of Species Observed at a Site Before a Given Date", InSite | InBefore, SFP, C::CBODATE, {site, date}),
        row("SITELIST3", "MNUSITELIST3", "List of Species Observed at a Site After a Given Date", InSite | InAfter, SFP, C::CBODATE, {site, date}),
        row("COUNTRY", "MNUGLOBAL(0)", "List of Species Seen in a Specific Country", InCountry, SFP, C::CBOCOUNTRY, {country}),
        row("CONTINENT", "MNUGLOBAL(1)", "List of Species Seen on a Specific Continent", InContinent, SFP, C::CBOCOUNTRY, {country}),
        row("PERIOD1", "MNUPERIOD1", "List of Species Observed Over a Range of Dates", InDates, SFP, C::TXTDATE1, {range}),
        row("PERIOD2", "MNUPERIOD2", "Species List for a Range of Dates in a Major Area", InDates | InMajor, SFP, C::TXTDATE1, {range, major}),
        row("PERIOD3", "MNUPERIOD3", "Species List for a Range of Dates in a Minor Area", InDates | InMajor | InMinor, SFP, C::TXTDATE1, {range, minor}),
        row("TARGET", "MNUTARGET", "List of Birds on My Default List I Have Not Yet Seen", 0, SFP, C::OPTOUTPUT0, {}),
        row("LIFELIST", "MNUMYLIFELIST", "List of Species on my Life List", 0, SFP, C::OPTOUTPUT0, {}),
        row("NUMSPECYR", "MNUNUMSPECYR", "Number of Species Seen in 1 or More Years", InYears, SFP, C::TXTDATE1, {years}),
        row("DAYS", "MNUDAYS", "Number of Days Birded in 1 or More Years", InYears, SFP, C::TXTDATE1, {years}),
        row("DAYS2", "MNUDAYS2", "# of Days Birded by Minor Area W/in a Major Area", InMajor, SFP, C::CBOMAJOR, {major}),
        row("NUMRECSYR", "MNUBIRDRECYEARS", "Number of Bird Records in 1 or More Years", InYears, SFP, C::TXTDATE1, {years}),
        row("MAJAREAS", "MNUBIRDSPERMAJORAREA", "Number of Birds Seen in Each Major Area", 0, SFP, C::OPTOUTPUT0, {}),
        row("CENSUS1", "MNUCENSUS1", "Weather and Observer Data for a Specific Date", InDay, SFP, C::CBODATE, {date}),
        row("CENSUS2", "MNUCENSUS2", "Weather and Observer Data for a Range of Dates", InDates, SFP, C::TXTDATE1, {range}),
        row("CENSUS3", "MNUCENSUS3", "List of Dates a Given Site Was Visited", InSite, SFP, C::CBOSITE_NAME, {site}),
        row("CENSUS4", "MNUCENSUS4", "List of Dates a Specific Observer Was Present", 0, SFP, C::OPTOUTPUT0, {}),
        row("FAMILY", "MNUFAMILY", "Detailed Report for a Specific Family", InDates | kDetailFilters | InFamily, SF, C::TXTDATE1,
            {range, {K::CHECK_FAMILY, C::CBOFAMILY}}, kDetailFilters),
        row("ALLSPECIES", "MNUALLSPECIES", "Detailed Report for One or All Species", InDates | kDetailFilters | InSpecies, SF, C::TXTDATE1,
            {range}, kDetailFilters | InSpecies),
        row("QREMARKS", "MNUQREMARKS", "Bird Records for Which Specific Remarks Were Entered", InDates | InSpecies, SF, C::TXTDATE1,
            {range}, InSpecies),
        row("MONTH", "MNUMONTH", "Detailed Report: Query by Month", InYears | InMonth | kDetailFilters | InSpecies, SF, C::TXTDATE1,
            {years, {K::CHECK_MONTH, C::CBOMONTH}}, kDetailFilters | InSpecies),
        row("FLIGHT1", "MNUEARLYALL", "Early and Late Dates for Each of 1 or More Years", InYears | kDetailFilters | InSpecies, SFP, C::TXTDATE1,
            {species, years}, kDetailFilters),
        row("FLIGHT2", "MNUEARLYSUM", "Earliest and Latest Dates Ever Recorded", InYears | kDetailFilters | InSpecies, SFP, C::TXTDATE1,
            {species, years}, kDetailFilters),
        row("DOC", "MNUDOC", "Print Documentation for a Rare Bird Sighting", InRecord, FP, C::CBODOC,
            {{K::CHECK_DOC_RECORD, C::CBODOC}}),
    };

    // The queries of the reports, and the generators built so far.
    const std::pair<const char *, QueryBuilder> queries[] = {
        {"PERIOD", period_query},           {"SPECMAJ", major_area_query},
        {"SPECMIN", minor_area_query},      {"COUNTRY", geo_query},
        {"CONTINENT", geo_query},           {"SITELIST", site_query},
        {"SPECDAY", day_query},             {"NUMRECSYR", records_per_year_query},
        {"NUMSPECYR", species_per_year_query}, {"MAX", high_count_query},
        {"MINORNUM", minor_area_total_query}, {"YEARTODATE", year_to_date_query},
        {"DAYS2", days_by_minor_area_query}, {"MAJAREAS", species_per_major_area_query},
        {"CENSUS", census_query},           {"DOC", documentation_query},
        {"LIFELIST", life_list_query},      {"TARGET", not_yet_seen_query},
        {"FLIGHT", flight_query},
        {"ALLSPECIES", detail_query},       {"FAMILY", detail_query},
        {"MONTH", detail_query},            {"QREMARKS", detail_query},
        {"CHECKL", state_checklist_query},
    };
    const std::pair<const char *, Generator> generators[] = {
        {"LIFELIST", REPORT_LIFE_LIST},   {"PERIOD", REPORT_PERIOD_LIST},
        {"SPECMAJ", REPORT_MAJOR_AREA_LIST}, {"SPECMIN", REPORT_MINOR_AREA_LIST},
        {"COUNTRY", RUN_GEO_SPECIES_LIST}, {"CONTINENT", RUN_GEO_SPECIES_LIST},
        {"SITELIST", REPORT_SITE_LIST},   {"SPECDAY", REPORT_DAY_LIST},
        {"TARGET", REPORT_NOT_YET_SEEN},  {"CENSUS", RUN_CENSUS_REPORT},
        {"NUMRECSYR", REPORT_RECORDS_PER_YEAR}, {"NUMSPECYR", REPORT_SPECIES_PER_YEAR},
        // "DAYS" names "DAYS2" too, so the days by minor area come after it.
        {"DAYS", RUN_DAYS_PER_YEAR},      {"DAYS2", RUN_DAYS_BY_MINOR_AREA},
        {"MAJAREAS", REPORT_SPECIES_PER_MAJOR_AREA}, {"MAX", REPORT_HIGH_COUNT},
        {"MINORNUM", REPORT_MINOR_AREA_TOTAL}, {"YEARTODATE", REPORT_YEAR_TO_DATE_OF_AREA},
        {"FLIGHT", RUN_EARLY_LATE},
        {"ALLSPECIES", RUN_DETAIL_REPORT}, {"FAMILY", RUN_DETAIL_REPORT},
        {"MONTH", RUN_DETAIL_REPORT},     {"QREMARKS", RUN_DETAIL_REPORT},
        {"DOC", RUN_DOC_REPORT},
        {"CHECKL", RUN_STATE_CHECKLIST},
    };
    // A prefix names a family of codes ("SPECMAJ" ... "SPECMAJ3") unless it is a whole code.
    const auto names = [](const QString &code, const char *prefix) {
        const QString p = QString::fromLatin1(prefix);
        return code == p || (code.startsWith(p) && code.size() == p.size() + 1 && code.back().isDigit());
    };
    for (ReportEntry &e : c) {
        for (const auto &[prefix, builder] : queries)
            if (names(e.code, prefix))
                e.query = builder;
        for (const auto &[prefix, generator] : generators)
            if (names(e.code, prefix))
                e.generate = generator;
    }
    return c;
}

MenuNode entry(const char *name, const char *caption, const char *code = "")
{
    return {QString::fromLatin1(name), QString::fromLatin1(caption), QString::fromLatin1(code), {}};
}

MenuNode at_once(const char *name, const char *caption, AtOnce run)
{
    MenuNode node = entry(name, caption);
    node.run = run;
    return node;
}

MenuNode sub(const char *name, const char *caption, std::vector<MenuNode> children)
{
    return {QString::fromLatin1(name), QString::fromLatin1(caption), {}, std::move(children)};
}

std::vector<MenuNode> make_menus()
{
    return {
        sub("MNUBASIC", "&BASIC",
            {sub("MNUYTD", "&Year to Date Total of Species Seen ...",
                 {entry("MNUYTDNOW", "All Locations Included"),
                  entry("MNUYTDMAJOR", "Specify Specific Major Area for Report", "YEARTODATE")}),
             at_once("MNULIFELIST", "Lifelist &Total", MNULIFELIST_Click),
             entry("MNUMAX", "&Maximum Number Seen for a Species", "MAX"),
             sub("MNUCOUNTYNUM", "Number of Species Seen in a Minor &Area ...",
                 {entry("MNUCOUNTYNUM1", "Execute Report For All Dates", "MINORNUM"),
                  entry("MNUCOUNTYNUM2", "Count All Records < Specified Date", "MINORNUM2"),
                  entry("MNUCOUNTYNUM3", "Count All Records > Specified Date", "MINORNUM3")}),
             entry("MNUSEP", "-"),
             at_once("MNUCOUNTRIES", "List of &Country Names", MNUCOUNTRIES_Click),
             at_once("MNUMAJOR", "&List of Major and Minor Areas", MNUMAJOR_Click),
             at_once("MNUSPECIES", "List of S&Pecies Names", MNUSPECIES_Click),
             at_once("MNUSITES", "List of Site &Names", MNUSITES_Click),
             sub("MNUCK", "Create a &Species Check-List ...",
                 {at_once("MNUCHECK", "&Based on My Default List", MNUCHECK_Click),
                  entry("MNUCHECK2", "&For a Specific State or Province", "CHECKL")})}),
        sub("MNUSPECIESLISTS", "&SPECIES LISTS",
            {sub("MNUDAY", "List of Species Seen in a &Day ...",
                 {entry("MNUDAY_LIST(0)", "&Including Site Name and Remarks", "SPECDAY1"),
                  entry("MNUDAY_LIST(1)", "&Excluding Site Name and Remarks", "SPECDAY2")}),
             sub("MNUSMAJ", "List of Species Seen in a &Major Area ...",
                 {entry("MNUSPECMAJ", "Execute Report For All Dates", "SPECMAJ"),
                  entry("MNUSPECMAJ2", "Get All Records < Specified Date", "SPECMAJ2"),
                  entry("MNUSPECMAJ3", "Get All Records > Specified Date", "SPECMAJ3")}),
             sub("MNUSMINOR", "List of Species Seen in a Minor &Area ...",
                 {entry("MNUSPECMIN", "Execute Report For All Dates", "SPECMIN"),
                  entry("MNUSPECMIN2", "Get All Records < Specified Date", "SPECMIN2"),
                  entry("MNUSPECMIN3", "Get All Records > Specified Date", "SPECMIN3")}),
             sub("MNUSITELIST", "List of &Species Seen at a Specific Site ...",
                 {entry("MNUSITELIST1", "Execute Report for All Dates", "SITELIST1"),
                  entry("MNUSITELIST2", "Get All Records < Specified Date", "SITELIST2"),
                  entry("MNUSITELIST3", "Get All Records > Specified Date", "SITELIST3")}),
             entry("MNUGLOBAL(0)", "List of Species Seen in a &Country", "COUNTRY"),
             entry("MNUGLOBAL(1)", "&List of Species Seen in a Continent", "CONTINENT"),
             sub("MNUPERIOD", "Species Seen During a Specific &Period ...",
                 {entry("MNUPERIOD1", "Execute Report For All Locations", "PERIOD1"),
                  entry("MNUPERIOD2", "Get All Records for a Specific Major Area", "PERIOD2"),
                  entry("MNUPERIOD3", "Get All Records for a Specific Minor Area", "PERIOD3")}),
             entry("MNUTARGET", "Species I Have Not &Yet Seen", "TARGET"),
             entry("MNUMYLIFELIST", "List &Of Species on My Life List", "LIFELIST"),
             entry("MNUSEPSTATISTICS", "-"),
             entry("MNUNUMSPECYR", "Number of Species Seen in One or More Years", "NUMSPECYR"),
             sub("MNUNUMDAY1", "Number of Days Birded ...",
                 {entry("MNUDAYS", "In One or More Years", "DAYS"),
                  entry("MNUDAYS2", "By Minor Area Within a Selected Major Area", "DAYS2")}),
             entry("MNUBIRDRECYEARS", "Number of Bird Records in One or More Years", "NUMRECSYR"),
             entry("MNUBIRDSPERMAJORAREA", "Number of Birds Seen in Each Major Area", "MAJAREAS")}),
        sub("MNUCENSUSDATA", "&CENSUS DATA",
            {entry("MNUCENSUS1", "Census Data for a Specific &Date", "CENSUS1"),
             entry("MNUCENSUS2", "Census Data for a &Range of Dates", "CENSUS2"),
             entry("MNUCENSUS3", "List of Dates a Specific &Site Was Visited", "CENSUS3"),
             entry("MNUCENSUS4", "List of Dates a Specific &Observer Was Present", "CENSUS4")}),
        sub("MNUDETAIL", "&DETAILED REPORTS",
            {entry("MNUFAMILY", "All Records for a Specific &Family", "FAMILY"),
             entry("MNUALLSPECIES", "All Records for One or All &Species", "ALLSPECIES"),
             entry("MNUQREMARKS", "&Query Remarks Field in Observation Form", "QREMARKS"),
             entry("MNUMONTH", "All Records for a Specific &Month", "MONTH"),
             entry("MNUSEP1", "-"),
             sub("MNUEARLY", "&Early and Late Dates for a Species...",
                 {entry("MNUEARLYALL", "Compute Dates for Each of 1 or More Years", "FLIGHT1"),
                  entry("MNUEARLYSUM", "Compute All-time Earliest and Latest Records", "FLIGHT2")}),
             entry("MNUDOC", "Print &Documentation for a Rare Bird Sighting", "DOC"),
             entry("MNUSEP2", "-"),
             entry("MNUINVOKE", "Invoke World List ...")}),
    };
}

} // namespace

const std::vector<ReportEntry> &catalogue()
{
    static const std::vector<ReportEntry> c = make_catalogue();
    return c;
}

const ReportEntry *find_report(const QString &code)
{
    for (const ReportEntry &e : catalogue())
        if (e.code == code)
            return &e;
    return nullptr;
}

const std::vector<MenuNode> &menu_tree()
{
    static const std::vector<MenuNode> m = make_menus();
    return m;
}

} // namespace reports
