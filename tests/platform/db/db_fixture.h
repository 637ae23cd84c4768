#pragma once
// A small sighting-style database built for each test, with the shipped schema's
// conventions: counters as INTEGER PRIMARY KEY, named indexes, NOCASE text, ISO dates,
// yes/no as 1/0, length checks, foreign keys with the cascades the program relies on.

#include "db/dao.h"
#include "error_of.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace dbtest {

extern const char *const kSchema;
extern const char *const kRows;

class DbTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString path(const QString &name = QStringLiteral("TEST.DTB")) const;
    // A fresh database file with the fixture schema and rows.
    QString make_database(const QString &name = QStringLiteral("TEST.DTB"), bool withRows = true);

    dao::Workspace &ws() { return *ws_; }
    dao::Database &db() { return *db_; }

    std::unique_ptr<dao::Recordset> table(const QString &name, const QString &index = {});
    std::unique_ptr<dao::Recordset> query(const QString &sql,
                                          dao::RecordsetType type = dao::RecordsetType::Dynaset);

    // Values of one field over the whole recordset, from the first row.
    static QStringList column(dao::Recordset &rs, const QString &field);
    long count_rows(const QString &table);

    QTemporaryDir dir_;
    std::unique_ptr<dao::Workspace> ws_;
    std::unique_ptr<dao::Database> db_;
};

} // namespace dbtest
