#pragma once
// What a test of the program's data windows starts from: a temporary program folder (copies
// of the shipped files) and settings store installed as the program's own, the scripted
// dialogs, the data-entry modes a new user starts with, and an end of the program that throws
// ProgramEnded instead of ending the run.
//
// A fixture derives from it and unloads its windows in its destructor; this one then closes
// the test's own database and every other still open, takes the hourglass away and puts the
// program folder and settings store back.

#include "db/dao.h"
#include "program_folder.h"
#include "scripted_dialogs.h"

#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>
#include <map>
#include <memory>

// Thrown by the tests' end of the program.
struct ProgramEnded
{
};

using Row = std::map<QString, QVariant>;

class ProgramTest : public ::testing::Test
{
protected:
    ProgramTest();
    ~ProgramTest() override;

    // The test's own connection to a database of the folder, which the helpers below use.
    void open_database(const QString &path);
    dao::Database &database() { return *db_; }

    // Rows through the engine.
    void add_row(const QString &table, const Row &row);
    void set_field(const QString &table, const QString &where, const QString &field, const QVariant &value);
    void delete_rows(const QString &table, const QString &where);
    int count(const QString &table, const QString &where = QStringLiteral("1 = 1"));
    // The first field of the query's first row; Null when it has none.
    QVariant value(const QString &sql);

    TestProgramFolder folder_;
    QTemporaryDir settings_;
    ScriptedDialogsGuard dlg_;

private:
    std::unique_ptr<dao::Database> db_;
};
