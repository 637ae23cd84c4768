/*
 * Builds the SQL texts and find criteria of census and observation entry, and reads the whole
 * numbers the entry windows are typed. Nothing here opens a database: callers open each text as a
 * recordset or pass it to a find. A census id goes in as a formatted number, while list and site
 * codes go in quoted.
 */
#include "entry/entry_queries.h"

#include "db/dao.h"
#include "db/jet_sql.h"
#include "sys/basic_text.h"

#include <cmath>

namespace entry {

QString census_record_source()
{
    return QStringLiteral("SELECT CENSUS.* FROM CENSUS ORDER BY DATE");
}

QString sighting_record_source(int censusId)
{
    return QStringLiteral("SELECT SIGHTING.* FROM SIGHTING INNER JOIN SPECIES ON "
                          "SIGHTING.SPECIES_ID=SPECIES.SPECIES_ID WHERE CENSUS_ID = ")
           + QString::number(censusId) + QStringLiteral(" ORDER BY CLO");
}

QString pick_list_query(const QString &listId)
{
    // The comparison is case-sensitive. For "LF" the LIFER flag on SPECIES picks the rows, so
    // SPECIES_LIST is not read at all.
    if (listId == QLatin1String("LF"))
        return QStringLiteral("SELECT SPECIES.* FROM SPECIES WHERE LIFER = 'Y' ORDER BY CLO");
    return QStringLiteral("SELECT SPECIES.* FROM SPECIES, SPECIES_LIST WHERE "
                          "SPECIES.SPECIES_ID =SPECIES_LIST.SPECIES_ID AND LIST_ID = ")
           + jet::quote(listId) + QStringLiteral(" ORDER BY CLO");
}

QString species_choice_query(const QString &entryMode, const QString &obsListMode,
                             const QString &listId)
{
    // The chosen column fills both %1 places, so the rows are sorted by the same name they show.
    const QString name = entryMode == QLatin1String("S") ? QStringLiteral("SPEC_NAME")
                                                         : QStringLiteral("LATINNAME");
    if (obsListMode == QLatin1String("W"))
        return QStringLiteral("SELECT SPECIES_ID, %1 FROM SPECIES ORDER BY %1").arg(name);
    if (listId == QLatin1String("LF"))
        return QStringLiteral("SELECT SPECIES.SPECIES_ID, %1 FROM SPECIES WHERE LIFER = 'Y' "
                              "ORDER BY %1")
            .arg(name);
    // arg is applied before the quoted list id is appended, so a "%1" inside a list code can never
    // be taken as a placeholder.
    return QStringLiteral("SELECT SPECIES.SPECIES_ID, %1 FROM SPECIES, SPECIES_LIST WHERE "
                          "SPECIES.SPECIES_ID =SPECIES_LIST.SPECIES_ID AND LIST_ID = ")
               .arg(name)
           + jet::quote(listId) + QStringLiteral(" ORDER BY ") + name;
}

QString census_date_criterion(const QDate &date)
{
    return QStringLiteral("DATE = ") + jet::date_literal(date);
}

QString site_criterion(const QString &siteId)
{
    return QStringLiteral("SITE_ID = ") + jet::quote(siteId);
}

std::optional<int> number_seen(const QString &answer)
{
    double value = 0;
    try {
        value = sys::Val(answer);
    } catch (const basic::Error &) {
        return std::nullopt; // too large to read at all
    }
    // Traced: "12 birds" gives 12 and is accepted; "0" fails the lower bound; "2.5" fails the
    // floor test; "100000000" is over the upper bound.
    if (value < 1 || value > 99999999 || value != std::floor(value))
        return std::nullopt;
    return int(value);
}

std::optional<int> plain_whole_number(const QString &text)
{
    const QString t = text.trimmed();
    // Nine digits at most keeps toInt in range, since 999,999,999 is below 2,147,483,647. Only
    // surrounding spaces are trimmed, so "+5", "1 2" and "-3" give nothing, and "007" gives 7.
    if (t.isEmpty() || t.size() > 9)
        return std::nullopt;
    for (QChar c : t) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    return t.toInt();
}

} // namespace entry
