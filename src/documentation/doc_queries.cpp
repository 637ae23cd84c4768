/*
 * Builds the documentation window's SQL texts and reads a species code out of box text; the
 * criteria feed FindFirst on the window's recordsets.
 */
#include "documentation/doc_queries.h"

#include "db/jet_sql.h"
#include "sys/basic_text.h"

namespace documentation {

QString documentation_record_source()
{
    return QStringLiteral("SELECT DOCUMENTATION.* FROM DOCUMENTATION ORDER BY SPECIES_ID, DATE");
}

QString sighting_criterion(int speciesId, const QDate &date)
{
    return species_criterion(speciesId) + QStringLiteral(" AND DATE = ") + jet::date_literal(date);
}

QString species_criterion(int speciesId)
{
    return QStringLiteral("SPECIES_ID = ") + sys::Str(speciesId);
}

int species_code(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype digits = 0;
    // Only ASCII digits count, so " 123abc" gives 123. No digits, or a number too large for toInt,
    // gives 0.
    while (digits < t.size() && t.at(digits).isDigit() && t.at(digits).unicode() < 128)
        ++digits;
    bool ok = false;
    const int code = t.left(digits).toInt(&ok);
    return ok ? code : 0;
}

} // namespace documentation
