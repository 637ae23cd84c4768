#include "db/rebuild.h"

#include "db/dao.h"

#include <vector>

namespace dao::detail {

namespace {

struct SchemaObject
{
    QString type, name, sql;
};

QString quoted(QString name)
{
    return QLatin1Char('"') + name.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

bool internal(const SchemaObject &o)
{
    return o.name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive);
}

QString pragma(Connection &c, const char *name)
{
    Statement s(c.handle(), QStringLiteral("PRAGMA ") + QLatin1String(name), Op::Other);
    return s.scalar().toString();
}

// The file's settings and tables, for the new file's creation script.
QString creation_script(Connection &damaged, const std::vector<SchemaObject> &objects)
{
    QString script = QStringLiteral("PRAGMA page_size = %1; PRAGMA auto_vacuum = %2; "
                                    "PRAGMA encoding = '%3'; PRAGMA user_version = %4; "
                                    "PRAGMA application_id = %5; BEGIN;\n")
                         .arg(pragma(damaged, "page_size"), pragma(damaged, "auto_vacuum"),
                              pragma(damaged, "encoding"), pragma(damaged, "user_version"),
                              pragma(damaged, "application_id"));
    for (const SchemaObject &o : objects) {
        // The planner's statistics table cannot be created by name; ANALYZE makes it.
        if (o.type == QLatin1String("table")
            && o.name.compare(QLatin1String("sqlite_stat1"), Qt::CaseInsensitive) == 0)
            script += QStringLiteral("ANALYZE;\n");
        else if (o.type == QLatin1String("table") && !internal(o))
            script += o.sql + QStringLiteral(";\n");
    }
    return script + QStringLiteral("COMMIT;");
}

// Every row of one table in rowid order, read from the table itself.
void copy_rows(Connection &rebuilt, const QString &table)
{
    QStringList columns;
    bool withRowid = true;
    {
        Statement s(rebuilt.handle(), QStringLiteral("SELECT name FROM pragma_table_info(?1, 'damaged')"));
        s.bind_text(1, table);
        while (s.step())
            columns << quoted(s.column_raw(0).toString());
        Statement kind(rebuilt.handle(),
                       QStringLiteral("SELECT wr FROM pragma_table_list WHERE schema = 'damaged' "
                                      "AND name = ?1"));
        kind.bind_text(1, table);
        withRowid = !kind.step() || kind.column_int64(0) == 0;
    }
    const QString list = columns.join(QStringLiteral(", "));
    const QString keyed = withRowid ? QStringLiteral("rowid, ") + list : list;
    try {
        const QString order = withRowid ? QStringLiteral(" ORDER BY rowid") : QString();
        rebuilt.exec(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM damaged.%1 NOT INDEXED%3")
                         .arg(quoted(table), keyed, order),
                     Op::Insert);
    } catch (const DbError &err) {
        // A row the table's own rules refuse (an empty required field, a value out of bounds).
        if (err.number() == ErrFieldTooLong || err.number() == ErrEmptyIndexField)
            raise(ErrValidationRule);
        throw;
    }
}

} // namespace

bool passes_check(Connection &c)
{
    try {
        Statement check(c.handle(), QStringLiteral("PRAGMA integrity_check"), Op::Other);
        return check.scalar().toString() == QLatin1String("ok");
    } catch (const DbError &) {
        return false;
    }
}

void rebuild_database(Connection &damaged, const QString &target)
{
    std::vector<SchemaObject> objects;
    {
        Statement s(damaged.handle(), QStringLiteral("SELECT type, name, sql FROM sqlite_master "
                                                     "WHERE sql IS NOT NULL ORDER BY rowid"));
        while (s.step())
            objects.push_back(
                {s.column_raw(0).toString(), s.column_raw(1).toString(), s.column_raw(2).toString()});
    }
    create_database(target, creation_script(damaged, objects));

    auto rebuilt = Connection::open(target, false);
    // Rows go in table by table, children before their parents perhaps; the rules of each
    // row are still checked as it goes in.
    rebuilt->exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
    {
        Statement attach(rebuilt->handle(), QStringLiteral("ATTACH DATABASE ?1 AS damaged"), Op::Other);
        attach.bind_text(1, damaged.path());
        attach.step();
    }
    rebuilt->exec(QStringLiteral("BEGIN"));
    bool counters = false, statistics = false;
    for (const SchemaObject &o : objects) {
        if (o.type != QLatin1String("table"))
            continue;
        if (!internal(o))
            copy_rows(*rebuilt, o.name);
        counters = counters || o.name.compare(QLatin1String("sqlite_sequence"), Qt::CaseInsensitive) == 0;
        statistics = statistics || o.name.compare(QLatin1String("sqlite_stat1"), Qt::CaseInsensitive) == 0;
    }
    // Counters go on from where they were, not from the highest row left.
    if (counters)
        rebuilt->exec(QStringLiteral("DELETE FROM main.sqlite_sequence; INSERT INTO main.sqlite_sequence "
                                     "(name, seq) SELECT name, seq FROM damaged.sqlite_sequence"));
    // Indexes are built from the rows; triggers come last so that the copy set none off.
    for (const SchemaObject &o : objects)
        if (o.type != QLatin1String("table") && !internal(o))
            rebuilt->exec(o.sql);
    if (statistics) {
        try {
            rebuilt->exec(QStringLiteral("DELETE FROM main.sqlite_stat1; INSERT INTO main.sqlite_stat1 "
                                         "(tbl, idx, stat) SELECT tbl, idx, stat FROM damaged.sqlite_stat1"));
        } catch (const DbError &) {
            rebuilt->exec(QStringLiteral("ANALYZE main"));
        }
    }
    rebuilt->exec(QStringLiteral("COMMIT"));
    rebuilt->exec(QStringLiteral("DETACH DATABASE damaged"));
}

} // namespace dao::detail
