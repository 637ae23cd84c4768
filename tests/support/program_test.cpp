/*
 * Puts the program back to a new user's first start for each test and gives the test its own
 * engine connection with small row helpers. The constructor resets the module variables and only
 * then installs the temporary program folder, the settings folder and the throwing end hook. The
 * destructor undoes these after the deriving fixture has unloaded its windows. Every row helper
 * goes through db_, so open_database must come before any of them.
 */
#include "program_test.h"

#include "data/brelmond.h"
#include "data/services.h"
#include "raw_database.h"
#include "sys/files.h"
#include "sys/program_folder.h"
#include "sys/settings_store.h"
#include "ui/screen.h"

#include <QCoreApplication>
#include <QEvent>

void reset_program_state()
{
    using namespace BRELMOND;
    close_all_databases(); // every engine object, recordsets first
    // The workspace is pointed back at the default only after the close, so the close reaches the
    // objects the previous test left.
    DB_WORKSPACE = &dao::Workspace::Default();
    NL = QStringLiteral("\r\n");

    DB_PATH.clear();
    HELP_PATH.clear();
    WINHELP_FILE.clear();
    WINHELP_RESULT = 0;
    REF_DB_PATH.clear();

    DEFAULT_LIST_ID = QStringLiteral("NA");
    DATA_ENTRY_MODE = QStringLiteral("L");
    SPECIES_ENTRY_MODE = QStringLiteral("C");
    OBS_LIST_MODE = QStringLiteral("D");
    CD_DRIVE = QStringLiteral("D");

    CURRENT_CENSUS_ID = 0;
    CURRENT_CENSUS_DATE = QDate();
    CURRENT_SITE_ID.clear();
    CURRENT_SITE_NAME.clear();
    SINGLE_MINOR_AREA = false;

    RECORD_CHANGED = SAVE_OK = ADD_PENDING = LOADING = false;
    PROMPT_FOR_NUMBER = AREA_COMBO_FILLING = false;
    REPEAT_REMARKS = false;
    REPEAT_REMARKS_TEXT.clear();
    NEW_SITE_MODE = false;
    LINK_MODE.clear();
    // fill keeps KEY_STATE's size and sets only its entries to zero.
    KEY_STATE.fill(0);

    LIFE_LIST_TOTAL = 0;
    LIFE_LIST_SHOWN = false;

    OUTPUT_DEST.clear();
    OUTPUT_PATH.clear();
    OUTPUT_FILE = 0;
    NO_RECORDS_FOUND = OUTPUT_ABORTED = false;
    WRAP_TEXT.clear();
    LONG_FIELD_TEXT.clear();
    SQL_TEXT.clear();
    SQL_TEXT2.clear();

    EDITOR_CAPTION.clear();
    EDITOR_TEXT.clear();
    EDITOR_MAX_LEN = 0;
    IMAGE_LIST = {};
    IMAGE_COUNT = 0;
    QUIZ_MODE = false;
    QUIZ_ANSWER.clear();

    MESSAGE_TEXT.clear();
    INPUT_TEXT.clear();
    SEPARATOR_POS = 0;
}

ProgramTest::ProgramTest(TestProgramFolder::Contents contents) : folder_(contents)
{
    reset_program_state();
    // With the short wait, a commit held off by a RawDatabase reader fails after kTestLockWait ms
    // instead of the program's wait.
    dao::SetLockWait(kTestLockWait);
    sys::set_program_folder(folder_.path());
    sys::set_settings_folder(settings_.path());
    // From here any end of the program unwinds the test with ProgramEnded; the destructor clears
    // the hook again.
    BRELMOND::set_end_hook([] { throw ProgramEnded{}; });
}

ProgramTest::~ProgramTest()
{
    if (db_) {
        // A close error is swallowed because an exception leaving a destructor would end the whole
        // run.
        try {
            db_->Close();
        } catch (const dao::DbError &) {
        }
    }
    // Windows the fixture unloaded are deleted later; that happens before the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The rollback comes first so a transaction left open ends before the databases holding it are
    // closed.
    BRELMOND::ROLLBACK_WORK();
    BRELMOND::close_all_databases();
    sys::CloseAll();
    BRELMOND::set_end_hook({});
    ui::arrow();
    // The folders are put back last, after everything that used them is closed.
    sys::set_settings_folder({});
    sys::set_program_folder({});
}

void ProgramTest::open_database(const QString &path)
{
    // A second call replaces db_, and the destructor closes only the last connection.
    db_ = dao::Workspace::Default().OpenDatabase(path);
}

void ProgramTest::add_row(const QString &table, const Row &row)
{
    // Each Row entry sets one field by name, and a field not in the map is left as the engine
    // makes it for a new row.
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
    // where is pasted into the SQL as text, for example "SITE_ID = 'X'". Every matching row gets
    // the same value.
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
    // With the default where, count("SPECIES") runs SELECT COUNT(*) FROM SPECIES WHERE 1 = 1 and
    // so counts the whole table.
    return value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where)).toInt();
}

QVariant ProgramTest::value(const QString &sql)
{
    auto rs = db_->OpenRecordset(sql, dao::RecordsetType::Snapshot);
    // An empty result gives a null QVariant, which toInt turns into 0.
    const QVariant v = rs->Eof() ? QVariant() : rs->Field(0);
    rs->Close();
    return v;
}
