/*
 * Returns the fixed lists of table names for the program's two kinds of database file: the
 * sighting database and the reference book.
 */
#include "data/database_tables.h"

namespace BRELMOND {

// Returns sixteen names, and builds a new list on each call.
QStringList sighting_database_tables()
{
    return {
        QStringLiteral("CONTINENT"),    QStringLiteral("COUNTRY"),         QStringLiteral("MAJOR_AREA_TYPE"),
        QStringLiteral("MAJOR_AREA"),   QStringLiteral("MINOR_AREA_TYPE"), QStringLiteral("MINOR_AREA"),
        QStringLiteral("SITE"),         QStringLiteral("SITE_LOCATION"),   QStringLiteral("LINK"),
        QStringLiteral("FAMILY"),       QStringLiteral("SPECIES"),         QStringLiteral("LIST_NAME"),
        QStringLiteral("SPECIES_LIST"), QStringLiteral("CENSUS"),          QStringLiteral("SIGHTING"),
        QStringLiteral("DOCUMENTATION")};
}

// Returns seven names. SPECIES and FAMILY are also in the sighting list, so only the other five
// names set the two kinds apart.
QStringList reference_book_tables()
{
    return {QStringLiteral("SPECIES"),       QStringLiteral("FAMILY"),      QStringLiteral("STATE"),
            QStringLiteral("SPECIES_STATE"), QStringLiteral("IMAGE_INDEX"), QStringLiteral("SONG_INDEX"),
            QStringLiteral("MAP_INDEX")};
}

} // namespace BRELMOND
