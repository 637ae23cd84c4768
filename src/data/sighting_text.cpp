#include "data/sighting_text.h"

#include "sys/basic_text.h"

#include <QStringBuilder>

namespace data {

using sys::RTrim;

QString location_text(const QString &minorArea, const QString &minorAreaType,
                      const QString &majorArea, const QString &site, const QVariant &remarks)
{
    // Built in one piece: the detailed reports write one of these for every record.
    const QString minor = RTrim(minorArea), type = RTrim(minorAreaType), major = RTrim(majorArea),
                  at = RTrim(site);
    if (remarks.isNull())
        return minor % QLatin1Char(' ') % type % QLatin1String(", ") % major % QLatin1String(" at ") % at
               % QLatin1Char('.');
    return minor % QLatin1Char(' ') % type % QLatin1String(", ") % major % QLatin1String(" at ") % at
           % QLatin1String(". ") % RTrim(remarks.toString());
}

} // namespace data
