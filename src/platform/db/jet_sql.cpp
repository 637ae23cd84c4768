#include "jet_sql.h"

#include "dao.h"

#include <sqlite3.h>

namespace jet {

QString translate_query(const QString &jetSql)
{
    return jetSql;
}

QString translate_criterion(const QString &criterion)
{
    return criterion;
}

QString quote(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

QString like_escape(const QString &text)
{
    QString out;
    for (QChar c : text) {
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('#') || c == QLatin1Char('['))
            out += QLatin1Char('[') + c + QLatin1Char(']');
        else
            out += c;
    }
    return out;
}

QString date_literal(const QDate &date)
{
    return QStringLiteral("#%1/%2/%3#").arg(date.month()).arg(date.day()).arg(date.year());
}

void register_functions(sqlite3 *db)
{
    (void)db;
}

} // namespace jet
