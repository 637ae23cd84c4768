#pragma once
// What a database file holds, read past the engine, and damage done to it on purpose: for the
// tests of repair, compaction and backup. Every failure to read or write the file is a test
// failure.

#include <QString>
#include <QStringList>

// The first line of the engine's full check: "ok" for a sound file.
QString integrity(const QString &path);

// The schema and every row of every table (counters and planner statistics included), each
// row read from its table itself, never through an index, in rowid order: one line each.
QStringList every_row(const QString &path);

// Overwrites the pages the condition picks with random bytes. The condition is on the file's
// page list `d` (dbstat) joined to its schema `m` (sqlite_master) by name, e.g.
// "m.type = 'index'". At least one page must match.
void damage_pages(const QString &path, const QString &where);
// Every page of every index: the tables stay whole, so every row can still be read.
void damage_indexes(const QString &path);
// Every page of the indexes of one table.
void damage_indexes_of(const QString &path, const QString &table);
