#pragma once
// Texts about one sighting that several windows and reports write the same way.

#include <QString>
#include <QVariant>

namespace data {

// Where a sighting was made, and its remarks: "Cape May County, New Jersey at Higbee
// Beach." Every part loses its trailing blanks; Null remarks end the text with ".", other
// remarks (the empty text too) follow ". ".
QString location_text(const QString &minorArea, const QString &minorAreaType,
                      const QString &majorArea, const QString &site, const QVariant &remarks);

} // namespace data
