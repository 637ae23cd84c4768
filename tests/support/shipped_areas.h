#pragma once
// The countries and major areas the shipped sighting database comes with, taken out for a
// test that builds areas of its own (or needs a table with none).

namespace dao {
class Database;
}

void remove_shipped_areas(dao::Database &db);
