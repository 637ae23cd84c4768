#pragma once
// The tables of the program's two databases: a file without them is not that database,
// whatever else it holds.

#include <QStringList>

namespace BRELMOND {

// BRELMOND.DTB and TUTORIAL.DTB.
QStringList sighting_database_tables();
// BMREF.MDB (and its update file BM3X.MDB).
QStringList reference_book_tables();

} // namespace BRELMOND
