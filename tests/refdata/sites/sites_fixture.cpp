/*
 * Gives each sites test a database path, the editor-side table recordsets and a FakeEditor loaded
 * under the reference-data window name, and TearDown unloads the link window, the place window and
 * that editor before closing the databases. SetUp must set DB_PATH first, because
 * open_editor_recordsets and the windows open whatever file it names. The add_ helpers write rows
 * straight through table recordsets, bypassing any window, so a test can arrange data before
 * opening one. site_filter reads back the LINK rows a site's reports would use.
 */
#include "sites_fixture.h"

#include "data/window_names.h"
#include "raw_database.h"
#include "refdata/frmlinkdata.h"
#include "refdata/frmplacedata.h"

#include <QCoreApplication>
#include <QEvent>

using namespace BRELMOND;

// Counted so tests can tell that a site window returned to the editor by showing it again.
void FakeEditor::showEvent(QShowEvent *event)
{
    ++shows;
    ui::Form::showEvent(event);
}

void SitesTest::SetUp()
{
    // DB_PATH is set before anything is opened, since both the counts and the editor recordsets
    // open the file it names.
    DB_PATH = folder_.file(database_name());
    open_database(DB_PATH); // for the counts of ProgramTest
    // Opens the editor-side recordsets, then loads the FakeEditor the site windows look up by
    // name.
    register_editor();
}

void SitesTest::register_editor()
{
    open_editor_recordsets();
    // Loaded, not shown: the site windows find it by name.
    ASSERT_TRUE((new FakeEditor)->Load());
}

void SitesTest::open_editor_recordsets()
{
    // Reopens DB_PATH through the workspace, so SetUp must have set it first.
    SIGHTING_DB = DB_WORKSPACE->OpenDatabase(DB_PATH);
    // Opens each table as a table-type recordset with the given index set, for seeks on that
    // index.
    const auto table = [](const char *name, const char *index) {
        RecordsetPtr rs = SIGHTING_DB->OpenRecordset(QString::fromLatin1(name), dao::RecordsetType::Table);
        rs->SetIndex(QString::fromLatin1(index));
        return rs;
    };
    LINK_RS = table("LINK", "LINKX");
    SITE_LOCATION_RS = table("SITE_LOCATION", "SITE_LX");
    SITE_RS = table("SITE", "SITEX");
    MAJOR_AREA_RS = table("MAJOR_AREA", "MAJX");
    MINOR_AREA_RS = table("MINOR_AREA", "MINX");
    SPECIES_RS = table("SPECIES", "SPECIESX");
}

// Windows are unloaded before the databases close, and the editor is found by name since no
// pointer to it is kept.
void SitesTest::TearDown()
{
    if (auto *w = refdata::FRMLINKDATA::instance())
        w->Unload();
    if (auto *w = refdata::FRMPLACEDATA::instance())
        w->Unload();
    if (ui::Form *f = ui::find_form(windows::kRefData))
        f->Unload();
    close_all_databases();
    // Deletes posted with deleteLater are run now, so unloaded windows do not linger into the next
    // test.
    flush_deletes();
}

void SitesTest::flush_deletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

FakeEditor *SitesTest::editor() const
{
    // Null when no form has the reference-data name or when that form is not a FakeEditor.
    return qobject_cast<FakeEditor *>(ui::find_form(windows::kRefData));
}

void SitesTest::exec_raw(const QString &sql)
{
    ::exec_raw(DB_PATH, sql);
}

void SitesTest::add_site(const QString &id, const QString &name)
{
    auto rs = SIGHTING_DB->OpenRecordset(QStringLiteral("SITE"), dao::RecordsetType::Table);
    rs->AddNew();
    rs->SetField(QStringLiteral("SITE_ID"), id);
    rs->SetField(QStringLiteral("SITE_NAME"), name);
    rs->Update();
    rs->Close();
}

void SitesTest::add_location(const QString &site, int minorArea)
{
    auto rs = SIGHTING_DB->OpenRecordset(QStringLiteral("SITE_LOCATION"), dao::RecordsetType::Table);
    rs->AddNew();
    rs->SetField(QStringLiteral("SITE_ID"), site);
    rs->SetField(QStringLiteral("MINOR_AREA_ID"), minorArea);
    rs->Update();
    rs->Close();
}

void SitesTest::add_link(const QString &site1, const QString &site2)
{
    auto rs = SIGHTING_DB->OpenRecordset(QStringLiteral("LINK"), dao::RecordsetType::Table);
    rs->AddNew();
    rs->SetField(QStringLiteral("SITE1"), site1);
    rs->SetField(QStringLiteral("SITE2"), site2);
    rs->Update();
    rs->Close();
}

// MAJ_AREA_ID is not set, so the table supplies the id that is read back below.
int SitesTest::add_major_area(const QString &name)
{
    auto rs = SIGHTING_DB->OpenRecordset(QStringLiteral("MAJOR_AREA"), dao::RecordsetType::Table);
    rs->AddNew();
    rs->SetField(QStringLiteral("MAJ_AREA_NAME"), name);
    rs->SetField(QStringLiteral("COUNTRY_ID"), QStringLiteral("USA"));
    rs->SetField(QStringLiteral("MAJ_TYPE"), QStringLiteral("ST"));
    rs->Update();
    // Moves to the row just added, found by LastModified, so the id read back is the new one.
    rs->Move(0, rs->LastModified());
    const int id = rs->Field(QStringLiteral("MAJ_AREA_ID")).toInt();
    rs->Close();
    return id;
}

int SitesTest::add_census(const QString &site)
{
    auto rs = SIGHTING_DB->OpenRecordset(QStringLiteral("CENSUS"), dao::RecordsetType::Table);
    rs->AddNew();
    rs->SetField(QStringLiteral("SITE_ID"), site);
    // A fixed date keeps the census row the same on every run.
    rs->SetField(QStringLiteral("DATE"), QDate(2025, 5, 17));
    rs->Update();
    rs->Move(0, rs->LastModified());
    const int id = rs->Field(QStringLiteral("CENSUS_ID")).toInt();
    rs->Close();
    return id;
}

// Reads every SITE2 linked from the site and returns them when there are at least two; otherwise
// the site alone.
QSet<QString> SitesTest::site_filter(const QString &site)
{
    auto rs = SIGHTING_DB->OpenRecordset(QStringLiteral("SELECT SITE2 FROM LINK WHERE SITE1 = '")
                                             + site + QStringLiteral("'"),
                                         dao::RecordsetType::Snapshot);
    QSet<QString> members;
    for (; !rs->Eof(); rs->MoveNext())
        members << rs->Field(QStringLiteral("SITE2")).toString();
    rs->Close();
    // HALF with only its self-link gives {HALF}, one member, so the fallback also yields {HALF}; a
    // site with no links yields itself too.
    return members.size() >= 2 ? members : QSet<QString>{site};
}
