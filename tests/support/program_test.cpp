#include "program_test.h"

#include "data/brelmond.h"
#include "data/services.h"
#include "sys/program_folder.h"
#include "sys/settings_store.h"
#include "ui/screen.h"

using namespace BRELMOND;

ProgramTest::ProgramTest()
{
    sys::set_program_folder(folder_.path());
    sys::set_settings_folder(settings_.path());
    set_end_hook([] { throw ProgramEnded{}; });
    DATA_ENTRY_MODE = QStringLiteral("L");
    SPECIES_ENTRY_MODE = QStringLiteral("C");
    OBS_LIST_MODE = QStringLiteral("D");
    LOADING = RECORD_CHANGED = SAVE_OK = ADD_PENDING = false;
    REPEAT_REMARKS = false;
}

ProgramTest::~ProgramTest()
{
    if (db_) {
        try {
            db_->Close();
        } catch (const dao::DbError &) {
        }
    }
    close_all_databases();
    set_end_hook({});
    ui::arrow();
    sys::set_settings_folder({});
    sys::set_program_folder({});
}

void ProgramTest::open_database(const QString &path)
{
    db_ = dao::Workspace::Default().OpenDatabase(path);
}

void ProgramTest::add_row(const QString &table, const Row &row)
{
    auto rs = db_->OpenRecordset(table, dao::RecordsetType::Table);
    rs->AddNew();
    for (const auto &[field, v] : row)
        rs->SetField(field, v);
    rs->Update();
    rs->Close();
}

void ProgramTest::set_field(const QString &table, const QString &where, const QString &field,
                            const QVariant &v)
{
    auto rs = db_->OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(table, where),
                                 dao::RecordsetType::Dynaset);
    while (!rs->Eof()) {
        rs->Edit();
        rs->SetField(field, v);
        rs->Update();
        rs->MoveNext();
    }
    rs->Close();
}

void ProgramTest::delete_rows(const QString &table, const QString &where)
{
    auto rs = db_->OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(table, where),
                                 dao::RecordsetType::Dynaset);
    while (!rs->Eof()) {
        rs->Delete();
        rs->MoveNext();
    }
    rs->Close();
}

int ProgramTest::count(const QString &table, const QString &where)
{
    return value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where)).toInt();
}

QVariant ProgramTest::value(const QString &sql)
{
    auto rs = db_->OpenRecordset(sql, dao::RecordsetType::Snapshot);
    const QVariant v = rs->Eof() ? QVariant() : rs->Field(0);
    rs->Close();
    return v;
}
