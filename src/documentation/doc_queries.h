#pragma once
// The query texts of the documentation window, as functions a test can call without it.
// Dates go in as M/D/YYYY between # signs whatever the machine's locale.

#include <QDate>
#include <QString>

namespace documentation {

// Record source of the window: every documentation record by species, then date.
QString documentation_record_source();

// The record of one sighting: its species and date.
QString sighting_criterion(int speciesId, const QDate &date);

// Every record of a species (the first one found is its earliest date).
QString species_criterion(int speciesId);

// The species code a box holds: its leading digits (0 when it has none, or too many).
int species_code(const QString &text);

} // namespace documentation
