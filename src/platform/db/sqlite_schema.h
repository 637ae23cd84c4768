#pragma once
// What a connection knows of its file's tables and indexes.

#include "db/sqlite_values.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace dao::detail {

struct ForeignKey
{
    QString parent;
    QStringList childColumns;
    QStringList parentColumns;
    bool deleteCascades = false; // ON DELETE does something other than refuse
    bool updateCascades = false;
};

struct ColumnInfo
{
    QString name;
    QString declared;
    ColumnKind kind = ColumnKind::Numeric;
    bool notNull = false;
    bool foreignKey = false; // a child column of a foreign key
    QVariant defaultValue;   // what a new row gets when the column is not set
};

struct TableInfo
{
    QString name; // as the schema spells it
    std::vector<ColumnInfo> columns;
    QHash<QString, int> byName; // upper-case name -> ordinal
    std::vector<ForeignKey> foreignKeys;
    int rowidColumn = -1; // the INTEGER PRIMARY KEY column, which is the rowid itself
    int column(const QString &name) const { return byName.value(name.toUpper(), -1); }
};

struct IndexInfo
{
    QString name;
    QString table;
    QStringList columns;    // key columns in order
    QStringList collations; // one per column
};

} // namespace dao::detail
