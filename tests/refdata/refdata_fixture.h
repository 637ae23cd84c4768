#pragma once
// What the reference-data tests start from: the program folder (shipped databases and list
// files), settings store, scripted dialogs and throwing end of ProgramTest, and the editor
// loaded on one of the databases.

#include "db/dao.h"
#include "program_test.h"
#include "refdata/frmrefdata.h"

#include <QPointer>
#include <QVariantMap>
#include <memory>

class RefDataTest : public ProgramTest
{
protected:
    RefDataTest();
    ~RefDataTest() override;

    // The editor, loaded on the database of the program folder (as the main menu opens it).
    refdata::FRMREFDATA &open_editor(const QString &dbFile = QStringLiteral("TUTORIAL.DTB"));
    refdata::FRMREFDATA &ed() { return *editor_; }
    bool editor_open() const { return editor_ && editor_->loaded(); }

    // Takes the shipped countries and areas out of a database of the program folder.
    void remove_areas(const QString &dbFile);

    // Reads and writes on the database in use, on a connection of their own (the base's
    // helpers use the test's own connection, which this fixture does not open).
    QVariant value(const QString &sql);
    int count_of(const QString &countQuery) { return value(countQuery).toInt(); }
    void insert_row(const QString &table, const QVariantMap &fields);
    // A statement on the database file itself, past the engine (to damage it on purpose).
    void exec_raw(const QString &sql);

    // The editor's current row, read through its data control.
    QVariant field(const QString &name);
    // Starts a new row in the editor (F2 from a saved row; a new row stays new).
    void start_new_row();
    // A species on the editor's screen by its code, in the species table.
    void show_species(int speciesId);
    // A file in the program folder with exactly these bytes.
    QString write_file(const QString &name, const QByteArray &bytes);

    QString dbPath_;

private:
    QPointer<refdata::FRMREFDATA> editor_;
};

// The texts the tests look for.
namespace texts {
inline const QString MissingKeys =
    QStringLiteral("Values need to be entered in required fields before this record can be saved.");
inline const QString AccessDenied = QStringLiteral(
    "The current record has been changed.  Changes should be saved before accessing other tables.");
inline const QString NoMatch = QStringLiteral("No matching records found.");
} // namespace texts
