#include "data/sighting_text.h"

#include "sys/basic_text.h"

namespace data {

using sys::RTrim;

QString location_text(const QString &minorArea, const QString &minorAreaType,
                      const QString &majorArea, const QString &site, const QVariant &remarks)
{
    QString text = RTrim(minorArea) + QLatin1Char(' ') + RTrim(minorAreaType) + QStringLiteral(", ")
                   + RTrim(majorArea) + QStringLiteral(" at ") + RTrim(site);
    if (remarks.isNull())
        return text + QLatin1Char('.');
    return text + QStringLiteral(". ") + RTrim(remarks.toString());
}

} // namespace data
