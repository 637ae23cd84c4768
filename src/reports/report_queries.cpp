#include "reports/report_queries.h"

#include "data/brelmond.h"
#include "docform/doc_printer.h"
#include "reports/report_helpers.h"
#include "sys/basic_text.h"

#include <algorithm>

namespace reports {

namespace {

QString id(std::int32_t n)
{
    return QString::number(n);
}

// "<" for the reports of records before a date, ">" for those after it, nothing for all dates.
QString date_operator(const Variant &v)
{
    if (v.dates == Dates::Before)
        return QStringLiteral("<");
    if (v.dates == Dates::After)
        return QStringLiteral(">");
    return {};
}

QDate &today_for_tests()
{
    static QDate day;
    return day;
}

} // namespace

QDate report_today()
{
    return today_for_tests().isValid() ? today_for_tests() : QDate::currentDate();
}

void set_report_today(const QDate &day)
{
    today_for_tests() = day;
}

// The species with at least one sighting meeting condition, in checklist order. Each
// species stops at its first such sighting instead of every sighting being read and the
// repeats thrown away: a busy area holds tens of thousands of sightings of a few hundred
// species.
static QString species_seen_where(const QString &tables, const QString &condition)
{
    return QStringLiteral("SELECT SPECIES_ID, SPEC_NAME, CLO FROM SPECIES WHERE EXISTS (SELECT 1 FROM SIGHTING")
           + tables + QStringLiteral(" WHERE SIGHTING.SPECIES_ID = SPECIES.SPECIES_ID AND ") + condition
           + QStringLiteral(") ORDER BY CLO");
}

// The species seen on the visits a condition admits, in checklist order: the species are
// told apart in the visits' sightings index first, then each is looked up once, instead of
// once for every sighting.
static QString species_of_visits(const QString &condition)
{
    return QStringLiteral("SELECT SPECIES_ID, CLO, SPEC_NAME FROM SPECIES WHERE SPECIES_ID IN (SELECT "
                          "SIGHTING.SPECIES_ID FROM SIGHTING, CENSUS WHERE SIGHTING.CENSUS_ID = CENSUS.CENSUS_ID AND ")
           + condition + QStringLiteral(") ORDER BY CLO");
}

ReportQuery period_query(const Variant &v, const Selection &s)
{
    const QString dates = QStringLiteral("DATE BETWEEN ") + hash_date(s.BEGIN_DATE) + QStringLiteral(" AND ")
                          + hash_date(s.END_DATE);
    // Within an area, species by species; over every location, the visits of the period
    // narrow the sightings best.
    if (v.place == Place::MajorArea)
        return {species_seen_where(QStringLiteral(", CENSUS, MINOR_AREA"),
                                   QStringLiteral("SIGHTING.CENSUS_ID = CENSUS.CENSUS_ID AND SIGHTING.MINOR_AREA_ID = "
                                                  "MINOR_AREA.MINOR_AREA_ID AND MINOR_AREA.MAJ_AREA_ID = ")
                                       + id(s.SEL_MAJOR_AREA_ID) + QStringLiteral(" AND ") + dates),
                {}};
    if (v.place == Place::MinorArea)
        return {species_seen_where(QStringLiteral(", CENSUS"),
                                   QStringLiteral("SIGHTING.CENSUS_ID = CENSUS.CENSUS_ID AND SIGHTING.MINOR_AREA_ID = ")
                                       + id(s.SEL_MINOR_AREA_ID) + QStringLiteral(" AND ") + dates),
                {}};
    return {species_of_visits(dates), {}};
}

ReportQuery major_area_query(const Variant &v, const Selection &s)
{
    const QString op = date_operator(v);
    const QString area = QStringLiteral("SIGHTING.MINOR_AREA_ID = MINOR_AREA.MINOR_AREA_ID AND MINOR_AREA.MAJ_AREA_ID = ")
                         + id(s.SEL_MAJOR_AREA_ID);
    if (op.isEmpty())
        return {species_seen_where(QStringLiteral(", MINOR_AREA"), area), {}};
    return {species_seen_where(QStringLiteral(", MINOR_AREA, CENSUS"),
                               area + QStringLiteral(" AND SIGHTING.CENSUS_ID = CENSUS.CENSUS_ID AND DATE ") + op
                                   + QLatin1Char(' ') + hash_date(s.SINGLE_DATE)),
            {}};
}

ReportQuery minor_area_query(const Variant &v, const Selection &s)
{
    const QString op = date_operator(v);
    const QString area = QStringLiteral("SIGHTING.MINOR_AREA_ID = ") + id(s.SEL_MINOR_AREA_ID);
    if (op.isEmpty())
        return {species_seen_where(QString(), area), {}};
    return {species_seen_where(QStringLiteral(", CENSUS"),
                               area + QStringLiteral(" AND SIGHTING.CENSUS_ID = CENSUS.CENSUS_ID AND DATE ") + op
                                   + QLatin1Char(' ') + hash_date(s.SINGLE_DATE)),
            {}};
}

ReportQuery geo_query(const Variant &v, const Selection &s)
{
    const QString areas = QStringLiteral("SIGHTING.MINOR_AREA_ID = MINOR_AREA.MINOR_AREA_ID "
                                         "AND MINOR_AREA.MAJ_AREA_ID = MAJOR_AREA.MAJ_AREA_ID AND ");
    if (v.place == Place::Continent)
        return {species_seen_where(QStringLiteral(", MINOR_AREA, MAJOR_AREA, COUNTRY"),
                                   areas + QStringLiteral("MAJOR_AREA.COUNTRY_ID = COUNTRY.COUNTRY_ID AND COUNTRY.CONTINENT_ID = ?")),
                {s.SEL_KEY}};
    return {species_seen_where(QStringLiteral(", MINOR_AREA, MAJOR_AREA"), areas + QStringLiteral("MAJOR_AREA.COUNTRY_ID = ?")),
            {s.SEL_KEY}};
}

ReportQuery site_query(const Variant &v, const Selection &s)
{
    const QString site = s.SITE_IS_LINKED ? QStringLiteral("CENSUS.SITE_ID IN (SELECT SITE2 FROM LINK WHERE SITE1 = ?)")
                                          : QStringLiteral("CENSUS.SITE_ID = ?");
    const QString op = date_operator(v);
    const QString date = op.isEmpty() ? QString() : QStringLiteral(" AND DATE ") + op + QLatin1Char(' ') + hash_date(s.SINGLE_DATE);
    return {species_of_visits(site + date), {s.SEL_SITE_ID}};
}

ReportQuery day_query(const Variant &, const Selection &s)
{
    return {QStringLiteral("SELECT SIGHTING.SPECIES_ID, SPEC_NAME, NUMBER, MIN_AREA_NAME, MINOR_AREA_TYPE.TYPE_DESC, MAJ_AREA_NAME, "
                           "SITE_NAME, REMARKS, CLO FROM CENSUS, SIGHTING, SPECIES, MINOR_AREA, MINOR_AREA_TYPE, MAJOR_AREA, SITE "
                           "WHERE CENSUS.CENSUS_ID=SIGHTING.CENSUS_ID AND SPECIES.SPECIES_ID=SIGHTING.SPECIES_ID "
                           "AND SIGHTING.MINOR_AREA_ID=MINOR_AREA.MINOR_AREA_ID AND MINOR_AREA.MIN_TYPE=MINOR_AREA_TYPE.MIN_TYPE "
                           "AND MINOR_AREA.MAJ_AREA_ID= MAJOR_AREA.MAJ_AREA_ID AND CENSUS.SITE_ID=SITE.SITE_ID AND DATE = ")
                // Within a CLO by species too, so that two species sharing a CLO never
                // interleave: the day list counts its species by runs of SPECIES_ID.
                + hash_date(s.SINGLE_DATE) + QStringLiteral(" ORDER BY CLO, SIGHTING.SPECIES_ID"),
            {}};
}

ReportQuery records_per_year_query(const Variant &, const Selection &s)
{
    // Counted per day first, in the order of the date index, so only the days (not every
    // sighting) are sorted into years.
    return {QStringLiteral("SELECT SUM(DAY_TALLY) AS TALLY, FORMAT$(DATE, \"YYYY\") FROM (SELECT COUNT(\"SPECIES_ID\") "
                           "AS DAY_TALLY, DATE FROM SIGHTING, CENSUS WHERE SIGHTING.CENSUS_ID=CENSUS.CENSUS_ID AND DATE BETWEEN ")
                + hash_date(s.BEGIN_DATE) + QStringLiteral(" AND ") + hash_date(s.END_DATE)
                + QStringLiteral(" GROUP BY DATE) GROUP BY FORMAT$(DATE, \"YYYY\") ORDER BY FORMAT$(DATE, \"YYYY\")"),
            {}};
}

ReportQuery species_per_year_query(const Variant &, const Selection &s)
{
    // The species of each year, counted one year at a time: each year's sightings are read
    // in date order and only that year's species are kept apart, instead of every sighting
    // of the range being sorted into years first. The years are those with a sighting in
    // the range, found from the visits, so a range of any length is one short query.
    const QString from = hash_date(s.BEGIN_DATE), to = hash_date(s.END_DATE);
    return {QStringLiteral("SELECT (SELECT COUNT(DISTINCT SPECIES_ID) FROM SIGHTING,CENSUS WHERE SIGHTING.CENSUS_ID=CENSUS.CENSUS_ID "
                           "AND DATE BETWEEN max(%1, printf('%s-01-01', YEAR_TEXT)) AND min(%2, printf('%s-12-31', YEAR_TEXT))) "
                           "AS TALLY, YEAR_TEXT FROM (SELECT DISTINCT FORMAT$(DATE, \"YYYY\") AS YEAR_TEXT FROM CENSUS "
                           "WHERE DATE BETWEEN %1 AND %2 AND EXISTS (SELECT SIGHTING.CENSUS_ID FROM SIGHTING "
                           "WHERE SIGHTING.CENSUS_ID=CENSUS.CENSUS_ID)) ORDER BY YEAR_TEXT")
                .arg(from, to),
            {}};
}

ReportQuery high_count_query(const Variant &, const Selection &s)
{
    return {QStringLiteral("SELECT SPECIES_ID, DATE, sum(NUMBER) FROM SIGHTING,CENSUS WHERE SPECIES_ID = ")
                + id(s.SEL_SPECIES_ID)
                + QStringLiteral(" AND SIGHTING.CENSUS_ID=CENSUS.CENSUS_ID GROUP BY SPECIES_ID, DATE ORDER BY SUM(NUMBER) DESC"),
            {}};
}

ReportQuery minor_area_total_query(const Variant &v, const Selection &s)
{
    // The species seen there, counted by the caller: each species stops at its first
    // sighting that counts, as the area's species list does.
    return minor_area_query(v, s);
}

ReportQuery year_to_date_query(const Variant &, const Selection &s)
{
    const QString first = hash_date(QDate(report_today().year(), 1, 1));
    if (s.SEL_MAJOR_AREA_ID == 0)
        return {QStringLiteral("SELECT DISTINCT SPECIES_ID FROM SIGHTING,CENSUS WHERE SIGHTING.CENSUS_ID=CENSUS.CENSUS_ID AND DATE >= ")
                    + first,
                {}};
    // This year's visits are few beside the area's sightings of every year: the unary plus
    // keeps the planner from starting at the area.
    return {QStringLiteral("SELECT DISTINCT SPECIES_ID FROM SIGHTING,CENSUS, MINOR_AREA WHERE SIGHTING.CENSUS_ID=CENSUS.CENSUS_ID "
                           "AND SIGHTING.MINOR_AREA_ID=MINOR_AREA.MINOR_AREA_ID AND +MAJ_AREA_ID = ")
                + id(s.SEL_MAJOR_AREA_ID) + QStringLiteral(" AND DATE >= ") + first,
            {}};
}

ReportQuery days_by_minor_area_query(const Variant &, const Selection &s)
{
    // Grouped by name in the query, so the rows and their order share one collation.
    return {QStringLiteral("SELECT MINOR_AREA.MIN_AREA_NAME, COUNT(DISTINCT census.date) AS TALLY FROM sighting, census, minor_area  "
                           "WHERE CENSUS.CENSUS_ID = SIGHTING.CENSUS_ID and minor_area.minor_area_id = sighting.minor_area_id  "
                           "and minor_area.maj_area_id= ")
                + sys::Str(s.SEL_MAJOR_AREA_ID)
                + QStringLiteral(" GROUP BY MINOR_AREA.MIN_AREA_NAME order by MINOR_AREA.MIN_AREA_NAME"),
            {}};
}

ReportQuery species_per_major_area_query(const Variant &, const Selection &)
{
    return {QStringLiteral("SELECT MAJ_AREA_NAME, COUNT(DISTINCT SPECIES_ID) AS TALLY FROM SIGHTING, MINOR_AREA, MAJOR_AREA "
                           "WHERE SIGHTING.MINOR_AREA_ID=MINOR_AREA.MINOR_AREA_ID AND MINOR_AREA.MAJ_AREA_ID=MAJOR_AREA.MAJ_AREA_ID "
                           "GROUP BY MAJ_AREA_NAME ORDER BY MAJ_AREA_NAME"),
            {}};
}

ReportQuery documentation_query(const Variant &, const Selection &s)
{
    // The documentation printer's own query, which its other caller (Print This Record) runs too.
    return {docform::doc_print_query(), {s.SEL_RECORD_NO}};
}

ReportQuery not_yet_seen_query(const Variant &, const Selection &)
{
    return {QStringLiteral("SELECT SPECIES_LIST.*, SPEC_NAME, LIFER, LIST_NAME FROM SPECIES_LIST, SPECIES, LIST_NAME "
                           "WHERE SPECIES_LIST.SPECIES_ID = SPECIES.SPECIES_ID AND SPECIES_LIST.LIST_ID = LIST_NAME.LIST_ID "
                           "AND LIST_NAME.LIST_ID = ? ORDER BY CLO"),
            {BRELMOND::DEFAULT_LIST_ID}};
}

} // namespace reports
