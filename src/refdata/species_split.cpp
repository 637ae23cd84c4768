/*
 * Reads and rewrites SIGHTING rows through Seek calls on recordsets that the caller has already
 * opened and indexed. sightings_of_species walks one species' run of the species index into a list
 * of keys. visit_of finds each key's census and then that census's site. repoint_sighting seeks
 * one key by the unique index and changes its species. The keys are gathered before any row is
 * repointed, so the walk never runs over rows whose SPECIES_ID it has changed.
 */
#include "refdata/species_split.h"

#include "sys/basic_text.h"

namespace refdata {

std::vector<SightingKey> sightings_of_species(dao::Recordset &sightings, int speciesId)
{
    std::vector<SightingKey> keys;
    // Seek "=" lands on the first row whose index value equals speciesId; NoMatch means the
    // species has no sightings, and the list comes back empty.
    sightings.Seek(QStringLiteral("="), speciesId);
    if (sightings.NoMatch())
        return keys;
    // The index keeps one species' rows together, so the first row of another species ends the
    // run; Eof ends it at the table's end.
    for (; !sightings.Eof(); sightings.MoveNext()) {
        if (sightings.Field(QStringLiteral("SPECIES_ID")).toInt() != speciesId)
            break;
        keys.push_back({sightings.Field(QStringLiteral("CENSUS_ID")).toInt(), speciesId,
                        sightings.Field(QStringLiteral("MINOR_AREA_ID")).toInt(),
                        sightings.Field(QStringLiteral("NUMBER")).toLongLong()});
    }
    return keys;
}

SightingVisit visit_of(const SightingKey &key, dao::Recordset &censuses, dao::Recordset &sites)
{
    SightingVisit visit;
    censuses.Seek(QStringLiteral("="), key.censusId);
    // An unknown census gives an invalid date and an empty site name.
    if (censuses.NoMatch())
        return visit;
    visit.date = censuses.Field(QStringLiteral("DATE")).toDate();
    // The site is sought by the census's SITE_ID; a missing site still keeps the census date.
    sites.Seek(QStringLiteral("="), censuses.Field(QStringLiteral("SITE_ID")));
    if (!sites.NoMatch())
        visit.siteName = sites.Field(QStringLiteral("SITE_NAME")).toString();
    return visit;
}

QString visit_date_text(const QDate &date) { return sys::Format(date, QStringLiteral("mm/dd/yyyy")); }

void repoint_sighting(dao::Recordset &sightings, const SightingKey &key, int newSpeciesId)
{
    // The key still holds the old species, which is what the unique index finds the row by.
    sightings.Seek(QStringLiteral("="), QVariantList{key.censusId, key.speciesId, key.minorAreaId});
    if (sightings.NoMatch())
        basic::raise(basic::ErrNoCurrentRecord);
    sightings.Edit();
    sightings.SetField(QStringLiteral("SPECIES_ID"), newSpeciesId);
    try {
        sightings.Update();
    } catch (...) {
        sightings.CancelUpdate();
        throw;
    }
}

} // namespace refdata
