#pragma once
// The query texts and typed-value rules of observation entry, as functions a test can call
// without a window. Typed or stored codes reach a query only through jet::quote.

#include <QDate>
#include <QString>
#include <optional>

namespace entry {

// Record source of the census window: every census in date order.
QString census_record_source();

// Record source of the observation window: the census's sightings whose species exists,
// in the CLO order of their species.
QString sighting_record_source(int censusId);

// The pick list's species: the life list ("LF") or the members of the list, in CLO order.
QString pick_list_query(const QString &listId);

// The species chooser's rows (id and name), in name order. entryMode "S" gives common
// names, any other Latin names; obsListMode "W" gives every species, any other the default
// list (the life list when listId is "LF").
QString species_choice_query(const QString &entryMode, const QString &obsListMode,
                             const QString &listId);

// Find criterion of a census date.
QString census_date_criterion(const QDate &date);

// Find criterion of a site by its code.
QString site_criterion(const QString &siteId);

// The number seen as the pick list reads an answer: the number at its start (so "12 birds"
// is 12 and "1,000" is 1), accepted only as a whole number from 1 to 99,999,999.
std::optional<int> number_seen(const QString &answer);

// A whole number written in plain digits (a code box's text); nothing for any other text.
std::optional<int> plain_whole_number(const QString &text);

} // namespace entry
