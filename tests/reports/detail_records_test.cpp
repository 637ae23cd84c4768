// The detailed reports (ALLSPECIES, FAMILY, MONTH, QREMARKS): files byte for byte over a table
// of filter combinations, groups by species, typed remarks matched literally, long titles, and
// the screen grid, the no-rows path and failures driven through the reports window.
#include "reports/detail/detail_records.h"

#include "chosen_report.h"
#include "expected_file.h"
#include "reports_window_fixture.h"

#include <QDir>
#include <QLocale>

using namespace BRELMOND;

namespace {

// Every line of a report file ends with CR LF.
const QByteArray kCrLf = "\r\n";

// Files compare as text, so a difference is shown line by line.
std::string text(const QByteArray &bytes)
{
    // A std::string lets a failing comparison be shown line by line.
    return bytes.toStdString();
}

// A selection for the code over a date range. Every other filter is left at its default.
Chosen detail(const char *code, QDate from, QDate to)
{
    Chosen s;
    s.REPORT_CODE = QString::fromLatin1(code);
    s.BEGIN_DATE = from;
    s.END_DATE = to;
    return s;
}

Chosen all_years(const char *code)
{
    // This four-year range is the widest the tests use.
    return detail(code, QDate(2021, 1, 1), QDate(2024, 12, 31));
}

// The three lines of a file's title: centred on 80 columns (never before column 1), underlined.
QByteArray title_block(const QByteArray &title)
{
    // Integer division centres the title on 80 columns. Example: the 56-character "One or All
    // Species" title gets 40 - 28 = 12 blanks, and an 81-character title gets 40 - 40 = 0. A
    // longer title would go below zero and is clamped to none.
    const QByteArray indent(std::max<int>(0, 40 - int(title.size()) / 2), ' ');
    return indent + title + kCrLf + indent + QByteArray(title.size(), '_') + kCrLf + kCrLf;
}

// Where a fixture sighting was made, with its remarks.
QByteArray place(int minor, const char *site, const char *remarks = nullptr)
{
    // Index 0 is an empty entry, so the fixture's minor-area ids index the list directly.
    static const char *const minors[] = {"", "Cape May County, New Jersey", "Atlantic County, New Jersey",
                                         "Forsythe Refuge, New Jersey", "Berks County, Pennsylvania"};
    QByteArray text = QByteArray(minors[minor]) + " at " + site;
    // The remarks follow ". " and end without a full stop. Without remarks the place ends with
    // ".".
    return remarks ? text + ". " + remarks : text + ".";
}

// A record: date, number from column 12, place from column 23; a "|" in the place marks where
// it goes on at column 23 of the next line.
QByteArray record(const char *date, const char *number, QByteArray where)
{
    // The date is 10 characters, so the number starts at column 12.
    const QByteArray lead = QByteArray(date) + ' ' + number;
    where.replace(" |", "|").replace("|", kCrLf + QByteArray(22, ' '));
    // The lead is padded to 22 characters so the place starts at column 23. Example: "05/15/2021
    // 3" is 12 characters and gets 10 blanks, and "06/04/2023 1,234,567" is 20 and gets 2.
    return lead + QByteArray(22 - lead.size(), ' ') + where + kCrLf;
}

struct Group
{
    const char *species;
    QByteArray records;
};

// The body of a report file: each species under its heading, an empty line between groups.
QByteArray groups(std::initializer_list<Group> list)
{
    QByteArray out;
    for (const Group &g : list) {
        if (!out.isEmpty())
            out += kCrLf;
        // The heading is followed by a blank line, then the records. A blank line separates
        // groups, with none before the first or after the last.
        out += QByteArray(g.species) + kCrLf + kCrLf + g.records;
    }
    return out;
}

// These are the site names the fixture's rows show in places.
const char *const kCape = "Cape May Peninsula";
const char *const kHigbee = "Higbee Beach";
const char *const kBlue = "Blue Marsh Lake";
const char *const kOneil = "O'Neil's Pond";

class DetailRecords : public ReportsWindow
{
protected:
    QByteArray to_file(const Chosen &s, const QString &name = QString())
    {
        // With no name given, the report goes to DETAIL.REP in the reports folder.
        const QString file = name.isEmpty() ? QStringLiteral("DETAIL.REP") : name;
        OUTPUT_DEST = QStringLiteral("F");
        dialogs().answer_file(report_path(file));
        // The looked-up name is passed so the title matches what the runner would build. The run
        // must end Done.
        EXPECT_EQ(output::run_report(reports::detail_report(s.variant(), s, lookup_name(s)), nullptr),
                  output::RunResult::Done);
        return read_file(report_path(file));
    }
    // The name the runner looks up for the title.
    QString lookup_name(const Chosen &s)
    {
        QString sql;
        // For FAMILY only the family's name counts, even if a species is still selected.
        // Apostrophes in the key are doubled for the literal.
        if (s.REPORT_CODE == "FAMILY")
            sql = QStringLiteral("SELECT FAMILY_NAME FROM FAMILY WHERE FAMILY_ID = '%1'").arg(QString(s.SEL_KEY).replace("'", "''"));
        else if (s.SEL_SPECIES_ID != 0)
            sql = QStringLiteral("SELECT SPEC_NAME FROM SPECIES WHERE SPECIES_ID = %1").arg(s.SEL_SPECIES_ID);
        if (sql.isEmpty())
            return {};
        auto rs = SIGHTING_DB->OpenRecordset(sql);
        // An id with no row gives an empty name, as no selection does.
        return rs->Eof() ? QString() : rs->Field(0).toString();
    }
    // Rows beyond the shared fixture: a site and a family whose codes hold an apostrophe, a
    // second species named "Mallard" (its own code, the same CLO), a seven-digit count, and
    // remarks holding the characters a pattern would read as wildcards.
    void add_edge_rows()
    {
        exec("INSERT INTO FAMILY VALUES ('AC''C', 'Hawks');"
             "INSERT INTO SPECIES VALUES (6, 50, 'N', 'Cooper''s Hawk', 'Accipiter cooperii', 'AC''C');"
             "INSERT INTO SPECIES VALUES (7, 20, 'N', 'Mallard', 'Anas platyrhynchos x', 'ANAT');"
             "INSERT INTO SITE VALUES ('O''NL', 'O''Neil''s Pond');"
             "INSERT INTO SITE_LOCATION VALUES ('O''NL', 3);"
             "INSERT INTO LINK VALUES ('O''NL', 'O''NL');"
             "INSERT INTO CENSUS VALUES (20, 'O''NL', '2023-06-04', NULL, NULL);"
             "INSERT INTO SIGHTING VALUES (20, 6, 3, 1, 'Hunting 50% of the day [from O''Neil''s snag]');"
             "INSERT INTO SIGHTING VALUES (20, 7, 3, 1234567, 'Roost #2, about 500 birds');"
             "INSERT INTO SIGHTING VALUES (20, 2, 3, 5, 'Counted 12, * marks a guess');");
        // The new rows are read only after reopen().
        reopen();
    }
};

// ---- Files ------------------------------------------------------------------------------

TEST_F(DetailRecords, EveryRecordOfEverySpeciesToAFileIsByteExact)
{
    // CLO then code: Mallard and Wood Duck share a CLO and stay two groups; the Snowy Owl's
    // long remark wraps at column 23.
    EXPECT_EQ(text(to_file(all_years("ALLSPECIES"))), text(expected("allspecies_all.rep")));
}

TEST_F(DetailRecords, TheOptionalFiltersNarrowEachReport)
{
    // The edge rows are added first, so every case must also leave out rows it does not select.
    add_edge_rows();
    struct Case
    {
        const char *label;
        // The code, the dates and any family or month key. The place and species filters are set
        // from the fields that follow.
        Chosen selection;
        QString site;
        // Whether the site's enclosed sites count too.
        bool linked;
        // Species, minor-area and major-area ids. Zero means not chosen.
        int species, minor, major;
        QByteArray title;
        QByteArray body;
    };
    // Each selection below is built once and copied into its cases.
    Chosen family = all_years("FAMILY");
    family.SEL_KEY = "ANAT";
    Chosen hawks = all_years("FAMILY");
    // A family key holding an apostrophe, matched as a value.
    hawks.SEL_KEY = "AC'C";
    Chosen may = all_years("MONTH");
    may.SEL_KEY = "MAY";
    Chosen jan = all_years("MONTH");
    jan.SEL_KEY = "JAN";
    Chosen dec = all_years("MONTH");
    dec.SEL_KEY = "DEC";
    // A single year, to show that the month is taken only within the dates given.
    Chosen jan2022 = detail("MONTH", QDate(2022, 1, 1), QDate(2022, 12, 31));
    jan2022.SEL_KEY = "JAN";

    // The title used when no species is chosen.
    const QByteArray all = "TORVEL Brelmonde: Detailed Report for One or All Species";
    const QByteArray ducks = "TORVEL Brelmonde: Detailed Report for the Family Ducks and Geese";
    // The cases cover places (an unlinked site, a linked site, a minor or major area), a species,
    // families and months. Where both areas are given, the minor one decides.
    const Case cases[] = {
        {"unlinked site",
         all_years("ALLSPECIES"), "HIGBE", false, 0, 0, 0, all,
         groups({{"Mallard", record("05/15/2021", "3", place(1, kHigbee))},
                 {"Carolina Chickadee", record("05/15/2021", "2", place(1, kHigbee, "Pair at the|feeder"))
                                            + record("09/24/2022", "6", place(1, kHigbee))
                                            + record("05/11/2024", "4", place(1, kHigbee))}})},
        {"linked site: the site and the sites it encloses",
         all_years("ALLSPECIES"), "CAPE", true, 0, 0, 0, all,
         groups({{"Snow Goose", record("01/09/2021", "2,500", place(1, kCape, "Large|flock over the marsh"))
                                    + record("01/08/2022", "1,200", place(1, kCape))
                                    + record("12/31/2022", "30,000", place(2, kCape, "|Estimate"))
                                    + record("11/30/2024", "850", place(2, kCape, "Blue|morph among them"))},
                 {"Mallard", record("01/09/2021", "14", place(2, kCape)) + record("05/15/2021", "3", place(1, kHigbee))},
                 {"Snowy Owl", record("01/08/2022", "1", place(2, kCape, "|Immature on the dunes, seen from the jetty at dawn"))
                                   + record("05/11/2024", "1", place(1, kCape))},
                 {"Carolina Chickadee", record("05/15/2021", "2", place(1, kHigbee, "Pair at the|feeder"))
                                            + record("09/24/2022", "6", place(1, kHigbee))
                                            + record("05/11/2024", "4", place(1, kHigbee))}})},
        {"species",
         all_years("ALLSPECIES"), {}, false, 1, 0, 0, "TORVEL Brelmonde: Detailed Report for Snow Goose",
         groups({{"Snow Goose", record("01/09/2021", "2,500", place(1, kCape, "Large|flock over the marsh"))
                                    + record("01/08/2022", "1,200", place(1, kCape))
                                    + record("12/31/2022", "30,000", place(2, kCape, "|Estimate"))
                                    + record("11/30/2024", "850", place(2, kCape, "Blue|morph among them"))}})},
        {"minor area beats major area",
         all_years("ALLSPECIES"), {}, false, 0, 2, 2, all,
         groups({{"Snow Goose", record("12/31/2022", "30,000", place(2, kCape, "|Estimate"))
                                    + record("11/30/2024", "850", place(2, kCape, "Blue|morph among them"))},
                 {"Mallard", record("01/09/2021", "14", place(2, kCape))},
                 {"Snowy Owl", record("01/08/2022", "1", place(2, kCape, "|Immature on the dunes, seen from the jetty at dawn"))}})},
        {"major area",
         all_years("ALLSPECIES"), {}, false, 0, 0, 2, all,
         groups({{"Mallard", record("10/02/2021", "40", place(4, kBlue)) + record("03/19/2022", "22", place(4, kBlue))
                                 + record("02/10/2024", "17", place(4, kBlue))},
                 {"Wood Duck", record("03/19/2022", "2", place(4, kBlue, "Drake in|the cove"))}})},
        // Two species named Mallard stay two groups; a seven-digit count takes 9 characters.
        {"a site code with an apostrophe",
         all_years("ALLSPECIES"), "O'NL", false, 0, 0, 0, all,
         groups({{"Mallard", record("06/04/2023", "5", place(3, kOneil, "Counted 12,|* marks a guess"))},
                 {"Mallard", record("06/04/2023", "1,234,567", place(3, kOneil, "Roost #2,|about 500 birds"))},
                 {"Cooper's Hawk", record("06/04/2023", "1", place(3, kOneil, "Hunting 50%|of the day [from O'Neil's snag]"))}})},
        // A species chosen for an earlier report does not narrow the family.
        {"family, species left from before",
         family, "BLUE", false, 4, 0, 0, ducks,
         groups({{"Mallard", record("10/02/2021", "40", place(4, kBlue)) + record("03/19/2022", "22", place(4, kBlue))
                                 + record("02/10/2024", "17", place(4, kBlue))},
                 {"Wood Duck", record("03/19/2022", "2", place(4, kBlue, "Drake in|the cove"))}})},
        {"family, minor area beats major area",
         family, {}, false, 0, 1, 2, ducks,
         groups({{"Snow Goose", record("01/09/2021", "2,500", place(1, kCape, "Large|flock over the marsh"))
                                    + record("01/08/2022", "1,200", place(1, kCape))},
                 {"Mallard", record("05/15/2021", "3", place(1, kHigbee))}})},
        {"family code with an apostrophe",
         hawks, {}, false, 0, 0, 0, "TORVEL Brelmonde: Detailed Report for the Family Hawks",
         groups({{"Cooper's Hawk", record("06/04/2023", "1", place(3, kOneil, "Hunting 50%|of the day [from O'Neil's snag]"))}})},
        {"month in every year of the range",
         may, {}, false, 0, 0, 0, "TORVEL Brelmonde: Detailed Report for the Month of MAY",
         groups({{"Mallard", record("05/15/2021", "3", place(1, kHigbee))},
                 {"Snowy Owl", record("05/11/2024", "1", place(1, kCape))},
                 {"Carolina Chickadee", record("05/15/2021", "2", place(1, kHigbee, "Pair at the|feeder"))
                                            + record("05/11/2024", "4", place(1, kHigbee))}})},
        {"month at a linked site, one species",
         jan, "CAPE", true, 1, 0, 0, "TORVEL Brelmonde: Detailed Report for the Month of JAN",
         groups({{"Snow Goose", record("01/09/2021", "2,500", place(1, kCape, "Large|flock over the marsh"))
                                    + record("01/08/2022", "1,200", place(1, kCape))}})},
        {"month, minor area beats major area",
         dec, {}, false, 0, 2, 2, "TORVEL Brelmonde: Detailed Report for the Month of DEC",
         groups({{"Snow Goose", record("12/31/2022", "30,000", place(2, kCape, "|Estimate"))}})},
        {"month in one year",
         jan2022, {}, false, 0, 0, 0, "TORVEL Brelmonde: Detailed Report for the Month of JAN",
         groups({{"Snow Goose", record("01/08/2022", "1,200", place(1, kCape))},
                 {"Snowy Owl", record("01/08/2022", "1", place(2, kCape, "|Immature on the dunes, seen from the jetty at dawn"))}})},
    };
    // The case's place and species filters replace whatever the copied selection held.
    for (const Case &c : cases) {
        Chosen s = c.selection;
        s.SEL_SITE_ID = c.site;
        s.SITE_IS_LINKED = c.linked;
        s.SEL_SPECIES_ID = c.species;
        s.SEL_MINOR_AREA_ID = c.minor;
        s.SEL_MAJOR_AREA_ID = c.major;
        // A family is read visit by visit or species by species: the same file either way.
        for (const bool bySpecies : {false, true}) {
            s.READ_BY_SPECIES = bySpecies;
            // Both reading orders must give the same file as the expected title block plus body.
            EXPECT_EQ(text(to_file(s)), text(title_block(c.title) + c.body)) << c.label << (bySpecies ? ", by species" : "");
        }
    }
}

TEST_F(DetailRecords, AFamilyOrASpeciesAnywhereGivesTheSameFileReadEitherWay)
{
    // Two species named Mallard share the Wood Duck's CLO: the groups keep their order.
    add_edge_rows();
    // Three start dates change how many visits the selection admits, and with them the reading
    // order chosen.
    for (const QDate &from : {QDate(2021, 1, 1), QDate(2022, 1, 1), QDate(2024, 1, 1)}) {
        Chosen family = detail("FAMILY", from, QDate(2024, 12, 31));
        family.SEL_KEY = "ANAT";
        Chosen mallard = detail("ALLSPECIES", from, QDate(2024, 12, 31));
        mallard.SEL_SPECIES_ID = 2;
        Chosen may = detail("MONTH", from, QDate(2024, 12, 31));
        may.SEL_KEY = "MAY";
        may.SEL_SPECIES_ID = 5;
        // The loop copies each selection, so setting READ_BY_SPECIES leaves the originals reading
        // visit by visit.
        for (Chosen s : {family, mallard, may}) {
            const QByteArray byVisit = to_file(s);
            s.READ_BY_SPECIES = true;
            EXPECT_EQ(text(to_file(s)), text(byVisit)) << s.REPORT_CODE.toStdString() << " from "
                                                       << from.toString(Qt::ISODate).toStdString();
        }
        if (from.year() == 2021) {
            // Over the full range the ducks file holds two Mallard headings, one for each species
            // of that name.
            EXPECT_EQ(to_file(family).count("\r\nMallard\r\n"), 2) << "two groups of one name";
        }
    }
}

// Species by species where the sightings of the family or the species are fewer than the
// visits the selection admits times its species, visit by visit otherwise; never with a place
// chosen. The fixture with its extra rows: twelve visits (three in 2021, three in May, two
// in January); Snow Goose 4 sightings, Mallard 6, Snowy Owl 2; four species of ducks.
TEST_F(DetailRecords, AFamilyOrASpeciesIsReadSpeciesBySpeciesWhereItsSightingsAreFew)
{
    add_edge_rows();
    // The case expectations depend on exactly twelve visits being present.
    ASSERT_EQ(SIGHTING_DB->OpenRecordset("SELECT COUNT(*) FROM CENSUS")->Field(0).toInt(), 12);
    struct Case
    {
        const char *label;
        const char *code;
        // The family code for FAMILY or the month for MONTH. It is empty for the other codes.
        const char *key; // family or month
        int species;
        QDate from, to;
        const char *site;
        int minor, major;
        // The reading order the choice must give for this selection.
        bool bySpecies;
    };
    const QDate first(2021, 1, 1), last(2024, 12, 31);
    const Case cases[] = {
        {"ducks, every visit", "FAMILY", "ANAT", 0, first, last, "", 0, 0, true},
        {"one hawk, every visit", "FAMILY", "AC'C", 0, first, last, "", 0, 0, true},
        {"ducks, one day of one visit", "FAMILY", "ANAT", 0, {2023, 6, 4}, {2023, 6, 4}, "", 0, 0, false},
        {"ducks, no visit in the period", "FAMILY", "ANAT", 0, {1990, 1, 1}, {1990, 12, 31}, "", 0, 0, false},
        {"a family without species", "FAMILY", "NONE", 0, first, last, "", 0, 0, false},
        {"ducks at a site", "FAMILY", "ANAT", 0, first, last, "CAPE", 0, 0, false},
        {"ducks in a minor area", "FAMILY", "ANAT", 0, first, last, "", 1, 0, false},
        {"ducks in a major area", "FAMILY", "ANAT", 0, first, last, "", 0, 2, false},
        {"Snow Goose, every visit", "ALLSPECIES", "", 1, first, last, "", 0, 0, true},
        {"Mallard, the three visits of 2021", "ALLSPECIES", "", 2, first, {2021, 12, 31}, "", 0, 0, false},
        {"Snow Goose at a site", "ALLSPECIES", "", 1, first, last, "CAPE", 0, 0, false},
        {"every species", "ALLSPECIES", "", 0, first, last, "", 0, 0, false},
        {"Snowy Owl, the three May visits", "MONTH", "MAY", 4, first, last, "", 0, 0, true},
        {"Snow Goose, the two January visits", "MONTH", "JAN", 1, first, last, "", 0, 0, false},
        {"remarks of one species: their own index", "QREMARKS", "", 1, first, last, "", 0, 0, false},
    };
    for (const Case &c : cases) {
        Chosen s = detail(c.code, c.from, c.to);
        s.SEL_KEY = QString::fromUtf8(c.key);
        s.SEL_SPECIES_ID = c.species;
        s.SEL_SITE_ID = QString::fromUtf8(c.site);
        s.SEL_MINOR_AREA_ID = c.minor;
        s.SEL_MAJOR_AREA_ID = c.major;
        // The choice is checked on its own, without running the report.
        EXPECT_EQ(reports::read_by_species(s.variant(), s, *SIGHTING_DB), c.bySpecies) << c.label;
    }
}

TEST_F(DetailRecords, TheMonthIsFoundWhateverLanguageDatesAreWrittenIn)
{
    // The current default locale is kept so it can be put back after the loop.
    const QLocale before;
    for (const QLocale::Language language : {QLocale::German, QLocale::French, QLocale::Japanese}) {
        // The default locale changes how dates are written. The month must still be found.
        QLocale::setDefault(QLocale(language));
        Chosen s = all_years("MONTH");
        s.SEL_KEY = "MAY";
        const QByteArray file = to_file(s);
        // 05/15/2021 appears once for Mallard and once for Carolina Chickadee. 05/11/2024 appears
        // for Snowy Owl and for Carolina Chickadee.
        EXPECT_EQ(file.count("05/15/2021"), 2) << QLocale::languageToString(language).toStdString();
        EXPECT_EQ(file.count("05/11/2024"), 2) << QLocale::languageToString(language).toStdString();
    }
    // The default locale is restored so later tests run in it.
    QLocale::setDefault(before);
}

TEST_F(DetailRecords, TypedRemarksMatchLiterally)
{
    add_edge_rows();
    // The three remarks that hold characters a pattern would read as special.
    const QByteArray hawk = groups({{"Cooper's Hawk", record("06/04/2023", "1", place(3, kOneil, "Hunting 50%|of the day [from O'Neil's snag]"))}});
    const QByteArray guess = groups({{"Mallard", record("06/04/2023", "5", place(3, kOneil, "Counted 12,|* marks a guess"))}});
    const QByteArray roost = groups({{"Mallard", record("06/04/2023", "1,234,567", place(3, kOneil, "Roost #2,|about 500 birds"))}});
    struct Case
    {
        const char *typed;
        QByteArray body; // empty: no record matches
    };
    const Case cases[] = {
        {"50%", hawk},    // not "500"
        {"[", hawk},      // a lone bracket is text, not the start of a character list
        {"[from", hawk},
        {"O'Neil's", hawk},
        {"#2", roost},    // not "12"
        {"*", guess},     // not every remark
        {"?2,", {}},      // "12," would match a wildcard
        {"' OR ''='", {}},
        {"MARKS A", guess}, // letter case does not matter
    };
    for (const Case &c : cases) {
        Chosen s = all_years("QREMARKS");
        s.REMARKS_SEARCH = QString::fromUtf8(c.typed);
        // A case with no matching record must end NoRows with the message and must set
        // NO_RECORDS_FOUND.
        if (c.body.isEmpty()) {
            OUTPUT_DEST = "F";
            dialogs().expect("No records match search criteria.", "NO MATCHING RECORDS", ui::vbOK);
            // The title name is empty because QREMARKS takes its title from the typed text.
            EXPECT_EQ(output::run_report(reports::detail_report(s.variant(), s, {}), nullptr),
                      output::RunResult::NoRows)
                << c.typed;
            EXPECT_TRUE(NO_RECORDS_FOUND);
            continue;
        }
        // The title ends with the text exactly as typed.
        EXPECT_EQ(text(to_file(s)), text(title_block("TORVEL Brelmonde: Detailed Report for Remarks: " + QByteArray(c.typed)) + c.body))
            << c.typed;
    }
}

TEST_F(DetailRecords, TheRemarksSearchReadsTheSpeciesButNoPlace)
{
    Chosen s = all_years("QREMARKS");
    s.REMARKS_SEARCH = "e";
    // Species 1 is Snow Goose. Its 01/08/2022 sighting has no remark and so is not matched.
    s.SEL_SPECIES_ID = 1;
    // A site and areas chosen for an earlier report narrow nothing.
    s.SEL_SITE_ID = "BLUE";
    s.SEL_MINOR_AREA_ID = 4;
    s.SEL_MAJOR_AREA_ID = 2;
    EXPECT_EQ(text(to_file(s)), text(title_block("TORVEL Brelmonde: Detailed Report for Remarks: e")
                              + groups({{"Snow Goose", record("01/09/2021", "2,500", place(1, kCape, "Large|flock over the marsh"))
                                                           + record("12/31/2022", "30,000", place(2, kCape, "|Estimate"))
                                                           + record("11/30/2024", "850", place(2, kCape, "Blue|morph among them"))}})));
}

TEST_F(DetailRecords, ATitleLongerThanTheLineStartsInColumnOne)
{
    // 34 typed characters make an 81-character title: no blank before it. Longer still: the
    // same, never a negative indent.
    for (const char *typed : {"Immature on the dunes, seen from t", "Immature on the dunes, seen from the jetty at dawn"}) {
        Chosen s = all_years("QREMARKS");
        s.REMARKS_SEARCH = typed;
        // The title prefix has 47 characters, so 34 typed characters make 81.
        const QByteArray title = "TORVEL Brelmonde: Detailed Report for Remarks: " + QByteArray(typed);
        const QByteArray file = to_file(s);
        EXPECT_TRUE(file.startsWith(title + kCrLf + QByteArray(title.size(), '_') + kCrLf + kCrLf)) << typed;
        // Only the Snowy Owl's remark holds this text, so the file ends with it.
        EXPECT_TRUE(file.endsWith("Immature on the dunes, seen from the jetty at dawn" + kCrLf)) << typed;
    }
}

TEST_F(DetailRecords, TheQueryStaysWhatTheUserChoseWhenTextHoldsQuotes)
{
    // Stored codes and typed text are values: an apostrophe neither ends nor changes the query.
    Chosen s = all_years("ALLSPECIES");
    // A site code holding quotes must match no site.
    s.SEL_SITE_ID = "X' OR '1'='1";
    OUTPUT_DEST = "F";
    dialogs().expect("No records match search criteria.", "NO MATCHING RECORDS", ui::vbOK);
    EXPECT_EQ(output::run_report(reports::detail_report(s.variant(), s, {}), nullptr),
              output::RunResult::NoRows);
    s = all_years("FAMILY");
    // The same text as a family key also matches no family.
    s.SEL_KEY = "X' OR '1'='1";
    dialogs().expect("No records match search criteria.", "NO MATCHING RECORDS", ui::vbOK);
    EXPECT_EQ(output::run_report(reports::detail_report(s.variant(), s, {}), nullptr),
              output::RunResult::NoRows);
    // Both queued messages were shown.
    EXPECT_TRUE(dialogs().pending() == 0);
}

// ---- Through the reports window -----------------------------------------------------------

TEST_F(DetailRecords, TheGridShowsOneRowPerSightingUntilEsc)
{
    open();
    choose_code("ALLSPECIES");
    close_popups();
    w->TXTDATE1->setText("1/1/2021");
    w->TXTDATE2->setText("12/31/2024");
    // Choosing a species here sets both the title and the rows.
    w->CBOSPECIES->SearchAndSelect("Carolina Chickadee");
    w->CMDRUN_Click();
    ASSERT_FALSE(w->LSTREP->isHidden());
    EXPECT_EQ(w->LSTREP->Caption(), "TORVEL Brelmonde: Detailed Report for Carolina Chickadee");
    // Column 3 holds the place and remarks.
    EXPECT_EQ(w->LSTREP->ColumnHeader(3), "Location, Remarks, Etc.");
    ASSERT_EQ(w->LSTREP->ListCount(), 3);
    // The whole place on one row, however long.
    EXPECT_EQ(QStringList({w->LSTREP->Cell(0, 0), w->LSTREP->Cell(0, 1), w->LSTREP->Cell(0, 2), w->LSTREP->Cell(0, 3)}),
              QStringList({"Carolina Chickadee", "05/15/2021", "2", "Cape May County, New Jersey at Higbee Beach. Pair at the feeder"}));
    // The rows follow date order, and the third is the 2024 sighting.
    EXPECT_EQ(w->LSTREP->Cell(2, 1), "05/11/2024");
    w->ESCAPE_GRID_LIST();
    EXPECT_TRUE(idle());

    // The species chosen for that run is not kept once its chooser is cleared.
    choose_code("ALLSPECIES");
    close_popups();
    w->TXTDATE1->setText("5/11/2024");
    w->TXTDATE2->setText("5/11/2024");
    // The one-day range takes in two species. With no species chosen, the title falls back to "One
    // or All Species".
    w->CMDRUN_Click();
    EXPECT_EQ(w->LSTREP->Caption(), "TORVEL Brelmonde: Detailed Report for One or All Species");
    // The two rows are ordered by species, Snowy Owl before Carolina Chickadee.
    ASSERT_EQ(w->LSTREP->ListCount(), 2);
    EXPECT_EQ(w->LSTREP->Cell(0, 0), "Snowy Owl");
    EXPECT_EQ(w->LSTREP->Cell(1, 0), "Carolina Chickadee");
    w->ESCAPE_GRID_LIST();
}

TEST_F(DetailRecords, TheRemarksTextTypedAtRunIsSearchedLiterally)
{
    open();
    choose_code("QREMARKS");
    close_popups();
    w->TXTDATE1->setText("1/1/2021");
    w->TXTDATE2->setText("12/31/2024");
    // The blanks around the typed text are dropped from the title, and letter case does not matter
    // in the match.
    dialogs().answer_input("  the DUNES ");
    w->CMDRUN_Click();
    ASSERT_FALSE(w->LSTREP->isHidden());
    EXPECT_EQ(w->LSTREP->Caption(), "TORVEL Brelmonde: Detailed Report for Remarks: the DUNES");
    EXPECT_EQ(w->LSTREP->ListCount(), 1);
    w->ESCAPE_GRID_LIST();

    // No match: the message, the panel kept with what was typed, the focus in the first date.
    choose_code("QREMARKS");
    close_popups();
    w->TXTDATE1->setText("1/1/2021");
    w->TXTDATE2->setText("12/31/2024");
    // The fixture without the edge rows holds no remark with "50%".
    dialogs().answer_input("50%");
    dialogs().expect("No records match search criteria.", "NO MATCHING RECORDS", ui::vbOK);
    w->CMDRUN_Click();
    EXPECT_TRUE(NO_RECORDS_FOUND);
    EXPECT_EQ(w->REPORT_CODE, "QREMARKS");
    // The date typed stays in the box, the grid stays hidden and Run can be clicked again.
    EXPECT_EQ(w->TXTDATE1->text(), "1/1/2021");
    EXPECT_TRUE(w->LSTREP->isHidden());
    EXPECT_TRUE(w->CMDRUN->isEnabled());
}

TEST_F(DetailRecords, AMonthToAFileThroughTheWindowThenTheWindowIsReset)
{
    open();
    choose_code("MONTH");
    close_popups();
    // For MONTH the date boxes take years.
    w->TXTDATE1->setText("2021");
    w->TXTDATE2->setText("2024");
    w->CBOMONTH->SearchAndSelect("DEC");
    w->CBOSITE_NAME->SearchAndSelect("Cape May Peninsula");
    // Output option 1 writes to a file.
    w->OPTOUTPUT[1]->click();
    dialogs().answer_file(report_path("MONTH.REP"));
    w->CMDRUN_Click();
    // Only Cape May's December 2022 sighting is selected.
    EXPECT_EQ(text(read_file(report_path("MONTH.REP"))),
              text(title_block("TORVEL Brelmonde: Detailed Report for the Month of DEC")
                   + groups({{"Snow Goose", record("12/31/2022", "30,000", place(2, kCape, "|Estimate"))}})));
    EXPECT_TRUE(idle());

    // The save dialog cancelled: no file, no message, the window reset.
    choose_code("FAMILY");
    close_popups();
    w->TXTDATE1->setText("1/1/2021");
    w->TXTDATE2->setText("12/31/2024");
    w->CBOFAMILY->SearchAndSelect("Owls");
    w->OPTOUTPUT[1]->click();
    dialogs().answer_file(QString());
    // Earlier dialogs are forgotten, so the count below sees only this run's save dialog.
    dialogs().forget();
    w->CMDRUN_Click();
    EXPECT_EQ(dialogs().shown().size(), 1u);
    EXPECT_TRUE(idle());
    EXPECT_TRUE(QDir(folder() + "/REPORTS").entryList(QDir::Files).contains("MONTH.REP"));
    // The folder still holds only the month's file, so the cancelled run wrote nothing.
    EXPECT_EQ(QDir(folder() + "/REPORTS").entryList(QDir::Files).size(), 1);
}

TEST_F(DetailRecords, AQueryThatFailsIsToldAndTheWindowGoesOn)
{
    // The table of minor-area types goes while the window is open: every detailed query
    // fails in the engine.
    open();
    choose_code("ALLSPECIES"); // the choosers are filled at their first use
    // Cancel returns the window to idle before the table is dropped.
    w->CMDCANCEL_Click();
    // Foreign-key checks are turned off before the table is dropped.
    exec("PRAGMA foreign_keys = OFF; DROP TABLE MINOR_AREA_TYPE;");
    for (const char *code : {"ALLSPECIES", "FAMILY", "MONTH", "QREMARKS"}) {
        choose_code(code);
        close_popups();
        // MONTH takes years in the date boxes, and the other codes take full dates.
        const bool years = QByteArray(code) == "MONTH";
        w->TXTDATE1->setText(years ? "2021" : "1/1/2021");
        w->TXTDATE2->setText(years ? "2024" : "12/31/2024");
        if (QByteArray(code) == "FAMILY")
            w->CBOFAMILY->SearchAndSelect("Owls");
        if (years)
            w->CBOMONTH->SearchAndSelect("MAY");
        if (QByteArray(code) == "QREMARKS")
            dialogs().answer_input("dunes");
        // The error box is answered OK so each run can finish.
        dialogs().answer(ui::vbOK);
        w->CMDRUN_Click();
        EXPECT_EQ(dialogs().last().title, "UNABLE TO COMPLETE REPORT") << code;
        // The message text begins with "ERROR:" and the engine's error number.
        EXPECT_TRUE(dialogs().last().text.startsWith("ERROR:  3078 ")) << code;
        // After each failure the window returns to idle for the next code.
        EXPECT_TRUE(idle()) << code;
    }
}

} // namespace
