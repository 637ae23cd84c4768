/*
 * Sets up and tears down the shell test fixture and its fake windows. Each FakeWindow enters a
 * static alive list when built and leaves it when destroyed. The fixture's destructor can
 * therefore delete whatever windows a test opened, before it deletes the menu and the main menu's
 * instance. fake() gives a form name a fresh log owned by the fixture's map, and registers a
 * factory that hands that log to every window it builds. The photo window's wait is cut to 20 ms
 * for the test and put back last.
 */
#include "app_fixture.h"

#include "app/frmtorphoto.h"
#include "data/brelmond.h"
#include "db/dao.h"
#include "sys/settings_store.h"

// ---- FakeWindow -----------------------------------------------------------------------------

FakeWindow::FakeWindow(FakeWindowLog *log)
    : log_(log)
{
    alive().push_back(this);
}

FakeWindow::~FakeWindow()
{
    std::erase(alive(), this);
}

std::vector<FakeWindow *> &FakeWindow::alive()
{
    static std::vector<FakeWindow *> windows;
    return windows;
}

bool FakeWindow::Form_Load()
{
    ++log_->loads;
    // Taken at load, so a test sees which database path the menu had selected when it opened the
    // window.
    log_->dbPathAtLoad = BRELMOND::DB_PATH;
    if (log_->refuse) {
        ui::MsgBox(QStringLiteral("Cannot work without data."), ui::vbCritical,
                   QStringLiteral("MISSING KEY VALUE"));
        Unload();
    }
    return true;
}

// ---- AppTest --------------------------------------------------------------------------------

AppTest::AppTest()
{
    savedWait_ = app::FRMTORPHOTO::wait_ms;
    app::FRMTORPHOTO::wait_ms = 20;
    for (const char *name : {"FRMCENSUSDATA", "FRMREFDATA", "FRMREPORTSMENU", "FRMREFBOOK"})
        fake(QString::fromLatin1(name));
}

AppTest::~AppTest()
{
    while (!FakeWindow::alive().empty())
        delete FakeWindow::alive().back();
    menu_.reset();
    delete app::FRMMAINMENU::instance();
    app::FRMTORPHOTO::wait_ms = savedWait_;
}

FakeWindowLog &AppTest::fake(const QString &name)
{
    auto &log = logs_[name];
    log = std::make_unique<FakeWindowLog>();
    FakeWindowLog *raw = log.get();
    ui::register_form(name, [raw] { return new FakeWindow(raw); });
    return *raw;
}

app::FRMMAINMENU &AppTest::load_menu()
{
    menu_ = std::make_unique<app::FRMMAINMENU>();
    EXPECT_TRUE(menu_->Load());
    return *menu_;
}

QString AppTest::stored(const QString &section, const QString &key)
{
    return sys::GetSetting(QStringLiteral("TORBRM"), section, key, QStringLiteral("<missing>"));
}

void AppTest::store(const QString &section, const QString &key, const QString &value)
{
    sys::SaveSetting(QStringLiteral("TORBRM"), section, key, value);
}

std::unique_ptr<dao::Database> AppTest::open_db(const QString &file)
{
    return dao::Workspace::Default().OpenDatabase(folder_.file(file));
}

QVariant AppTest::query_value(const QString &file, const QString &sql)
{
    auto db = open_db(file);
    auto rs = db->OpenRecordset(sql, dao::RecordsetType::Snapshot);
    // An empty result gives a null QVariant.
    const QVariant v = rs->Eof() ? QVariant() : rs->Field(0);
    rs->Close();
    db->Close();
    return v;
}
