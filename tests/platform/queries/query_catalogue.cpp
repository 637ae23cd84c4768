/*
 * Builds the list of SQL statements the program issues, each paired with a plain query over the
 * same tables that should find the same rows, with {NAME} placeholders for sample values from the
 * tutorial database. sighting_samples and reference_samples read those values through Plain, and
 * fill puts them into text with single quotes doubled. catalogue gathers fixed statements plus
 * every report query, built by the report catalogue from a selection made out of the samples.
 * finds does the same for find criteria written in the program's own syntax. catalogue calls
 * ADD_FAILURE, so it must run inside a test, and the TARGET case changes BRELMOND::DEFAULT_LIST_ID
 * for the rest of the run.
 */
#include "query_catalogue.h"

#include "db/jet_functions.h"
#include "data/brelmond.h"
#include "reports/report_catalogue.h"

#include <gtest/gtest.h>
#include <QSet>
#include <functional>

namespace query_catalogue {

// Replaces each "{KEY}" with its sample, doubling every single quote in the value so it can sit
// inside a quoted SQL literal: with SPECNAME O'BRIEN'S, "'{SPECNAME}'" becomes 'O''BRIEN''S'.
// Placeholders with no sample stay as they are; text is taken by value, so the caller's string is
// untouched.
QString fill(QString text, const Samples &s)
{
    for (auto it = s.begin(); it != s.end(); ++it) {
        // A copy, since QString::replace changes the string it is called on.
        QString v = it.value();
        text.replace(QLatin1Char('{') + it.key() + QLatin1Char('}'), v.replace(QLatin1Char('\''), QLatin1String("''")));
    }
    return text;
}

QString mdy(const QDate &d)
{
    // Month, day and year with no zero padding, separated by slashes: a date in month 3, day 7 of
    // year Y gives "3/7/Y", the form the find criteria put between # marks.
    return QStringLiteral("%1/%2/%3").arg(d.month()).arg(d.day()).arg(d.year());
}

QString str(const QString &number)
{
    // Puts a space before the number, so "KEY_ID = " + str("{KEY}") reads "KEY_ID =  {KEY}" with
    // two spaces.
    return QLatin1Char(' ') + number;
}

QList<QStringList> Plain::rows(const QString &sql) const
{
    return db_.rows(sql);
}

QStringList Plain::first(const QString &sql) const
{
    const auto r = rows(sql);
    // An empty result gives an empty list, so a caller's value(i, fallback) falls back.
    return r.isEmpty() ? QStringList() : r.first();
}

long Plain::count(const QString &sql) const
{
    // Counts the rows of any query by wrapping it as a subquery; no row or non-numeric text gives
    // 0.
    return first(QStringLiteral("SELECT COUNT(*) FROM (") + sql + QLatin1Char(')')).value(0).toLong();
}

// Sample values taken from the tutorial database: one sighting with a remark, at a site
// that another site encloses, and everything around it.
Samples sighting_samples(const Plain &p)
{
    Samples s;
    // The ordering puts sightings with a remark first (REMARKS IS NULL is 0 for them), then those
    // whose site another site links to, then the latest date, so the samples below have something
    // to match. The last column is the first linking site found, or the site itself when no other
    // site links to it.
    const QStringList row = p.first(QStringLiteral(
        "SELECT S.CENSUS_ID, S.SPECIES_ID, S.MINOR_AREA_ID, M.MAJ_AREA_ID, C.SITE_ID, C.DATE, "
        "C.OBSERVERS, S.REMARKS, SP.FAMILY_ID, MA.COUNTRY_ID, CO.CONTINENT_ID, "
        "COALESCE((SELECT SITE1 FROM LINK L WHERE L.SITE2 = C.SITE_ID AND L.SITE1 <> L.SITE2), C.SITE_ID) "
        "FROM SIGHTING S JOIN CENSUS C ON C.CENSUS_ID = S.CENSUS_ID "
        "JOIN SPECIES SP ON SP.SPECIES_ID = S.SPECIES_ID "
        "JOIN MINOR_AREA M ON M.MINOR_AREA_ID = S.MINOR_AREA_ID "
        "JOIN MAJOR_AREA MA ON MA.MAJ_AREA_ID = M.MAJ_AREA_ID "
        "JOIN COUNTRY CO ON CO.COUNTRY_ID = MA.COUNTRY_ID "
        "ORDER BY S.REMARKS IS NULL, "
        "EXISTS (SELECT 1 FROM LINK L WHERE L.SITE2 = C.SITE_ID AND L.SITE1 <> L.SITE2) DESC, "
        "C.DATE DESC LIMIT 1"));
    // With no sighting the row has no columns and the samples stay empty, so every placeholder is
    // left unfilled.
    if (row.size() < 12)
        return s;
    s["CENSUS"] = row[0];
    s["SPECIES"] = row[1];
    s["MIN"] = row[2];
    s["MAJ"] = row[3];
    s["SITE"] = row[4];
    // Dates are stored as ISO text: D is the month/day/year form used in find criteria, and ISO_D
    // is the stored form used by the plain queries.
    const QDate d = QDate::fromString(row[5], Qt::ISODate);
    s["D"] = mdy(d);
    s["ISO_D"] = row[5];
    // The month's short name in lower case; selection_from uppercases it again as the MONTH
    // report's key, and MONNUM holds the same month as a number.
    s["MON"] = jet::format_date(d, QStringLiteral("mmm")).toLower();
    s["MONNUM"] = QString::number(d.month());
    // Only the first word of the observers and of the remark, in lower case and without commas, so
    // the LIKE searches match part of the stored text.
    s["OBS"] = row[6].section(QLatin1Char(' '), 0, 0).toLower();
    s["REMARK"] = row[7].section(QLatin1Char(' '), 0, 0).remove(QLatin1Char(',')).toLower();
    s["FAM"] = row[8];
    s["COUNTRY"] = row[9];
    s["CONT"] = row[10];
    s["LSITE"] = row[11];

    // The whole span of census dates becomes the period range, so every sighting falls inside it
    // and the range itself excludes nothing.
    const QStringList range = p.first(QStringLiteral("SELECT MIN(DATE), MAX(DATE) FROM CENSUS"));
    const QDate d1 = QDate::fromString(range.value(0), Qt::ISODate);
    const QDate d2 = QDate::fromString(range.value(1), Qt::ISODate);
    s["D1"] = mdy(d1);
    s["D2"] = mdy(d2);
    s["ISO_D1"] = range.value(0);
    s["ISO_D2"] = range.value(1);
    s["Y1"] = QString::number(d1.year());
    s["Y2"] = QString::number(d2.year());
    // The year of the test run, so the year-to-date cases may find nothing; they leave someRows
    // false.
    s["THIS_YEAR"] = QString::number(QDate::currentDate().year());

    // The list with the most members.
    s["LIST"] = p.first(QStringLiteral(
        "SELECT LIST_ID FROM SPECIES_LIST GROUP BY LIST_ID ORDER BY COUNT(*) DESC LIMIT 1")).value(0);
    const QStringList doc = p.first(QStringLiteral("SELECT RECORD_NO, SPECIES_ID, DATE FROM DOCUMENTATION"));
    // With no documentation row, the record number falls back to 1 and the species and date fall
    // back to the sighting's own.
    s["REC"] = doc.value(0, QStringLiteral("1"));
    s["DOCSP"] = doc.value(1, s["SPECIES"]);
    s["DOCD"] = doc.isEmpty() ? s["D"] : mdy(QDate::fromString(doc.value(2), Qt::ISODate));

    // Names for the Finds, in another case than stored: finds compare without regard to case.
    const auto name = [&p](const char *sql) { return p.first(QString::fromLatin1(sql)).value(0).toUpper(); };
    s["SITENAME"] = name("SELECT SITE_NAME FROM SITE ORDER BY SITE_ID DESC");
    s["FAMNAME"] = name("SELECT FAMILY_NAME FROM FAMILY ORDER BY FAMILY_ID DESC");
    s["MINTYPE"] = name("SELECT TYPE_DESC FROM MINOR_AREA_TYPE");
    s["MAJTYPE"] = name("SELECT TYPE_DESC FROM MAJOR_AREA_TYPE");
    s["LISTNAME"] = name("SELECT LIST_NAME FROM LIST_NAME ORDER BY LIST_ID DESC");
    // A name with an apostrophe, so the doubled quote is exercised.
    s["SPECNAME"] = name("SELECT SPEC_NAME FROM SPECIES ORDER BY instr(SPEC_NAME, '''') = 0, CLO");
    s["COUNTRYNAME"] = name("SELECT NAME_OF_COUNTRY FROM COUNTRY");
    s["MAJNAME"] = name("SELECT MAJ_AREA_NAME FROM MAJOR_AREA ORDER BY MAJ_AREA_ID DESC");
    s["MINNAME"] = name("SELECT MIN_AREA_NAME FROM MINOR_AREA ORDER BY MINOR_AREA_ID DESC");
    return s;
}

Samples reference_samples(const Plain &p)
{
    // Each reference sample has a fallback for a reference database with no rows: with no species,
    // RNAME is "o'brien's warbler" and RPART is the last four letters of "warbler" in upper case,
    // "BLER".
    Samples s;
    const QStringList sp = p.first(QStringLiteral("SELECT KEY_ID, SPEC_NAME, FAMILY_ID FROM SPECIES ORDER BY CLO"));
    s["KEY"] = sp.value(0, QStringLiteral("1"));
    s["RNAME"] = sp.value(1, QStringLiteral("O'Brien's Warbler")).toLower();
    s["RPART"] = sp.value(1, QStringLiteral("warbler")).right(4).toUpper();
    s["RFAM"] = sp.value(2, QStringLiteral("PARU"));
    s["STATE"] = p.first(QStringLiteral("SELECT STATE_ID FROM SPECIES_STATE")).value(0, QStringLiteral("NJ"));
    return s;
}

// ---------------------------------------------------------------------------------------
// The catalogue

const QString kSeld = QStringLiteral(
    "SELECT SPEC_NAME, SIGHTING.*, MIN_AREA_NAME, MINOR_AREA_TYPE.TYPE_DESC, MAJ_AREA_NAME, SITE_NAME, DATE ");
// kT7 names the seven tables that kSeld's columns come from, and kW6 joins them with six
// comma-join conditions; kSightingJoin below expresses the same join with explicit JOINs for the
// plain queries.
const QString kT7 = QStringLiteral(
    "FROM SIGHTING, SPECIES, MINOR_AREA, MINOR_AREA_TYPE, MAJOR_AREA, CENSUS, SITE ");
const QString kW6 = QStringLiteral(
    "WHERE SIGHTING.SPECIES_ID=SPECIES.SPECIES_ID AND SIGHTING.MINOR_AREA_ID=MINOR_AREA.MINOR_AREA_ID "
    "AND SIGHTING.CENSUS_ID=CENSUS.CENSUS_ID AND CENSUS.SITE_ID =SITE.SITE_ID "
    "AND MINOR_AREA.MIN_TYPE=MINOR_AREA_TYPE.MIN_TYPE AND MINOR_AREA.MAJ_AREA_ID=MAJOR_AREA.MAJ_AREA_ID");

// Plain twins of the sighting joins.
const QString kSightingJoin = QStringLiteral(
    "FROM SIGHTING S JOIN CENSUS C ON C.CENSUS_ID = S.CENSUS_ID "
    "JOIN SPECIES SP ON SP.SPECIES_ID = S.SPECIES_ID "
    "JOIN MINOR_AREA M ON M.MINOR_AREA_ID = S.MINOR_AREA_ID "
    "JOIN MAJOR_AREA MA ON MA.MAJ_AREA_ID = M.MAJ_AREA_ID ");
// Each species seen at least once under the WHERE clause appended to it, listed once.
const QString kSpeciesOfSightings = QStringLiteral("SELECT DISTINCT S.SPECIES_ID ") + kSightingJoin;

namespace {

// The selection a user could have made, from the samples.
reports::Selection selection_from(const Samples &s, const QString &code)
{
    // Fills every field a report could read, so one selection serves each code; each case's tweak
    // then narrows it.
    reports::Selection sel;
    sel.BEGIN_DATE = QDate::fromString(s.value("ISO_D1"), Qt::ISODate);
    sel.END_DATE = QDate::fromString(s.value("ISO_D2"), Qt::ISODate);
    sel.SINGLE_DATE = QDate::fromString(s.value("ISO_D"), Qt::ISODate);
    sel.SEL_MINOR_AREA_ID = s.value("MIN").toInt();
    sel.SEL_MAJOR_AREA_ID = s.value("MAJ").toInt();
    sel.SEL_SPECIES_ID = s.value("SPECIES").toInt();
    sel.SEL_RECORD_NO = s.value("REC").toInt();
    sel.SEL_SITE_ID = s.value("SITE");
    // SEL_KEY comes from the sample named by the report's key: FAMILY uses FAM, CONTINENT uses
    // CONT and CHECKL uses STATE. MONTH takes the month name in upper case, and codes not in the
    // table leave SEL_KEY empty.
    const QHash<QString, QString> keys = {{"FAMILY", "FAM"}, {"COUNTRY", "COUNTRY"}, {"CONTINENT", "CONT"}, {"CHECKL", "STATE"}};
    sel.SEL_KEY = code == "MONTH" ? s.value("MON").toUpper() : s.value(keys.value(code));
    sel.REMARKS_SEARCH = s.value("REMARK");
    sel.OBSERVER_SEARCH = s.value("OBS");
    return sel;
}

// The report catalogue's queries, each with the selection it is run with and its plain twin.
struct ReportCase
{
    QString code;
    // Appended to the code to make the case's label, so variants of one code stay apart.
    QString variant;  // added to the label
    // Runs after selection_from, so whatever it sets overrides the samples.
    std::function<void(reports::Selection &, const Samples &)> tweak;
    // The plain query, still holding its {NAME} placeholders; catalogue passes it on unfilled.
    QString oracle;
    QString order;
    // Left false where the samples may give no rows, as for the current year, a date on one side
    // of the chosen one, or every filter at once.
    bool someRows = false;
};

std::vector<ReportCase> report_cases()
{
    // Period reports run from D1 to D2, the whole census span.
    const QString inRange = QStringLiteral("WHERE C.DATE BETWEEN '{ISO_D1}' AND '{ISO_D2}'");
    const auto none = [](reports::Selection &, const Samples &) {};
    // A linked site selects every site that LSITE links to, and its plain query takes each SITE2
    // of those links.
    const auto linked = [](reports::Selection &sel, const Samples &s) {
        sel.SITE_IS_LINKED = true;
        sel.SEL_SITE_ID = s.value("LSITE");
    };
    // Clears the major area so the year-to-date report covers all locations; its plain query has
    // no area condition.
    const auto allAreas = [](reports::Selection &sel, const Samples &) { sel.SEL_MAJOR_AREA_ID = 0; };
    // Each case restates the report's filter on the explicit join. The typed-wildcards case gives
    // an observer search made of a quote and wildcard characters, with a plain query that matches
    // no census. TARGET's tweak sets the program-wide default list, and that setting stays after
    // the catalogue is built.
    std::vector<ReportCase> c = {
        {"LIFELIST", {}, none, "SELECT * FROM SPECIES WHERE LIFER = 'Y'", {}, true},
        {"PERIOD1", {}, none, kSpeciesOfSightings + inRange, "CLO", true},
        {"PERIOD2", {}, none, kSpeciesOfSightings + inRange + " AND M.MAJ_AREA_ID = {MAJ}", "CLO", true},
        {"PERIOD3", {}, none, kSpeciesOfSightings + inRange + " AND S.MINOR_AREA_ID = {MIN}", "CLO", true},
        {"SPECMAJ", {}, none, kSpeciesOfSightings + "WHERE M.MAJ_AREA_ID = {MAJ}", "CLO", true},
        {"SPECMIN", {}, none, kSpeciesOfSightings + "WHERE S.MINOR_AREA_ID = {MIN}", "CLO", true},
        {"COUNTRY", {}, none, kSpeciesOfSightings + "WHERE MA.COUNTRY_ID = '{COUNTRY}'", "CLO", true},
        {"CONTINENT", {}, none, kSpeciesOfSightings + "JOIN COUNTRY CO ON CO.COUNTRY_ID = MA.COUNTRY_ID WHERE CO.CONTINENT_ID = '{CONT}'", "CLO", true},
        {"SITELIST1", {}, none, kSpeciesOfSightings + "WHERE C.SITE_ID = '{SITE}'", "CLO", true},
        {"SITELIST1", " linked", linked, kSpeciesOfSightings + "WHERE C.SITE_ID IN (SELECT SITE2 FROM LINK WHERE SITE1 = '{LSITE}')", "CLO", true},
        {"SPECDAY1", {}, none, "SELECT 1 " + kSightingJoin + "WHERE C.DATE = '{ISO_D}'", "CLO", true},
        {"NUMRECSYR", {}, none, "SELECT substr(C.DATE, 1, 4) " + kSightingJoin + inRange + " GROUP BY 1", "#1", true},
        {"NUMSPECYR", {}, none, "SELECT substr(C.DATE, 1, 4) " + kSightingJoin + inRange + " GROUP BY 1", "#1", true},
        {"MAX", {}, none, "SELECT C.DATE " + kSightingJoin + "WHERE S.SPECIES_ID = {SPECIES} GROUP BY C.DATE", "-#2", true},
        {"MINORNUM", {}, none, kSpeciesOfSightings + "WHERE S.MINOR_AREA_ID = {MIN}", {}, true},
        {"YEARTODATE", {}, none, kSpeciesOfSightings + "WHERE M.MAJ_AREA_ID = {MAJ} AND C.DATE >= '{THIS_YEAR}-01-01'", {}},
        {"YEARTODATE", " all locations", allAreas, kSpeciesOfSightings + "WHERE C.DATE >= '{THIS_YEAR}-01-01'", {}},
        {"DAYS2", {}, none, "SELECT M.MIN_AREA_NAME " + kSightingJoin + "WHERE M.MAJ_AREA_ID = {MAJ} GROUP BY M.MIN_AREA_NAME", "MIN_AREA_NAME", true},
        {"MAJAREAS", {}, none, "SELECT MA.MAJ_AREA_NAME " + kSightingJoin + "GROUP BY MA.MAJ_AREA_NAME", "MAJ_AREA_NAME", true},
        {"CENSUS1", {}, none, "SELECT * FROM CENSUS WHERE DATE = '{ISO_D}'", "CENSUS_ID", true},
        {"CENSUS2", {}, none, "SELECT * FROM CENSUS WHERE DATE BETWEEN '{ISO_D1}' AND '{ISO_D2}'", "DATE", true},
        {"CENSUS3", {}, none, "SELECT * FROM CENSUS WHERE SITE_ID = '{SITE}'", "DATE", true},
        {"CENSUS4", {}, none, "SELECT * FROM CENSUS WHERE OBSERVERS LIKE '%{OBS}%'", "DATE", true},
        {"CENSUS4", " typed wildcards", [](reports::Selection &sel, const Samples &) { sel.OBSERVER_SEARCH = "O'Brien *[#?"; },
         "SELECT * FROM CENSUS WHERE 0", {}},
        {"DOC", {}, none, "SELECT * FROM DOCUMENTATION WHERE RECORD_NO = {REC}", {}, true},
        // The default list, read from the program's setting.
        {"TARGET", {}, [](reports::Selection &, const Samples &s) { BRELMOND::DEFAULT_LIST_ID = s.value("LIST"); },
         "SELECT * FROM SPECIES_LIST WHERE LIST_ID = '{LIST}'", "~CLO", true},
        {"CHECKL", {}, none, "SELECT * FROM SPECIES_STATE WHERE STATE_ID = '{STATE}'", {}},
    };
    // The codes that differ only in a date before or after the chosen one.
    for (const char *op : {"<", ">"}) {
        // "<" gives the codes ending in 2, which keep dates before the chosen one, and ">" gives
        // those ending in 3: SPECMAJ2 adds C.DATE < '{ISO_D}'.
        const QString n = QString::fromLatin1(*op == '<' ? "2" : "3");
        const QString date = QStringLiteral(" AND C.DATE %1 '{ISO_D}'").arg(QLatin1String(op));
        // A date before or after the chosen one may hold no sighting, so these cases leave
        // someRows false.
        c.push_back({"SPECMAJ" + n, {}, none, kSpeciesOfSightings + "WHERE M.MAJ_AREA_ID = {MAJ}" + date, "CLO"});
        c.push_back({"SPECMIN" + n, {}, none, kSpeciesOfSightings + "WHERE S.MINOR_AREA_ID = {MIN}" + date, "CLO"});
        c.push_back({"SITELIST" + n, {}, none, kSpeciesOfSightings + "WHERE C.SITE_ID = '{SITE}'" + date, "CLO"});
        c.push_back({"SITELIST" + n, " linked", linked, kSpeciesOfSightings + "WHERE C.SITE_ID IN (SELECT SITE2 FROM LINK WHERE SITE1 = '{LSITE}')" + date, "CLO"});
        c.push_back({"MINORNUM" + n, {}, none, kSpeciesOfSightings + "WHERE S.MINOR_AREA_ID = {MIN}" + date, {}});
    }
    // SPECDAY2 shares SPECDAY1's plain query.
    c.push_back({"SPECDAY2", {}, none, "SELECT 1 " + kSightingJoin + "WHERE C.DATE = '{ISO_D}'", "CLO", true});

    // The detailed and the early-and-late reports under each of their optional filters; the
    // samples set every filter, each variant keeps those it names.
    struct Filter
    {
        // Which of the selection's filters a variant keeps; someRows is true for every variant
        // except the one with all filters set.
        const char *name;
        bool site, linked, species, minor, major;
        bool someRows;
    };
    // The minor-and-major row sets both ids, so the report must let the minor area decide when
    // both are set.
    const Filter filters[] = {
        {" no filter", false, false, false, false, false, true},
        {" site", true, false, false, false, false, true},
        {" linked site", true, true, false, false, false, true},
        {" species", false, false, true, false, false, true},
        {" minor area beats major area", false, false, false, true, true, true},
        {" major area", false, false, false, false, true, true},
        {" every filter", true, true, true, true, true, false},
    };
    // The early and late dates always have their species.
    const auto keep = [](const Filter &f, bool speciesRequired = false) {
        // Clears each filter the variant does not name; speciesRequired keeps the species for the
        // flight reports, which always read one.
        return [f, speciesRequired](reports::Selection &sel, const Samples &s) {
            sel.SEL_SITE_ID = f.site ? s.value(f.linked ? "LSITE" : "SITE") : QString();
            sel.SITE_IS_LINKED = f.linked;
            if (!f.species && !speciesRequired)
                sel.SEL_SPECIES_ID = 0;
            sel.SEL_MINOR_AREA_ID = f.minor ? s.value("MIN").toInt() : 0;
            sel.SEL_MAJOR_AREA_ID = f.major ? s.value("MAJ").toInt() : 0;
        };
    };
    // Builds the plain query's extra conditions for the filters that the variant keeps and the
    // report reads. The minor area wins over the major, so " minor area beats major area" gives
    // only " AND S.MINOR_AREA_ID = {MIN}".
    const auto where = [](const Filter &f, bool site, bool species, bool area) {
        QString w;
        if (site && f.site)
            w += f.linked ? " AND C.SITE_ID IN (SELECT SITE2 FROM LINK WHERE SITE1 = '{LSITE}')" : " AND C.SITE_ID = '{SITE}'";
        if (species && f.species)
            w += " AND S.SPECIES_ID = {SPECIES}";
        if (area && f.minor)
            w += " AND S.MINOR_AREA_ID = {MIN}";
        else if (area && f.major)
            w += " AND M.MAJ_AREA_ID = {MAJ}";
        return w;
    };
    // One row per sighting in the period; each report's conditions are appended to this.
    const QString rows = QStringLiteral("SELECT 1 ") + kSightingJoin + inRange;
    // A family or one species is read visit by visit, or species by species where its
    // sightings are few for the visits of the period: the same rows either way.
    const auto bothWays = [&c, &keep](const char *code, const Filter &f, const QString &oracle) {
        // The first case reads visit by visit, and the second sets READ_BY_SPECIES; both share one
        // plain query, since either reading should give the same rows.
        c.push_back({code, f.name, keep(f), oracle, "~CLO", f.someRows});
        c.push_back({code, f.name + QStringLiteral(", species by species"),
                     [f, keep](reports::Selection &sel, const Samples &s) {
                         keep(f)(sel, s);
                         sel.READ_BY_SPECIES = true;
                     },
                     oracle, "~CLO", f.someRows});
    };
    for (const Filter &f : filters) {
        // ALLSPECIES keeps every filter, so its plain query takes site, species and area
        // conditions.
        bothWays("ALLSPECIES", f, rows + where(f, true, true, true));
        // The family report has no species filter: a species chosen earlier narrows nothing.
        bothWays("FAMILY", f, rows + " AND SP.FAMILY_ID = '{FAM}'" + where(f, true, false, true));
        // The month filter compares the numeric month of the stored ISO date with MONNUM.
        bothWays("MONTH", f, rows + " AND CAST(strftime('%m', C.DATE) AS INTEGER) = {MONNUM}" + where(f, true, true, true));
        // The remarks search reads the species only.
        c.push_back({"QREMARKS", f.name, keep(f), rows + " AND S.REMARKS LIKE '%{REMARK}%'" + where(f, false, true, false), "~CLO",
                     f.someRows && !f.site && !f.minor && !f.major});
        // FLIGHT1 and FLIGHT2 always filter on the species, so their plain query names it once and
        // asks where() for no species condition; FLIGHT2 passes no order.
        c.push_back({"FLIGHT1", f.name, keep(f, true),
                     rows + " AND S.SPECIES_ID = {SPECIES}" + where(f, true, false, true), "DATE",
                     f.someRows});
        c.push_back({"FLIGHT2",
                     f.name,
                     keep(f, true),
                     rows + " AND S.SPECIES_ID = {SPECIES}" + where(f, true, false, true),
                     {},
                     f.someRows});
    }
    return c;
}

} // namespace

std::vector<Query> catalogue(const Samples &samples)
{
    // Each Query holds a label, its database, the statement, the bound values, the plain query, an
    // order and someRows, in that order.
    std::vector<Query> q;
    // S and R pick the sighting or the reference database.
    const Db S = Db::Sighting;
    const Db R = Db::Reference;
    const auto add = [&q](Query e) { q.push_back(std::move(e)); };

    // --- Reference data, census entry, start-up and maintenance ---------------------------
    add({"family table", S, "SELECT FAMILY.* FROM FAMILY ORDER BY FAMILY_NAME", {}, "SELECT * FROM FAMILY", "FAMILY_NAME", true});
    add({"site table", S, "SELECT SITE.* FROM SITE ORDER BY SITE_NAME", {}, "SELECT * FROM SITE", "SITE_NAME", true});
    add({"country table", S, "SELECT COUNTRY.* FROM COUNTRY ORDER BY NAME_OF_COUNTRY", {}, "SELECT * FROM COUNTRY", "NAME_OF_COUNTRY", true});
    add({"list table", S, "SELECT LIST_NAME.* FROM LIST_NAME ORDER BY LIST_NAME", {}, "SELECT * FROM LIST_NAME", "LIST_NAME", true});
    add({"world species", S, "SELECT SPECIES.* FROM SPECIES ORDER BY CLO", {}, "SELECT * FROM SPECIES", "CLO", true});
    add({"census window", S, "SELECT CENSUS.* FROM CENSUS ORDER BY DATE", {}, "SELECT * FROM CENSUS", "DATE", true});
    add({"documentation window", S, "SELECT DOCUMENTATION.* FROM DOCUMENTATION ORDER BY SPECIES_ID, DATE", {}, "SELECT * FROM DOCUMENTATION", "SPECIES_ID", true});
    add({"list members", S, "SELECT SPECIES_LIST.* FROM SPECIES_LIST ORDER BY LIST_ID, SPECIES_ID", {}, "SELECT * FROM SPECIES_LIST", "LIST_ID", true});
    add({"major areas", S, "SELECT MAJOR_AREA.* FROM MAJOR_AREA ORDER BY COUNTRY_ID, MAJ_AREA_NAME", {}, "SELECT * FROM MAJOR_AREA", "COUNTRY_ID", true});
    add({"minor areas", S, "SELECT MINOR_AREA.* FROM MINOR_AREA ORDER BY MAJ_AREA_ID, MIN_AREA_NAME", {}, "SELECT * FROM MINOR_AREA", "MAJ_AREA_ID", true});
    add({"sites", S, "SELECT * FROM SITE ORDER BY SITE_NAME", {}, "SELECT * FROM SITE", "SITE_NAME", true});
    add({"minor areas by major", S, "SELECT * FROM MINOR_AREA ORDER BY MAJ_AREA_ID, MIN_AREA_NAME", {}, "SELECT * FROM MINOR_AREA", "MAJ_AREA_ID", true});
    add({"minor area types", S, "SELECT * FROM MINOR_AREA_TYPE ORDER BY TYPE_DESC", {}, "SELECT * FROM MINOR_AREA_TYPE", "TYPE_DESC", true});
    add({"major area types", S, "SELECT * FROM MAJOR_AREA_TYPE ORDER BY TYPE_DESC", {}, "SELECT * FROM MAJOR_AREA_TYPE", "TYPE_DESC", true});
    add({"lists", S, "SELECT * FROM LIST_NAME ORDER BY LIST_NAME", {}, "SELECT * FROM LIST_NAME", "LIST_NAME", true});
    add({"families", S, "SELECT * FROM FAMILY ORDER BY FAMILY_NAME", {}, "SELECT * FROM FAMILY", "FAMILY_NAME", true});
    add({"continents", S, "SELECT * FROM CONTINENT ORDER BY NAME_OF_CONTINENT", {}, "SELECT * FROM CONTINENT", "NAME_OF_CONTINENT", true});
    add({"species by code", S, "SELECT SPECIES_ID, SPEC_NAME, LATINNAME, LIFER FROM SPECIES ORDER BY SPECIES_ID", {}, "SELECT * FROM SPECIES", "SPECIES_ID", true});
    add({"country chooser", S, "SELECT COUNTRY_ID, NAME_OF_COUNTRY FROM COUNTRY ORDER BY NAME_OF_COUNTRY", {}, "SELECT * FROM COUNTRY", "NAME_OF_COUNTRY", true});
    add({"major area chooser", S, "SELECT MAJ_AREA_ID, MAJ_AREA_NAME FROM MAJOR_AREA ORDER BY MAJ_AREA_NAME", {}, "SELECT * FROM MAJOR_AREA", "MAJ_AREA_NAME", true});
    add({"pick list by name", S, "SELECT SPECIES_ID, SPEC_NAME FROM SPECIES ORDER BY SPEC_NAME", {}, "SELECT * FROM SPECIES", "SPEC_NAME", true});
    add({"pick list by latin name", S, "SELECT SPECIES_ID, LATINNAME FROM SPECIES ORDER BY LATINNAME", {}, "SELECT * FROM SPECIES", "LATINNAME", true});
    // A count returns a single row, so its plain query is "SELECT 1".
    add({"life list total", S, "SELECT COUNT(\"SPECIES_ID\") FROM SPECIES WHERE LIFER='Y'", {}, "SELECT 1", {}, true});
    add({"lists but the life list", S, "SELECT * FROM LIST_NAME WHERE LIST_ID  <> 'LF' ORDER BY LIST_NAME", {}, "SELECT * FROM LIST_NAME WHERE LIST_ID <> 'LF'", "LIST_NAME", true});
    add({"life list", S, "SELECT SPECIES.* FROM SPECIES WHERE LIFER = 'Y' ORDER BY CLO", {}, "SELECT * FROM SPECIES WHERE LIFER = 'Y'", "CLO", true});
    add({"life pick list by name", S, "SELECT SPECIES.SPECIES_ID, SPEC_NAME FROM SPECIES WHERE LIFER = 'Y' ORDER BY SPEC_NAME", {}, "SELECT * FROM SPECIES WHERE LIFER = 'Y'", "SPEC_NAME", true});
    add({"life pick list by latin name", S, "SELECT SPECIES.SPECIES_ID, LATINNAME FROM SPECIES WHERE LIFER = 'Y' ORDER BY LATINNAME", {}, "SELECT * FROM SPECIES WHERE LIFER = 'Y'", "LATINNAME", true});
    add({"default list", S, "SELECT SPECIES.* FROM SPECIES, SPECIES_LIST WHERE SPECIES.SPECIES_ID =SPECIES_LIST.SPECIES_ID AND LIST_ID = '{LIST}' ORDER BY CLO", {}, "SELECT * FROM SPECIES_LIST WHERE LIST_ID = '{LIST}'", "CLO", true});
    add({"default pick list by name", S, "SELECT SPECIES.SPECIES_ID, SPEC_NAME FROM SPECIES, SPECIES_LIST WHERE SPECIES.SPECIES_ID =SPECIES_LIST.SPECIES_ID AND LIST_ID = '{LIST}' ORDER BY SPEC_NAME", {}, "SELECT * FROM SPECIES_LIST WHERE LIST_ID = '{LIST}'", "SPEC_NAME", true});
    add({"default pick list by latin name", S, "SELECT SPECIES.SPECIES_ID, LATINNAME FROM SPECIES, SPECIES_LIST WHERE SPECIES.SPECIES_ID =SPECIES_LIST.SPECIES_ID AND LIST_ID = '{LIST}' ORDER BY LATINNAME", {}, "SELECT * FROM SPECIES_LIST WHERE LIST_ID = '{LIST}'", "LATINNAME", true});
    // The bound variant: the "?" takes the LIST sample, while the plain query quotes it into its
    // text.
    add({"default list, bound", S, "SELECT SPECIES.* FROM SPECIES, SPECIES_LIST WHERE SPECIES.SPECIES_ID = SPECIES_LIST.SPECIES_ID AND LIST_ID = ? ORDER BY CLO", {"LIST"}, "SELECT * FROM SPECIES_LIST WHERE LIST_ID = '{LIST}'", "CLO", true});
    // No order column is given for this entry.
    add({"census sightings", S, "SELECT SIGHTING.* FROM SIGHTING INNER JOIN SPECIES ON SIGHTING.SPECIES_ID=SPECIES.SPECIES_ID WHERE CENSUS_ID = {CENSUS} ORDER BY CLO", {}, "SELECT * FROM SIGHTING WHERE CENSUS_ID = {CENSUS}", {}, true});
    add({"site areas", S, "SELECT * FROM SITE_LOCATION WHERE SITE_ID = '{SITE}' ORDER BY SITE_ID, MINOR_AREA_ID", {}, "SELECT * FROM SITE_LOCATION WHERE SITE_ID = '{SITE}'", "MINOR_AREA_ID", true});
    add({"site links", S, "SELECT * FROM LINK WHERE SITE2 = '{SITE}' ORDER BY SITE1", {}, "SELECT * FROM LINK WHERE SITE2 = '{SITE}'", "SITE1", true});
    // The statement's subquery and the plain query's join must reach the same sightings of one
    // minor area at one site.
    add({"sightings of a site area", S, "SELECT * FROM SIGHTING WHERE MINOR_AREA_ID = {MIN} AND CENSUS_ID IN (SELECT CENSUS_ID FROM CENSUS WHERE SITE_ID = '{SITE}')", {},
         "SELECT 1 FROM SIGHTING S JOIN CENSUS C ON C.CENSUS_ID = S.CENSUS_ID WHERE S.MINOR_AREA_ID = {MIN} AND C.SITE_ID = '{SITE}'", {}, true});

    // --- Report selection and the report generators --------------------------------------
    add({"Q3 census dates", S, "SELECT DISTINCT DATE FROM CENSUS ORDER BY DATE", {}, "SELECT DISTINCT DATE FROM CENSUS", "DATE", true});
    add({"Q4 documented records", S, "SELECT DOCUMENTATION.*, SPEC_NAME FROM DOCUMENTATION, SPECIES WHERE DOCUMENTATION.SPECIES_ID=SPECIES.SPECIES_ID ORDER BY SPEC_NAME, RECORD_NO", {}, "SELECT * FROM DOCUMENTATION", "SPEC_NAME", true});
    add({"Q5 major areas", S, "SELECT * FROM MAJOR_AREA ORDER BY MAJ_AREA_NAME", {}, "SELECT * FROM MAJOR_AREA", "MAJ_AREA_NAME", true});
    add({"Q9 life list by name", S, "SELECT SPECIES.* FROM SPECIES WHERE LIFER = 'Y' ORDER BY SPEC_NAME", {}, "SELECT * FROM SPECIES WHERE LIFER = 'Y'", "SPEC_NAME", true});
    add({"Q10 default list by name", S, "SELECT SPECIES.* FROM SPECIES, SPECIES_LIST WHERE SPECIES.SPECIES_ID = SPECIES_LIST.SPECIES_ID AND LIST_ID = ? ORDER BY SPEC_NAME", {"LIST"}, "SELECT * FROM SPECIES_LIST WHERE LIST_ID = '{LIST}'", "SPEC_NAME", true});
    add({"Q11 species by name", S, "SELECT SPECIES.* FROM SPECIES ORDER BY SPEC_NAME", {}, "SELECT * FROM SPECIES", "SPEC_NAME", true});
    add({"Q12 countries", S, "SELECT NAME_OF_CONTINENT, COUNTRY.* FROM CONTINENT, COUNTRY WHERE CONTINENT.CONTINENT_ID=COUNTRY.CONTINENT_ID ORDER BY NAME_OF_COUNTRY", {}, "SELECT * FROM COUNTRY", "NAME_OF_COUNTRY", true});
    // The plain query reads MINOR_AREA alone, against a statement that joins it to its major area,
    // both types and country.
    add({"Q13 area list", S, "SELECT NAME_OF_COUNTRY, MAJOR_AREA.*, MAJOR_AREA_TYPE.*, MINOR_AREA.*, MINOR_AREA_TYPE.* FROM COUNTRY, MAJOR_AREA, MAJOR_AREA_TYPE, MINOR_AREA, MINOR_AREA_TYPE WHERE COUNTRY.COUNTRY_ID=MAJOR_AREA.COUNTRY_ID AND MAJOR_AREA.MAJ_TYPE=MAJOR_AREA_TYPE.MAJ_TYPE AND MAJOR_AREA.MAJ_AREA_ID=MINOR_AREA.MAJ_AREA_ID AND MINOR_AREA.MIN_TYPE=MINOR_AREA_TYPE.MIN_TYPE ORDER BY COUNTRY.COUNTRY_ID, MAJ_AREA_NAME, MIN_AREA_NAME", {}, "SELECT * FROM MINOR_AREA", {}, true});
    add({"Q14 checklist", S, "SELECT FAMILY.*, SPECIES.* FROM FAMILY, SPECIES WHERE FAMILY.FAMILY_ID=SPECIES.FAMILY_ID ORDER BY CLO", {}, "SELECT * FROM SPECIES", "CLO", true});
    add({"Q17 default list", S, "SELECT SPECIES.* FROM SPECIES, SPECIES_LIST WHERE SPECIES.SPECIES_ID = SPECIES_LIST.SPECIES_ID AND LIST_ID = ? ORDER BY CLO", {"LIST"}, "SELECT * FROM SPECIES_LIST WHERE LIST_ID = '{LIST}'", "CLO", true});
    add({"Q18 life list count", S, "SELECT COUNT(*) FROM SPECIES WHERE LIFER = 'Y'", {}, "SELECT 1", {}, true});


    // The species history statement is built from the comma-join pieces above and checked against
    // the JOIN form.
    add({"species history", S, kSeld + kT7 + kW6 + " AND SPECIES.SPECIES_ID = {SPECIES} ORDER BY DATE", {}, "SELECT 1 " + kSightingJoin + "WHERE S.SPECIES_ID = {SPECIES}", "DATE", true});
    add({"species by code for the reference book", S, "SELECT SPEC_NAME, SPECIES_ID FROM SPECIES ORDER BY SPECIES_ID", {}, "SELECT * FROM SPECIES", "SPECIES_ID", true});

    // --- Reference book ------------------------------------------------------------------
    add({"songs", R, "SELECT * FROM SONG_INDEX ORDER BY KEY_ID", {}, "SELECT * FROM SONG_INDEX", "KEY_ID"});
    add({"images", R, "SELECT * FROM IMAGE_INDEX ORDER BY KEY_ID", {}, "SELECT * FROM IMAGE_INDEX", "KEY_ID"});
    add({"states", R, "SELECT STATE.* FROM STATE ORDER BY STATE_NAME", {}, "SELECT * FROM STATE", "STATE_NAME"});
    add({"reference families", R, "SELECT FAMILY_ID, FAMILY_NAME, FAMILY_DESC FROM FAMILY ORDER BY FAMILY_NAME", {}, "SELECT * FROM FAMILY", "FAMILY_NAME"});
    add({"reference names", R, "SELECT KEY_ID, SPEC_NAME FROM SPECIES ORDER BY SPEC_NAME", {}, "SELECT * FROM SPECIES", "SPEC_NAME"});
    add({"quiz keys", R, "SELECT KEY_ID, SPEC_NAME FROM SPECIES ORDER BY KEY_ID", {}, "SELECT * FROM SPECIES", "KEY_ID"});
    const QString book = QStringLiteral("SELECT SPECIES.*, FAMILY_NAME FROM SPECIES, FAMILY WHERE FAMILY.FAMILY_ID=SPECIES.FAMILY_ID");
    add({"book mode 0", R, book + " ORDER BY CLO", {}, "SELECT * FROM SPECIES", "CLO"});
    // The statement's COMMON = TRUE is written as COMMON = 1 in the plain query.
    add({"book mode 1", R, book + " AND COMMON = TRUE ORDER BY CLO", {}, "SELECT * FROM SPECIES WHERE COMMON = 1", "CLO"});
    add({"book mode 2", R, book + " AND SPECIES.KEY_ID = {KEY} ORDER BY CLO", {}, "SELECT * FROM SPECIES WHERE KEY_ID = {KEY}", "CLO"});
    add({"book mode 3", R, book + " AND FAMILY.FAMILY_ID = '{RFAM}' ORDER BY CLO", {}, "SELECT * FROM SPECIES WHERE FAMILY_ID = '{RFAM}'", "CLO"});
    // The state mode reaches species through SPECIES_STATE by KEY_ID.
    add({"book mode 4", R, "SELECT SPECIES.*, FAMILY_NAME FROM SPECIES, FAMILY, SPECIES_STATE WHERE FAMILY.FAMILY_ID=SPECIES.FAMILY_ID AND SPECIES.KEY_ID = SPECIES_STATE.KEY_ID AND SPECIES_STATE.STATE_ID = '{STATE}' ORDER BY CLO", {},
         "SELECT * FROM SPECIES_STATE WHERE STATE_ID = '{STATE}'", "CLO"});
    add({"book synchronisation", R, "SELECT * FROM SPECIES ORDER BY CLO", {}, "SELECT * FROM SPECIES", "CLO"});

    // --- The report catalogue: every report's query, as the program builds it -------------
    QSet<QString> covered;
    // Each report query is built the way the program builds it: find the entry, make a selection
    // from the samples, apply the case's tweak, then call the entry's query builder with the
    // entry's variant.
    for (const ReportCase &rc : report_cases()) {
        const reports::ReportEntry *e = reports::find_report(rc.code);
        // A code with no entry or no query is recorded as a failure without stopping the test, and
        // that case is skipped.
        if (!e || !e->query) {
            ADD_FAILURE() << rc.code.toStdString() << " has no query in the report catalogue";
            continue;
        }
        reports::Selection sel = selection_from(samples, rc.code);
        rc.tweak(sel, samples);
        const reports::ReportQuery built = e->query(e->variant, sel);
        // The state check-list reads the reference book.
        const Db db = rc.code == QLatin1String("CHECKL") ? R : S;
        Query entry{rc.code + rc.variant, db, built.sql, {}, rc.oracle, rc.order, rc.someRows};
        // The parameters the builder returns go with the statement as its bound values.
        entry.values = built.params;
        add(entry);
        // Codes are recorded, not labels, so one case per code covers that code's entry.
        covered.insert(rc.code);
    }
    // The reverse check: any catalogue entry with a query but no case fails, so a new report needs
    // a case here.
    for (const reports::ReportEntry &e : reports::catalogue())
        if (e.query && !covered.contains(e.code))
            ADD_FAILURE() << "no case runs the query of " << e.code.toStdString();
    return q;
}

std::vector<Find> finds()
{
    // Each Find gives a label, its database, the statement browsed, the criteria in the program's
    // find syntax and a plain query; most also name a column and a sample value that match the
    // criteria.
    const Db S = Db::Sighting;
    const Db R = Db::Reference;
    // Numeric criteria carry str's leading space.
    const QString nb = str("{SPECIES}");
    // Dates in criteria are written in month/day/year form between # marks, and like patterns use
    // *, which the plain query writes as %. "no such site" looks for a name with doubled quotes, *
    // and brackets that no site has, and its plain query returns nothing. "documented record"
    // checks only the species in its plain query.
    return {
        {"default list row", S, "SELECT LIST_NAME.* FROM LIST_NAME ORDER BY LIST_NAME", "LIST_ID = '{LIST}'", "SELECT 1 FROM LIST_NAME WHERE LIST_ID = '{LIST}'", "LIST_ID", "{LIST}"},
        {"imported list", S, "SELECT * FROM LIST_NAME ORDER BY LIST_NAME", "LIST_ID ='{LIST}'", "SELECT 1 FROM LIST_NAME WHERE LIST_ID = '{LIST}'", "LIST_ID", "{LIST}"},
        {"site by name", S, "SELECT SITE.* FROM SITE ORDER BY SITE_NAME", "SITE_NAME ='{SITENAME}'", "SELECT 1 FROM SITE WHERE SITE_NAME = '{SITENAME}'", "SITE_NAME", "{SITENAME}"},
        {"family by name", S, "SELECT FAMILY.* FROM FAMILY ORDER BY FAMILY_NAME", "FAMILY_NAME ='{FAMNAME}'", "SELECT 1 FROM FAMILY WHERE FAMILY_NAME = '{FAMNAME}'", "FAMILY_NAME", "{FAMNAME}"},
        {"minor type", S, "SELECT * FROM MINOR_AREA_TYPE ORDER BY TYPE_DESC", "TYPE_DESC ='{MINTYPE}'", "SELECT 1 FROM MINOR_AREA_TYPE WHERE TYPE_DESC = '{MINTYPE}'", "TYPE_DESC", "{MINTYPE}"},
        {"major type", S, "SELECT * FROM MAJOR_AREA_TYPE ORDER BY TYPE_DESC", "TYPE_DESC ='{MAJTYPE}'", "SELECT 1 FROM MAJOR_AREA_TYPE WHERE TYPE_DESC = '{MAJTYPE}'", "TYPE_DESC", "{MAJTYPE}"},
        {"list by name", S, "SELECT * FROM LIST_NAME ORDER BY LIST_NAME", "LIST_NAME ='{LISTNAME}'", "SELECT 1 FROM LIST_NAME WHERE LIST_NAME = '{LISTNAME}'", "LIST_NAME", "{LISTNAME}"},
        {"list member", S, "SELECT SPECIES_LIST.* FROM SPECIES_LIST ORDER BY LIST_ID, SPECIES_ID", "SPECIES_ID = " + nb, "SELECT 1 FROM SPECIES_LIST WHERE SPECIES_ID = {SPECIES}", "SPECIES_ID", "{SPECIES}"},
        {"species by name", S, "SELECT SPECIES.* FROM SPECIES ORDER BY CLO", "SPEC_NAME = '{SPECNAME}'", "SELECT 1 FROM SPECIES WHERE SPEC_NAME = '{SPECNAME}'", "SPEC_NAME", "{SPECNAME}"},
        {"country by name", S, "SELECT COUNTRY.* FROM COUNTRY ORDER BY NAME_OF_COUNTRY", "NAME_OF_COUNTRY = '{COUNTRYNAME}'", "SELECT 1 FROM COUNTRY WHERE NAME_OF_COUNTRY = '{COUNTRYNAME}'", "NAME_OF_COUNTRY", "{COUNTRYNAME}"},
        {"major area by name", S, "SELECT MAJOR_AREA.* FROM MAJOR_AREA ORDER BY COUNTRY_ID, MAJ_AREA_NAME", "MAJ_AREA_NAME ='{MAJNAME}'", "SELECT 1 FROM MAJOR_AREA WHERE MAJ_AREA_NAME = '{MAJNAME}'", "MAJ_AREA_NAME", "{MAJNAME}"},
        {"minor area by name", S, "SELECT MINOR_AREA.* FROM MINOR_AREA ORDER BY MAJ_AREA_ID, MIN_AREA_NAME", "MIN_AREA_NAME ='{MINNAME}'", "SELECT 1 FROM MINOR_AREA WHERE MIN_AREA_NAME = '{MINNAME}'", "MIN_AREA_NAME", "{MINNAME}"},
        {"no such site", S, "SELECT SITE.* FROM SITE ORDER BY SITE_NAME", "SITE_NAME ='O''Brien''s * [Marsh]'", "SELECT 1 WHERE 0"},
        {"pick list species", S, "SELECT SPECIES_ID, SPEC_NAME, LATINNAME, LIFER FROM SPECIES ORDER BY SPECIES_ID", "SPECIES_ID = " + nb, "SELECT 1 FROM SPECIES WHERE SPECIES_ID = {SPECIES}", "SPECIES_ID", "{SPECIES}"},
        {"sighting species by name", S, "SELECT SPECIES_ID, SPEC_NAME, LATINNAME, LIFER FROM SPECIES ORDER BY SPECIES_ID", "SPEC_NAME ='{SPECNAME}'", "SELECT 1 FROM SPECIES WHERE SPEC_NAME = '{SPECNAME}'", "SPEC_NAME", "{SPECNAME}"},
        {"census site", S, "SELECT * FROM SITE ORDER BY SITE_NAME", "SITE_ID = '{SITE}'", "SELECT 1 FROM SITE WHERE SITE_ID = '{SITE}'", "SITE_ID", "{SITE}"},
        {"census date", S, "SELECT CENSUS.* FROM CENSUS ORDER BY DATE", "DATE = #{D}#", "SELECT 1 FROM CENSUS WHERE DATE = '{ISO_D}'", "DATE", "{D}"},
        {"documented record", S, "SELECT DOCUMENTATION.* FROM DOCUMENTATION ORDER BY SPECIES_ID, DATE", "SPECIES_ID = " + str("{DOCSP}") + " AND DATE = #{DOCD}#", "SELECT 1 FROM DOCUMENTATION WHERE SPECIES_ID = {DOCSP}", "SPECIES_ID", "{DOCSP}"},
        {"minor areas of a major area", S, "SELECT * FROM MINOR_AREA ORDER BY MAJ_AREA_ID, MIN_AREA_NAME", "MAJ_AREA_ID = " + str("{MAJ}"), "SELECT 1 FROM MINOR_AREA WHERE MAJ_AREA_ID = {MAJ}", "MAJ_AREA_ID", "{MAJ}"},
        {"synchronised species", S, "SELECT SPEC_NAME, SPECIES_ID FROM SPECIES ORDER BY SPECIES_ID", "SPECIES_ID = " + nb, "SELECT 1 FROM SPECIES WHERE SPECIES_ID = {SPECIES}", "SPECIES_ID", "{SPECIES}"},
        {"synchronised name", S, "SELECT SPEC_NAME, SPECIES_ID FROM SPECIES ORDER BY SPECIES_ID", "SPEC_NAME = '{SPECNAME}'", "SELECT 1 FROM SPECIES WHERE SPEC_NAME = '{SPECNAME}'", "SPEC_NAME", "{SPECNAME}"},
        {"image of a species", R, "SELECT * FROM IMAGE_INDEX ORDER BY KEY_ID", "KEY_ID = " + str("{KEY}"), "SELECT 1 FROM IMAGE_INDEX WHERE KEY_ID = {KEY}", "KEY_ID", "{KEY}"},
        {"song of a species", R, "SELECT * FROM SONG_INDEX ORDER BY KEY_ID", "KEY_ID = " + str("{KEY}"), "SELECT 1 FROM SONG_INDEX WHERE KEY_ID = {KEY}", "KEY_ID", "{KEY}"},
        {"quiz answer", R, "SELECT KEY_ID, SPEC_NAME FROM SPECIES ORDER BY KEY_ID", "KEY_ID = " + str("{KEY}"), "SELECT 1 FROM SPECIES WHERE KEY_ID = {KEY}", "KEY_ID", "{KEY}"},
        {"book account", R, "SELECT SPECIES.*, FAMILY_NAME FROM SPECIES, FAMILY WHERE FAMILY.FAMILY_ID=SPECIES.FAMILY_ID ORDER BY CLO", "KEY_ID = " + str("{KEY}"), "SELECT 1 FROM SPECIES WHERE KEY_ID = {KEY}", "KEY_ID", "{KEY}"},
        {"book name", R, "SELECT SPECIES.*, FAMILY_NAME FROM SPECIES, FAMILY WHERE FAMILY.FAMILY_ID=SPECIES.FAMILY_ID ORDER BY CLO", "SPEC_NAME = '{RNAME}'", "SELECT 1 FROM SPECIES WHERE SPEC_NAME = '{RNAME}'", "SPEC_NAME", "{RNAME}"},
        {"book part of a name", R, "SELECT SPECIES.*, FAMILY_NAME FROM SPECIES, FAMILY WHERE FAMILY.FAMILY_ID=SPECIES.FAMILY_ID ORDER BY CLO", "SPEC_NAME like '*{RPART}*'", "SELECT 1 FROM SPECIES WHERE SPEC_NAME LIKE '%{RPART}%'"},
    };
}

} // namespace query_catalogue
