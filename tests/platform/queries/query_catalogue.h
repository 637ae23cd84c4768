#pragma once
// The catalogue of every query text and Find criterion the windows and reports write,
// with the sample values they are filled with. Shared by the tests that run the queries
// and the test that reads their plans.

#include "db/dao.h"
#include "raw_database.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

namespace query_catalogue {

using dao::RecordsetType;

enum class Db { Sighting, Reference };

// A query as the code writes it. {NAME} stands for a sample value (apostrophes doubled);
// params names the samples bound to the ? of the text.
struct Query
{
    QString label;
    Db db;
    QString sql;
    QStringList params = {};
    QString oracle = {};     // plain SQLite returning the same number of rows
    QString order = {};      // first sort key: a field name, "#ordinal", or "~CLO" for the CLO of the
                             // row's SPECIES_ID where CLO is not selected; "-" before it: descending
    bool someRows = false;   // the tutorial database has rows for it
    RecordsetType type = RecordsetType::Dynaset;
    QVariantList values = {}; // bound to the ? of the text when given (the report catalogue's queries)
};

// A Find as the code writes it, on the recordset of a query.
struct Find
{
    QString label;
    Db db;
    QString source;
    QString criterion;
    QString oracle;          // plain SQLite; a row means the Find must succeed
    QString field = {};      // checked on the row found
    QString value = {};
};

using Samples = QHash<QString, QString>;

// The text with each {NAME} replaced by its sample, apostrophes doubled.
QString fill(QString text, const Samples &s);

// A date as the desktop literal writes it: M/D/YYYY.
QString mdy(const QDate &d);

// The standard number-to-text conversion: a blank in the sign place.
QString str(const QString &number);

// Plain read-only access to a database file, for sample values and expected counts.
class Plain
{
public:
    explicit Plain(const QString &path) : db_(path, RawDatabase::ReadOnly) {}

    QList<QStringList> rows(const QString &sql) const;
    QStringList first(const QString &sql) const;
    long count(const QString &sql) const;

private:
    mutable RawDatabase db_;
};

// Sample values from the tutorial database (the sighting queries) and from the
// reference-book database.
Samples sighting_samples(const Plain &p);
Samples reference_samples(const Plain &p);

// Every query and every Find, in the order the program meets them. The report queries come
// from the program's report catalogue, built from a selection made of the samples.
std::vector<Query> catalogue(const Samples &samples);
std::vector<Find> finds();

} // namespace query_catalogue
