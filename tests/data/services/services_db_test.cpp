// The shared procedures against a real sighting database: clean-up after a report run,
// rollback, and the fatal end closing the databases first.
#include "data/services.h"
#include "program_test.h"

#include <gtest/gtest.h>
#include <cstdlib>

using namespace BRELMOND;

namespace {

class ServicesOnADatabase : public ProgramTest
{
protected:
    void SetUp() override
    {
        // SIGHTING_DB is a global, set here from BRELMOND.DTB in the fixture's folder_.
        SIGHTING_DB = DB_WORKSPACE->OpenDatabase(folder_.file(QStringLiteral("BRELMOND.DTB")));
    }

    // Seeks id on the LISTX index of LIST_NAME and closes the recordset before returning, so the
    // helper leaves no recordset open.
    bool list_exists(const QString &id)
    {
        auto rs = SIGHTING_DB->OpenRecordset(QStringLiteral("LIST_NAME"), dao::RecordsetType::Table);
        rs->SetIndex(QStringLiteral("LISTX"));
        rs->Seek(QStringLiteral("="), id);
        const bool found = !rs->NoMatch();
        rs->Close();
        return found;
    }
};

} // namespace

TEST_F(ServicesOnADatabase, ReportCleanupClosesTheReportRecordsetsOnly)
{
    REPORT_RS = SIGHTING_DB->OpenRecordset(QStringLiteral("SELECT * FROM SPECIES ORDER BY CLO"));
    DOC_PRINT_RS = SIGHTING_DB->OpenRecordset(QStringLiteral("SELECT * FROM DOCUMENTATION"));
    SPECIES_RS = SIGHTING_DB->OpenRecordset(QStringLiteral("SPECIES"), dao::RecordsetType::Table);
    // Only REPORT_RS and DOC_PRINT_RS are closed; SPECIES_RS and the database stay open, and
    // neither closed pointer is reset.
    REPORT_CLEANUP();
    ASSERT_NE(REPORT_RS, nullptr); // the variables keep their closed objects
    ASSERT_NE(DOC_PRINT_RS, nullptr);
    EXPECT_FALSE(REPORT_RS->IsOpen());
    EXPECT_FALSE(DOC_PRINT_RS->IsOpen());
    EXPECT_TRUE(SPECIES_RS->IsOpen());
    EXPECT_TRUE(SIGHTING_DB->IsOpen());
    // a second clean-up of what is already closed stays quiet
    EXPECT_NO_THROW(REPORT_CLEANUP());
}

TEST_F(ServicesOnADatabase, RollbackWorkUndoesTheOpenTransaction)
{
    // The insert runs inside the workspace transaction, so ROLLBACK_WORK must remove the ZZ row
    // that list_exists finds beforehand.
    DB_WORKSPACE->BeginTrans();
    auto rs = SIGHTING_DB->OpenRecordset(QStringLiteral("LIST_NAME"), dao::RecordsetType::Table);
    rs->AddNew();
    rs->SetField(QStringLiteral("LIST_ID"), QStringLiteral("ZZ"));
    rs->SetField(QStringLiteral("LIST_NAME"), QStringLiteral("Rolled back"));
    rs->Update();
    rs->Close();
    ASSERT_TRUE(list_exists(QStringLiteral("ZZ")));
    ROLLBACK_WORK();
    EXPECT_FALSE(DB_WORKSPACE->InTransaction());
    EXPECT_FALSE(list_exists(QStringLiteral("ZZ")));
    // A second rollback with no transaction open must not throw.
    EXPECT_NO_THROW(ROLLBACK_WORK());
}

TEST_F(ServicesOnADatabase, TheFatalEndClosesTheDatabasesBeforeEnding)
{
    REPORT_RS = SIGHTING_DB->OpenRecordset(QStringLiteral("SELECT * FROM SPECIES ORDER BY CLO"));
    int openAtEnd = -1;
    // The hook replaces the real end: it records how many databases are still open and throws
    // ProgramEnded so the test goes on; the previous hook is put back afterwards.
    const EndHook previous = set_end_hook([&] {
        openAtEnd = DB_WORKSPACE->OpenDatabaseCount();
        throw ProgramEnded{};
    });
    ScriptedDialogsGuard dlg;
    // The scripted OK answers the fatal box that error 3021 brings up.
    dlg->answer(ui::vbOK);
    EXPECT_THROW(HANDLE_ERROR(dao::DbError(3021, QStringLiteral("No current record."))), ProgramEnded);
    set_end_hook(previous);
    // By the time the hook runs the databases are closed, and SIGHTING_DB and REPORT_RS are null
    // afterwards.
    EXPECT_EQ(openAtEnd, 0);
    EXPECT_EQ(SIGHTING_DB, nullptr);
    EXPECT_EQ(REPORT_RS, nullptr);
}

TEST(ProgramExit, HandlesStillOpenWhenTheProgramReturnsAreClosedSafely)
{
    // The threadsafe style runs the block in a fresh process; it opens the database and two
    // recordsets and calls std::exit(0), which must still end with code 0, whatever it prints.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TestProgramFolder folder;
    EXPECT_EXIT(
        {
            SIGHTING_DB = DB_WORKSPACE->OpenDatabase(folder.file(QStringLiteral("BRELMOND.DTB")));
            SPECIES_RS = SIGHTING_DB->OpenRecordset(QStringLiteral("SPECIES"), dao::RecordsetType::Table);
            REPORT_RS = SIGHTING_DB->OpenRecordset(QStringLiteral("SELECT * FROM SPECIES ORDER BY CLO"));
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
