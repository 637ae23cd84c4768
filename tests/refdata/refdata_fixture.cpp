/*
 * Implements RefDataTest's helpers. The constructor points dbPath_ at the tutorial database in the
 * program folder, and open_editor repoints it, together with the global DB_PATH, before loading a
 * fresh editor that the destructor later unloads and deletes. value and insert_row each open and
 * close their own connection on dbPath_, so they follow whichever database open_editor last chose.
 * The editor helpers act through the editor's data control recordset, so open_editor must be
 * called before them.
 */
#include "refdata_fixture.h"

#include "data/brelmond.h"
#include "db/jet_sql.h"
#include "raw_database.h"
#include "shipped_areas.h"
#include "ui/data_control.h"

#include <QFile>

RefDataTest::RefDataTest()
{
    dbPath_ = folder_.file(QStringLiteral("TUTORIAL.DTB"));
}

RefDataTest::~RefDataTest()
{
    // editor_ is a QPointer, so it is null if the form was destroyed elsewhere; Unload runs only
    // on a form that is still loaded.
    if (editor_ && editor_->loaded())
        editor_->Unload();
    // Deleting a null pointer does nothing, so a test that never opened the editor passes through
    // here.
    delete editor_.data();
}

refdata::FRMREFDATA &RefDataTest::open_editor(const QString &dbFile)
{
    dbPath_ = folder_.file(dbFile);
    // The global path is set before Load so that the load opens this file rather than one left by
    // an earlier test.
    BRELMOND::DB_PATH = dbPath_;
    editor_ = new refdata::FRMREFDATA;
    EXPECT_TRUE(editor_->Load());
    return *editor_;
}

void RefDataTest::remove_areas(const QString &dbFile)
{
    auto db = dao::Workspace::Default().OpenDatabase(folder_.file(dbFile));
    remove_shipped_areas(*db);
    db->Close();
}

QVariant RefDataTest::value(const QString &sql)
{
    auto db = dao::Workspace::Default().OpenDatabase(dbPath_);
    QVariant v;
    {
        auto rs = db->OpenRecordset(sql, dao::RecordsetType::Snapshot);
        // An empty result leaves v as a null QVariant, which count_of turns into 0.
        if (!rs->Eof())
            v = rs->Field(0);
        rs->Close();
    }
    db->Close();
    return v;
}

void RefDataTest::insert_row(const QString &table, const QVariantMap &fields)
{
    auto db = dao::Workspace::Default().OpenDatabase(dbPath_);
    {
        auto rs = db->OpenRecordset(table, dao::RecordsetType::Table);
        rs->AddNew();
        // Fields are set in QVariantMap key order, which is sorted by name, not the caller's
        // order.
        for (auto it = fields.begin(); it != fields.end(); ++it)
            rs->SetField(it.key(), it.value());
        rs->Update();
        rs->Close();
    }
    db->Close();
}

void RefDataTest::exec_raw(const QString &sql)
{
    ::exec_raw(dbPath_, sql);
}

QVariant RefDataTest::field(const QString &name)
{
    return editor_->DTAREF->Recordset().Field(name);
}

void RefDataTest::start_new_row()
{
    // Only a saved row is switched to add mode, so a row already being added keeps what has been
    // typed.
    if (editor_->edit_mode() != dao::dbEditAdd)
        editor_->CMDADDNEW_Click();
    // A fatal assert in a void helper returns only from the helper; the calling test keeps
    // running.
    ASSERT_EQ(editor_->edit_mode(), dao::dbEditAdd);
}

void RefDataTest::show_species(int speciesId)
{
    // The species table is reached through its menu command, as a user would reach it.
    if (editor_->CURRENT_TABLE != QLatin1String("SPECIES"))
        editor_->MNUSPECIES_Click();
    editor_->DTAREF->Recordset().FindFirst(QStringLiteral("SPECIES_ID = %1").arg(speciesId));
    ASSERT_FALSE(editor_->DTAREF->Recordset().NoMatch()) << speciesId;
}

QString RefDataTest::write_file(const QString &name, const QByteArray &bytes)
{
    const QString path = folder_.file(name);
    QFile file(path);
    // Truncate drops any longer earlier content, so the file holds exactly these bytes; it is
    // flushed and closed when file goes out of scope.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
}
