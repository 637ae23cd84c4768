#pragma once
// Reads the outline of a translated SELECT: its select list, the tables of its FROM clause
// and the clauses after it, so a dynaset can build its keyset, row and find statements
// from the one query text.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace dao::detail {

struct FromTable
{
    QString name; // the table's name, unquoted
    QString ref;  // how the query refers to it (alias or name, as written)
};

struct QueryShape
{
    QString sql;          // the whole text, with every bare ? numbered (?1, ?2, ...)
    int parameters = 0;   // number of bare ? found
    bool keyable = false; // one plain SELECT over inner-joined tables, no grouping
    QString selectList;
    QString selectListExpanded; // the same with a bare * spelled out as each table's .*
    QString from;         // the FROM clause without the keyword
    QString where;        // the WHERE condition without the keyword, or empty
    QString rest;         // everything after the FROM clause (WHERE ... ORDER BY ... LIMIT ...)
    QString restWithoutOrder; // the same without a trailing ORDER BY (kept when LIMIT follows)
    bool orderUsesSelectNames = false; // ORDER BY names an alias of the select list
    std::vector<FromTable> tables;
};

QueryShape analyse_query(const QString &sqliteSql);

// Replaces the text and number constants of an expression by parameters ?first, ?first+1,
// ... and appends their values to `values`, so one prepared statement serves every Find
// with the same shape of criterion.
QString parameterize_constants(const QString &expression, int first, QVariantList &values);

} // namespace dao::detail
