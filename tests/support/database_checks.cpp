#include "database_checks.h"

#include "raw_database.h"

#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

QString quoted(QString name)
{
    return QLatin1Char('"') + name.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString literal(QString text)
{
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

} // namespace

QString integrity(const QString &path)
{
    // Read-write: the check of each row against its table's rules is left out on a file
    // opened read-only.
    RawDatabase raw(path);
    return raw.rows(QStringLiteral("PRAGMA integrity_check")).value(0).value(0);
}

QStringList every_row(const QString &path)
{
    RawDatabase raw(path, RawDatabase::ReadOnly);
    QStringList lines;
    for (const QStringList &object :
         raw.rows(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name")))
        lines << object.join(QLatin1Char('|'));
    for (const QStringList &table :
         raw.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))) {
        const QString name = table.value(0);
        QString row = QStringLiteral("rowid");
        for (const QStringList &column :
             raw.rows(QStringLiteral("SELECT name FROM pragma_table_info(%1)").arg(literal(name))))
            row += QStringLiteral(" || '|' || quote(%1)").arg(quoted(column.value(0)));
        for (const QStringList &value :
             raw.rows(QStringLiteral("SELECT %1 FROM %2 NOT INDEXED ORDER BY rowid").arg(row, quoted(name))))
            lines << name + QLatin1Char(':') + value.value(0);
    }
    return lines;
}

void damage_pages(const QString &path, const QString &where)
{
    int pageSize = 0;
    QList<QStringList> pages;
    {
        RawDatabase raw(path, RawDatabase::ReadOnly);
        pageSize = raw.rows(QStringLiteral("PRAGMA page_size")).value(0).value(0).toInt();
        pages = raw.rows(QStringLiteral("SELECT d.pageno FROM dbstat d JOIN sqlite_master m ON "
                                        "d.name = m.name WHERE %1")
                             .arg(where));
    }
    ASSERT_FALSE(pages.isEmpty()) << "no page where " << where.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << path.toStdString();
    QRandomGenerator random(32);
    for (const QStringList &page : pages) {
        QByteArray noise(pageSize, '\0');
        for (char &b : noise)
            b = char(random.bounded(256));
        f.seek(qint64(page.value(0).toInt() - 1) * pageSize);
        f.write(noise);
    }
    f.close();
    ASSERT_NE(integrity(path), QStringLiteral("ok")) << "the damage left the file sound";
}

void damage_indexes(const QString &path)
{
    damage_pages(path, QStringLiteral("m.type = 'index'"));
}

void damage_indexes_of(const QString &path, const QString &table)
{
    damage_pages(path, QStringLiteral("m.type = 'index' AND m.tbl_name = '%1'").arg(table));
}
