// The catalogue as the reports window and the selection panel read it.
#include "reports/report_catalogue.h"

#include "reports/frmreportsmenu.h"

#include "qstring_print.h"

#include <QLabel>
#include <QSet>
#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <optional>
#include <tuple>

using namespace reports;

namespace {

using C = Control;
using K = Check;

// The inputs that show a control of the selection panel.
unsigned inputs_showing(Control c)
{
    switch (c) {
    case C::TXTDATE1: return InDates | InYears;
    case C::CBODATE: return InDay | InBefore | InAfter;
    case C::CBOSITE_NAME: return InSite;
    case C::CBOMAJOR: return InMajor;
    case C::CBOMINOR: return InMinor;
    case C::CBOSPECIES: return InSpecies;
    case C::CBOFAMILY: return InFamily;
    case C::CBOMONTH: return InMonth;
    case C::CBOCOUNTRY: return InCountry | InContinent;
    case C::CBOSTATE: return InState;
    case C::CBODOC: return InRecord;
    case C::OPTOUTPUT0:
    case C::None: break;
    }
    return 0;
}

bool shown(const ReportEntry &e, Control c)
{
    if (c == C::OPTOUTPUT0)
        return (e.destinations & ToScreen) != 0;
    return (e.inputs & inputs_showing(c)) != 0;
}

// The inputs a check reads.
unsigned inputs_read(Check k)
{
    switch (k) {
    case K::CHECK_DATE: return InDay | InBefore | InAfter;
    case K::CHECK_DATE_RANGE: return InDates;
    case K::CHECK_DATE_RANGE_YEARS: return InYears;
    case K::CHECK_SITE: return InSite;
    case K::CHECK_MAJOR_AREA: return InMajor;
    case K::CHECK_MINOR_AREA: return InMajor | InMinor; // the minor areas of the chosen major area
    case K::CHECK_SPECIES: return InSpecies;
    case K::CHECK_FAMILY: return InFamily;
    case K::CHECK_MONTH: return InMonth;
    case K::CHECK_COUNTRY: return InCountry | InContinent;
    case K::CHECK_STATE: return InState;
    case K::CHECK_DOC_RECORD: return InRecord;
    }
    return 0;
}

// Every code a menu entry of the reports window sets, with its entry.
QHash<QString, QString> menu_codes()
{
    QHash<QString, QString> entryOf;
    std::function<void(const std::vector<MenuNode> &)> walk = [&](const std::vector<MenuNode> &nodes) {
        for (const MenuNode &n : nodes) {
            walk(n.children);
            if (!n.code.isEmpty()) {
                EXPECT_FALSE(entryOf.contains(n.code)) << "two entries set " << n.code.toStdString();
                entryOf.insert(n.code, n.name);
            }
        }
    };
    walk(menu_tree());
    return entryOf;
}

TEST(ReportCatalogue, EveryCodeAMenuCanSetHasOneRowWithItsBuilderAndGenerator)
{
    const QHash<QString, QString> entryOf = menu_codes();
    ASSERT_FALSE(entryOf.isEmpty());
    QSet<QString> rows;
    for (const ReportEntry &e : catalogue()) {
        SCOPED_TRACE(e.code.toStdString());
        EXPECT_FALSE(rows.contains(e.code)) << "a second row";
        rows.insert(e.code);
        EXPECT_EQ(entryOf.value(e.code), e.menu) << "the row is not the menu entry's";
        EXPECT_EQ(find_report(e.code), &e);
        EXPECT_NE(e.generate, nullptr);
        // The days birded walk the census dates through their index instead of a query.
        if (e.code != "DAYS") {
            EXPECT_NE(e.query, nullptr);
        }
    }
    for (auto it = entryOf.cbegin(); it != entryOf.cend(); ++it)
        EXPECT_TRUE(rows.contains(it.key())) << it.value().toStdString() << " sets " << it.key().toStdString()
                                             << ", which has no row";
    // Codes are exact: no case folding, no families of codes.
    EXPECT_EQ(find_report("lifelist"), nullptr);
    EXPECT_EQ(find_report("SPECMAJ4"), nullptr);
    EXPECT_EQ(find_report("DAYS3"), nullptr);
    EXPECT_EQ(find_report(""), nullptr);
}

TEST(ReportCatalogue, TheFirstFocusAndEveryCheckBelongToTheInputsTheRowShows)
{
    for (const ReportEntry &e : catalogue()) {
        SCOPED_TRACE(e.code.toStdString());
        EXPECT_TRUE(shown(e, e.firstFocus)) << "the first focus is not among the inputs";
        EXPECT_EQ(e.optional & ~e.inputs, 0u) << "an optional input that is not shown";
        unsigned checked = 0;
        for (const CheckStep &step : e.checks) {
            EXPECT_NE(e.inputs & inputs_read(step.check), 0u) << "a check of an input not shown";
            EXPECT_TRUE(shown(e, step.focus)) << "a failed check sends the focus to an input not shown";
            checked |= inputs_read(step.check);
        }
        // Everything the user must enter is checked before the report runs.
        EXPECT_EQ(e.inputs & ~e.optional & ~checked, 0u);
        // The destination the panel starts with is one it offers.
        if (e.destinations != 0) {
            EXPECT_NE(e.destinations & (e.preset == "S" ? ToScreen : e.preset == "F" ? ToFile : ToPrinter), 0u)
                << e.preset.toStdString();
        } else {
            EXPECT_EQ(e.preset, "S"); // answered in a message box
        }
    }
}

TEST(ReportCatalogue, EveryCaptionFitsTheReportNameAboveTheDestinations)
{
    FRMREPORTSMENU window; // built, not loaded: the label needs no database
    const QLabel *label = window.LBLREPNAME;
    for (const ReportEntry &e : catalogue()) {
        EXPECT_FALSE(e.caption.trimmed().isEmpty()) << e.code.toStdString();
        EXPECT_LE(label->fontMetrics().horizontalAdvance(e.caption) + label->indent(), label->contentsRect().width())
            << e.code.toStdString() << ": " << e.caption.toStdString();
    }
}

TEST(ReportCatalogue, AReportThatSearchesForTypedTextAsksForIt)
{
    // A typed search reaches the query only through the row's prompt, and a prompt's answer is
    // always used by the query.
    const std::pair<const char *, QString Selection::*> typed[] = {
        {"OBSERVER_SEARCH", &Selection::OBSERVER_SEARCH},
        {"REMARKS_SEARCH", &Selection::REMARKS_SEARCH},
    };
    int prompts = 0;
    for (const ReportEntry &e : catalogue()) {
        SCOPED_TRACE(e.code.toStdString());
        if (e.prompt) {
            ++prompts;
            EXPECT_FALSE(e.prompt->text.isEmpty());
            EXPECT_FALSE(e.prompt->title.isEmpty());
            ASSERT_NE(e.prompt->answer, nullptr);
        }
        if (!e.query)
            continue;
        Selection plain;
        plain.BEGIN_DATE = QDate(2020, 1, 1);
        plain.END_DATE = QDate(2020, 12, 31);
        plain.SINGLE_DATE = QDate(2020, 6, 1);
        const ReportQuery without = e.query(e.variant, plain);
        for (const auto &[name, field] : typed) {
            Selection searched = plain;
            searched.*field = QStringLiteral("dunes");
            const ReportQuery with = e.query(e.variant, searched);
            const bool reads = with.sql != without.sql || with.params != without.params;
            EXPECT_EQ(reads, e.prompt && e.prompt->answer == field) << name;
        }
    }
    EXPECT_GT(prompts, 0);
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

TEST(ReportCatalogue, EveryMenuEntryDoesSomethingAndTheTopMenusAreTheFour)
{
    // Exactly one of a code, an action or a command of the window; the two the window itself
    // handles are the year-to-date total of every location and the switch of the species chooser.
    std::map<QString, WindowCommand> commands;
    std::function<void(const std::vector<MenuNode> &)> walk = [&](const std::vector<MenuNode> &nodes) {
        for (const MenuNode &n : nodes) {
            walk(n.children);
            if (!n.children.empty() || n.caption == "-")
                continue;
            const bool command = n.command != WindowCommand::None;
            const int actions = int(!n.code.isEmpty()) + int(n.run != nullptr) + int(command);
            EXPECT_EQ(actions, 1) << n.name.toStdString();
            if (command)
                commands[n.name] = n.command;
        }
    };
    walk(menu_tree());
    EXPECT_EQ(commands, (std::map<QString, WindowCommand>{{"MNUYTDNOW", WindowCommand::YearToDateAllLocations},
                                                          {"MNUINVOKE", WindowCommand::InvokeWorldList}}));
    ASSERT_EQ(menu_tree().size(), 4u);
    EXPECT_EQ(menu_tree()[0].caption, "&BASIC");
    EXPECT_EQ(menu_tree()[1].caption, "&SPECIES LISTS");
    EXPECT_EQ(menu_tree()[2].caption, "&CENSUS DATA");
    EXPECT_EQ(menu_tree()[3].caption, "&DETAILED REPORTS");
}

TEST(ReportCatalogue, TheLifeListIsBuiltAndReadsOnlyTheLifeList)
{
    const ReportEntry *life = find_report("LIFELIST");
    ASSERT_TRUE(life->generate && life->query);
    EXPECT_EQ(life->query(life->variant, {}).sql,
              "SELECT SPEC_NAME, LATINNAME FROM SPECIES WHERE LIFER='Y' ORDER BY CLO");
    EXPECT_TRUE(life->query(life->variant, {}).params.isEmpty());
}

TEST(ReportCatalogue, CodesThatShareAGeneratorDifferInTheirVariant)
{
    // The generator and its query builder tell their codes apart by the row's variant alone.
    const auto key = [](const ReportEntry &e) {
        const Variant &v = e.variant;
        return std::make_tuple(v.dates, v.place, v.filter, v.grouping, v.brief, v.title);
    };
    const auto &rows = catalogue();
    for (auto a = rows.begin(); a != rows.end(); ++a)
        for (auto b = a + 1; b != rows.end(); ++b)
            if (a->generate == b->generate && a->query == b->query) {
                EXPECT_NE(key(*a), key(*b)) << a->code.toStdString() << " and " << b->code.toStdString();
            }
}

TEST(ReportCatalogue, TheVariantFollowsWhatTheUserEnters)
{
    struct Case
    {
        const char *code;
        Dates dates;
        Place place;
        Filter filter;
    };
    const Case cases[] = {
        {"SPECMIN2", Dates::Before, Place::MinorArea, Filter::None},
        {"SPECMAJ3", Dates::After, Place::MajorArea, Filter::None},
        {"SITELIST1", Dates::Any, Place::Site, Filter::None},
        {"PERIOD1", Dates::Range, Place::Anywhere, Filter::None},
        {"CONTINENT", Dates::Any, Place::Continent, Filter::None},
        {"CENSUS1", Dates::Day, Place::Anywhere, Filter::None},
        {"CENSUS4", Dates::Any, Place::Anywhere, Filter::Observer},
        // Optional site and areas narrow every detailed report alike: no place of their own.
        {"FAMILY", Dates::Range, Place::Anywhere, Filter::Family},
        {"MONTH", Dates::Range, Place::Anywhere, Filter::Month},
        {"QREMARKS", Dates::Range, Place::Anywhere, Filter::Remarks},
        {"FLIGHT2", Dates::Range, Place::Anywhere, Filter::None},
    };
    for (const Case &c : cases) {
        const Variant &v = find_report(c.code)->variant;
        EXPECT_EQ(v.dates, c.dates) << c.code;
        EXPECT_EQ(v.place, c.place) << c.code;
        EXPECT_EQ(v.filter, c.filter) << c.code;
    }
}

} // namespace
