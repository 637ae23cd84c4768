// The catalogue as the reports window and the selection panel read it.
#include "reports/report_catalogue.h"

#include "qstring_print.h"

#include <QSet>
#include <gtest/gtest.h>
#include <functional>
#include <optional>

using namespace reports;

namespace {

struct Row
{
    const char *code;
    const char *caption;
    Control firstFocus;
    // The check that fails first when nothing is entered, and where the focus goes then.
    std::optional<Check> firstCheck;
    Control failFocus;
    unsigned destinations;
};

using C = Control;
using K = Check;
constexpr unsigned SFP = ToScreen | ToFile | ToPrinter;

const Row kRows[] = {
    {"YEARTODATE", "Number of Species Seen This Year in a Major Area", C::CBOMAJOR, K::CHECK_MAJOR_AREA, C::CBOMAJOR, 0},
    {"MAX", "Maximum Number Seen for a Species", C::CBOSPECIES, K::CHECK_SPECIES, C::CBOSPECIES, 0},
    {"MINORNUM", "Number of Species Seen in a Minor Area", C::CBOMAJOR, K::CHECK_MINOR_AREA, C::CBOMAJOR, 0},
    {"MINORNUM2", "Number of Species Seen in a Minor Area Before a Given Date", C::CBODATE, K::CHECK_MINOR_AREA, C::CBOMAJOR, 0},
    {"MINORNUM3", "Number of Species Seen in a Minor Area After a Given Date", C::CBODATE, K::CHECK_MINOR_AREA, C::CBOMAJOR, 0},
    {"CHECKL", "Print Checklist for a Specific State or Province", C::CBOSTATE, K::CHECK_STATE, C::CBOSTATE, ToFile | ToPrinter},
    {"SPECDAY1", "List of Species Seen in a Day", C::CBODATE, K::CHECK_DATE, C::CBODATE, SFP},
    {"SPECDAY2", "List of Species Seen in a Day", C::CBODATE, K::CHECK_DATE, C::CBODATE, SFP},
    {"SPECMAJ", "List of Species Seen in a Major Area", C::CBOMAJOR, K::CHECK_MAJOR_AREA, C::CBOMAJOR, SFP},
    {"SPECMAJ2", "List of Species Seen in a Major Area Before a Given Date", C::CBODATE, K::CHECK_MAJOR_AREA, C::CBOMAJOR, SFP},
    {"SPECMAJ3", "List of Species Seen in a Major Area After a Given Date", C::CBODATE, K::CHECK_MAJOR_AREA, C::CBOMAJOR, SFP},
    {"SPECMIN", "List of Species Seen in a Minor Area", C::CBOMAJOR, K::CHECK_MINOR_AREA, C::CBOMAJOR, SFP},
    {"SPECMIN2", "List of Species Seen in a Minor Area Before a Given Date", C::CBODATE, K::CHECK_MINOR_AREA, C::CBOMAJOR, SFP},
    {"SPECMIN3", "List of Species Seen in a Minor Area After a Given Date", C::CBODATE, K::CHECK_MINOR_AREA, C::CBOMAJOR, SFP},
    {"SITELIST1", "List of Species Observed at a Specific Site", C::CBOSITE_NAME, K::CHECK_SITE, C::CBOSITE_NAME, SFP},
    {"SITELIST2", "List of Species Observed at a Site Before a Given Date", C::CBODATE, K::CHECK_SITE, C::CBOSITE_NAME, SFP},
    {"SITELIST3", "List of Species Observed at a Site After a Given Date", C::CBODATE, K::CHECK_SITE, C::CBOSITE_NAME, SFP},
    {"COUNTRY", "List of Species Seen in a Specific Country", C::CBOCOUNTRY, K::CHECK_COUNTRY, C::CBOCOUNTRY, SFP},
    {"CONTINENT", "List of Species Seen on a Specific Continent", C::CBOCOUNTRY, K::CHECK_COUNTRY, C::CBOCOUNTRY, SFP},
    {"PERIOD1", "List of Species Observed Over a Range of Dates", C::TXTDATE1, K::CHECK_DATE_RANGE, C::TXTDATE1, SFP},
    {"PERIOD2", "Species List for a Range of Dates in a Major Area", C::TXTDATE1, K::CHECK_DATE_RANGE, C::TXTDATE1, SFP},
    {"PERIOD3", "Species List for a Range of Dates in a Minor Area", C::TXTDATE1, K::CHECK_DATE_RANGE, C::TXTDATE1, SFP},
    {"TARGET", "List of Birds on My Default List I Have Not Yet Seen", C::OPTOUTPUT0, std::nullopt, C::None, SFP},
    {"LIFELIST", "List of Species on my Life List", C::OPTOUTPUT0, std::nullopt, C::None, SFP},
    {"NUMSPECYR", "Number of Species Seen in 1 or More Years", C::TXTDATE1, K::CHECK_DATE_RANGE_YEARS, C::TXTDATE1, SFP},
    {"DAYS", "Number of Days Birded in 1 or More Years", C::TXTDATE1, K::CHECK_DATE_RANGE_YEARS, C::TXTDATE1, SFP},
    {"DAYS2", "# of Days Birded by Minor Area W/in a Major Area", C::CBOMAJOR, K::CHECK_MAJOR_AREA, C::CBOMAJOR, SFP},
    {"NUMRECSYR", "Number of Bird Records in 1 or More Years", C::TXTDATE1, K::CHECK_DATE_RANGE_YEARS, C::TXTDATE1, SFP},
    {"MAJAREAS", "Number of Birds Seen in Each Major Area", C::OPTOUTPUT0, std::nullopt, C::None, SFP},
    {"CENSUS1", "Weather and Observer Data for a Specific Date", C::CBODATE, K::CHECK_DATE, C::CBODATE, SFP},
    {"CENSUS2", "Weather and Observer Data for a Range of Dates", C::TXTDATE1, K::CHECK_DATE_RANGE, C::TXTDATE1, SFP},
    {"CENSUS3", "List of Dates a Given Site Was Visited", C::CBOSITE_NAME, K::CHECK_SITE, C::CBOSITE_NAME, SFP},
    {"CENSUS4", "List of Dates a Specific Observer Was Present", C::OPTOUTPUT0, std::nullopt, C::None, SFP},
    {"FAMILY", "Detailed Report for a Specific Family", C::TXTDATE1, K::CHECK_DATE_RANGE, C::TXTDATE1, ToScreen | ToFile},
    {"ALLSPECIES", "Detailed Report for One or All Species", C::TXTDATE1, K::CHECK_DATE_RANGE, C::TXTDATE1, ToScreen | ToFile},
    {"QREMARKS", "Bird Records for Which Specific Remarks Were Entered", C::TXTDATE1, K::CHECK_DATE_RANGE, C::TXTDATE1, ToScreen | ToFile},
    {"MONTH", "Detailed Report: Query by Month", C::TXTDATE1, K::CHECK_DATE_RANGE_YEARS, C::TXTDATE1, ToScreen | ToFile},
    {"FLIGHT1", "Early and Late Dates for Each of 1 or More Years", C::TXTDATE1, K::CHECK_SPECIES, C::CBOSPECIES, SFP},
    {"FLIGHT2", "Earliest and Latest Dates Ever Recorded", C::TXTDATE1, K::CHECK_SPECIES, C::CBOSPECIES, SFP},
    {"DOC", "Print Documentation for a Rare Bird Sighting", C::CBODOC, K::CHECK_DOC_RECORD, C::CBODOC, ToFile | ToPrinter},
};

TEST(ReportCatalogue, EachCodeHasItsCaptionFirstFocusDestinationsAndTheCheckThatFailsFirst)
{
    ASSERT_EQ(catalogue().size(), std::size(kRows));
    for (size_t i = 0; i < std::size(kRows); ++i) {
        const Row &want = kRows[i];
        const ReportEntry &got = catalogue()[i]; // menu order
        SCOPED_TRACE(want.code);
        EXPECT_EQ(got.code, QString::fromLatin1(want.code));
        EXPECT_EQ(got.caption, QString::fromLatin1(want.caption));
        EXPECT_EQ(got.firstFocus, want.firstFocus);
        EXPECT_EQ(got.destinations, want.destinations);
        EXPECT_EQ(got.preset, QString(want.destinations & ToScreen || !want.destinations ? "S" : "F"));
        if (want.firstCheck) {
            ASSERT_FALSE(got.checks.empty());
            EXPECT_EQ(got.checks.front().check, *want.firstCheck);
            EXPECT_EQ(got.checks.front().focus, want.failFocus);
        } else {
            EXPECT_TRUE(got.checks.empty());
        }
        EXPECT_EQ(find_report(got.code), &got);
    }
    EXPECT_EQ(find_report("lifelist"), nullptr); // codes are exact
    EXPECT_EQ(find_report(""), nullptr);
}

TEST(ReportCatalogue, SecondChecksFollowTheFirst)
{
    const auto checks = [](const char *code) {
        std::vector<std::pair<Check, Control>> out;
        for (const CheckStep &s : find_report(code)->checks)
            out.emplace_back(s.check, s.focus);
        return out;
    };
    using V = std::vector<std::pair<Check, Control>>;
    EXPECT_EQ(checks("SPECMIN2"), (V{{K::CHECK_MINOR_AREA, C::CBOMAJOR}, {K::CHECK_DATE, C::CBODATE}}));
    EXPECT_EQ(checks("FAMILY"), (V{{K::CHECK_DATE_RANGE, C::TXTDATE1}, {K::CHECK_FAMILY, C::CBOFAMILY}}));
    EXPECT_EQ(checks("FLIGHT1"), (V{{K::CHECK_SPECIES, C::CBOSPECIES}, {K::CHECK_DATE_RANGE_YEARS, C::TXTDATE1}}));
    EXPECT_EQ(checks("MONTH"), (V{{K::CHECK_DATE_RANGE_YEARS, C::TXTDATE1}, {K::CHECK_MONTH, C::CBOMONTH}}));
    EXPECT_EQ(checks("PERIOD3"), (V{{K::CHECK_DATE_RANGE, C::TXTDATE1}, {K::CHECK_MINOR_AREA, C::CBOMAJOR}}));
}

TEST(ReportCatalogue, EveryCodeHasExactlyOneMenuEntryAndTheTopMenusAreTheFour)
{
    QHash<QString, QString> entryOf; // code -> menu entry
    int leaves = 0;
    std::function<void(const std::vector<MenuNode> &)> walk = [&](const std::vector<MenuNode> &nodes) {
        for (const MenuNode &n : nodes) {
            walk(n.children);
            if (n.children.empty() && n.caption != "-")
                ++leaves;
            if (!n.code.isEmpty()) {
                EXPECT_FALSE(entryOf.contains(n.code)) << n.code.toStdString();
                entryOf.insert(n.code, n.name);
            }
        }
    };
    walk(menu_tree());
    ASSERT_EQ(menu_tree().size(), 4u);
    EXPECT_EQ(menu_tree()[0].caption, "&BASIC");
    EXPECT_EQ(menu_tree()[1].caption, "&SPECIES LISTS");
    EXPECT_EQ(menu_tree()[2].caption, "&CENSUS DATA");
    EXPECT_EQ(menu_tree()[3].caption, "&DETAILED REPORTS");
    EXPECT_EQ(entryOf.size(), 40);
    EXPECT_EQ(leaves, 40 + 8); // and the eight entries that run at once
    for (const ReportEntry &e : catalogue())
        EXPECT_EQ(entryOf.value(e.code), e.menu) << e.code.toStdString();
}

TEST(ReportCatalogue, TheLifeListIsBuiltAndReadsOnlyTheLifeList)
{
    const ReportEntry *life = find_report("LIFELIST");
    ASSERT_TRUE(life->generate && life->query);
    EXPECT_EQ(life->query({}).sql, "SELECT SPEC_NAME, LATINNAME FROM SPECIES WHERE LIFER='Y' ORDER BY CLO");
    EXPECT_TRUE(life->query({}).params.isEmpty());
}

} // namespace
