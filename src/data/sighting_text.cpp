#include "data/sighting_text.h"

namespace data {

namespace {

QString rtrim(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

} // namespace

QString location_text(const QString &minorArea, const QString &minorAreaType,
                      const QString &majorArea, const QString &site, const QVariant &remarks)
{
    QString text = rtrim(minorArea) + QLatin1Char(' ') + rtrim(minorAreaType) + QStringLiteral(", ")
                   + rtrim(majorArea) + QStringLiteral(" at ") + rtrim(site);
    if (remarks.isNull())
        return text + QLatin1Char('.');
    return text + QStringLiteral(". ") + rtrim(remarks.toString());
}

} // namespace data
