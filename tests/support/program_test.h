#pragma once
// What every test of the program's windows and shared procedures starts from: a temporary
// program folder (copies of the shipped files, or empty for a test that makes its own) and
// settings store installed as the program's own, the scripted dialogs, the program-wide
// variables as a new user's first start has them, and an end of the program that throws
// ProgramEnded instead of ending the run.
//
// A fixture derives from it and unloads its windows in its destructor; this one then closes
// the test's own database, rolls back a transaction left open, closes every database and
// file still open, takes the hourglass away and puts the program folder and settings store
// back.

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

// Every variable of the module BRELMOND back to its value at start (texts empty, numbers 0,
// flags false, engine objects closed), with the user settings mirrors as the start-up load
// leaves them for a new user: list "NA", species from the list after a new census, species
// given by code, the default list in the observation window, media drive D.
void reset_program_state();

class ProgramTest : public ::testing::Test
{
protected:
    explicit ProgramTest(TestProgramFolder::Contents contents = TestProgramFolder::Contents::Shipped);
    ~ProgramTest() override;

    // The test's own connection to a database of the folder, which the helpers below use.
    void open_database(const QString &path);
    dao::Database &database() { return *db_; }

    // Rows through the engine; a fixture writing many rows puts them in one dao::Transaction.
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
