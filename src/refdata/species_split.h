#pragma once
// The record work of species split and merge, without the window's questions: which
// sightings a species has, when and where each was seen, and re-pointing one of them.

#include "db/dao.h"

#include <QDate>
#include <QString>
#include <vector>

namespace refdata {

// One sighting, by its unique key (census, species, minor area), with its number seen.
struct SightingKey
{
    int censusId = 0;
    int speciesId = 0;
    int minorAreaId = 0;
    qint64 number = 0;
};

// The sightings of a species in the order of the species index, read in full before any
// of them changes. sightings is the SIGHTING table with its index on SPECIES_ID set.
std::vector<SightingKey> sightings_of_species(dao::Recordset &sightings, int speciesId);

struct SightingVisit
{
    QDate date;
    QString siteName;
};

// The census date and site name of a sighting (censuses by CENSUS_ID, sites by SITE_ID).
SightingVisit visit_of(const SightingKey &key, dao::Recordset &censuses, dao::Recordset &sites);

// A census date as the questions write it: MM/DD/YYYY with leading zeros.
QString visit_date_text(const QDate &date);

// Gives the sighting the other species. sightings is the SIGHTING table with its unique
// index (census, species, minor area) set. Engine errors are thrown (3022 when the census
// already holds the other species in that area).
void repoint_sighting(dao::Recordset &sightings, const SightingKey &key, int newSpeciesId);

} // namespace refdata
