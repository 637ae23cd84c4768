// Forward-only recordsets: a query's rows read once, first to last, straight from the query.

#include "db_fixture.h"

#include "raw_database.h"

using namespace dao;
using namespace dbtest;

namespace {

// Every field of every row, with the kind each value reads as.
QStringList all_rows(Recordset &rs)
{
    QStringList out;
    // There is no MoveFirst here, so the walk starts wherever the recordset stands; a freshly
    // opened one is on its first row. Afterwards it is left at Eof.
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList cells;
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const QVariant v = rs.Field(i);
            // Each cell carries the QVariant type name, so a forward-only value that read as a
            // different kind than the snapshot's would not compare equal.
            cells << rs.FieldName(i) + QLatin1Char('=')
                         + (v.isValid() ? QString::fromLatin1(v.typeName()) + QLatin1Char(':') + v.toString()
                                        : QStringLiteral("<null>"));
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

struct ForwardCase
{
    const char *sql;
    QVariantList params;
    int rows;
};

class ForwardOnlyRows : public DbTest, public ::testing::WithParamInterface<ForwardCase>
{
};

TEST_P(ForwardOnlyRows, AreTheRowsASnapshotGivesInTheSameOrderAndKinds)
{
    const ForwardCase &c = GetParam();
    auto snapshot = db().OpenRecordset(c.sql, RecordsetType::Snapshot, c.params);
    auto forward = db().OpenRecordset(c.sql, RecordsetType::ForwardOnly, c.params);
    EXPECT_EQ(forward->type(), RecordsetType::ForwardOnly);
    // Before anything is read, the count is nonzero exactly when the query has rows.
    EXPECT_EQ(forward->RecordCount() == 0, c.rows == 0);
    const QStringList expected = all_rows(*snapshot);
    EXPECT_EQ(expected.size(), c.rows);
    EXPECT_EQ(all_rows(*forward), expected);
    // Once every row has been read, the count equals the full row count.
    EXPECT_EQ(forward->RecordCount(), c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Queries, ForwardOnlyRows,
    ::testing::Values(
        ForwardCase{"SELECT * FROM SITE ORDER BY SITE_NAME", {}, 4},
        ForwardCase{
            "SELECT SPECIES.SPEC_NAME, CENSUS.DATE, CENSUS.COMPLETE, SIGHTING.NUMBER, SIGHTING.REMARKS "
            "FROM (SIGHTING INNER JOIN SPECIES ON SIGHTING.SPECIES_ID = SPECIES.SPECIES_ID) "
            "INNER JOIN CENSUS ON SIGHTING.CENSUS_ID = CENSUS.CENSUS_ID "
            "ORDER BY SPECIES.CLO, CENSUS.DATE",
            {},
            6},
        ForwardCase{"SELECT COUNT(*) AS TALLY, SITE_ID FROM CENSUS GROUP BY SITE_ID "
                    "ORDER BY TALLY DESC, SITE_ID",
                    {},
                    3},
        ForwardCase{"SELECT DISTINCT SPECIES_ID FROM SIGHTING ORDER BY SPECIES_ID", {}, 5},
        ForwardCase{"SELECT * FROM CENSUS WHERE SITE_ID = ? AND DATE >= ? ORDER BY DATE",
                    {QStringLiteral("MARSH"), QDate(1999, 1, 1)},
                    2},
        ForwardCase{"SELECT * FROM SITE WHERE SITE_ID = 'NONE'", {}, 0}));

TEST_F(DbTest, ForwardOnlyCountsTheRowsReadAndRefusesWhatItCannotDo)
{
    auto empty = query("SELECT * FROM SITE WHERE SITE_ID = 'NONE'", RecordsetType::ForwardOnly);
    EXPECT_EQ(empty->RecordCount(), 0);
    EXPECT_TRUE(empty->BOF());
    EXPECT_TRUE(empty->Eof());
    EXPECT_EQ(error_of([&] { empty->Field("SITE_ID"); }), ErrNoCurrentRecord);
    EXPECT_EQ(error_of([&] { empty->MoveNext(); }), ErrNoCurrentRecord);
    EXPECT_EQ(error_of([&] { empty->MoveFirst(); }), ErrNoCurrentRecord);

    auto rs = query("SELECT SPECIES.* FROM SPECIES ORDER BY CLO", RecordsetType::ForwardOnly);
    // RecordCount counts the rows read so far: 1 on open, 2 after one MoveNext.
    EXPECT_EQ(rs->RecordCount(), 1);
    EXPECT_FALSE(rs->BOF());
    EXPECT_EQ(rs->Field("SPECIES.SPEC_NAME").toString(), "wood duck");
    rs->MoveFirst(); // already there: nothing is read again
    rs->MoveNext();
    EXPECT_EQ(rs->Field("SPEC_NAME").toString(), "Gadwall");
    EXPECT_EQ(rs->RecordCount(), 2);

    // Going backwards or jumping around is ErrNotSupported, and any write is ErrReadOnly.
    for (const auto &refused : std::vector<std::function<void()>>{
             [&] { rs->MovePrevious(); }, [&] { rs->MoveLast(); }, [&] { rs->Move(-1); },
             [&] { rs->GetBookmark(); }, [&] { rs->FindFirst("CLO > 2"); }, [&] { rs->AbsolutePosition(); }})
        EXPECT_EQ(error_of(refused), ErrNotSupported);
    for (const auto &refused : std::vector<std::function<void()>>{
             [&] { rs->Edit(); }, [&] { rs->AddNew(); }, [&] { rs->Delete(); }})
        EXPECT_EQ(error_of(refused), ErrReadOnly);
    EXPECT_EQ(rs->Field("SPEC_NAME").toString(), "Gadwall"); // the refusals moved nothing

    // Back to the first row: the query runs again.
    rs->MoveFirst();
    // Rerunning the query starts the count again from 1.
    EXPECT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Field("SPEC_NAME").toString(), "wood duck");
    // Move(4) from wood duck reaches the fifth by CLO, American Robin, and passing it brings the
    // count to 5.
    rs->Move(4);
    EXPECT_EQ(rs->Field("SPEC_NAME").toString(), "American Robin");
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    EXPECT_EQ(rs->RecordCount(), 5);
    EXPECT_EQ(error_of([&] { rs->MoveNext(); }), ErrNoCurrentRecord);
    EXPECT_EQ(error_of([&] { rs->Field(0); }), ErrNoCurrentRecord);
    rs->Requery();
    // column's MoveFirst after Requery reads all five rows again.
    EXPECT_EQ(column(*rs, "SPEC_NAME").size(), 5);
}

// A write or a rollback through the same connection lets go of the running query; the walk
// goes on from where it stood, the current row still readable, no row read twice or lost.
TEST_F(DbTest, ForwardOnlyWalkGoesOnAfterAWriteOrARollbackOnItsConnection)
{
    // The same walk runs twice: once around a plain insert and once around an insert that is
    // rolled back.
    for (const bool rollback : {false, true}) {
        SCOPED_TRACE(rollback ? "rollback" : "write");
        auto rs = query("SELECT SPECIES_ID, SPEC_NAME FROM SPECIES ORDER BY CLO", RecordsetType::ForwardOnly);
        QStringList seen;
        seen << rs->Field("SPEC_NAME").toString();
        rs->MoveNext();
        seen << rs->Field("SPEC_NAME").toString();

        auto sites = table("SITE");
        if (rollback)
            ws().BeginTrans();
        sites->AddNew();
        sites->SetField("SITE_ID", rollback ? "TEMP" : "NEW");
        sites->Update();
        if (rollback)
            ws().Rollback();

        // The row current before the write is still readable, so no row is lost or read twice.
        EXPECT_EQ(rs->Field("SPEC_NAME").toString(), "Gadwall");
        EXPECT_EQ(rs->Field(0).toInt(), 11);
        for (rs->MoveNext(); !rs->Eof(); rs->MoveNext())
            seen << rs->Field("SPEC_NAME").toString();
        EXPECT_EQ(seen, QStringList({"wood duck", "Gadwall", "Mallard", "Great Blue Heron", "American Robin"}));
        EXPECT_EQ(rs->RecordCount(), 5);
    }
    // SITE had 4 rows; NEW stays and TEMP was rolled back.
    EXPECT_EQ(count_rows("SITE"), 5);
}

// While rows are left the query holds the file's read lock, as any running query does; the
// lock goes as soon as the walk passes the last row, or the recordset closes.
TEST_F(DbTest, ForwardOnlyLetsGoOfTheFileAtItsEndOrWhenClosed)
{
    // other is a separate connection to the same file. other_writes reports whether it managed to
    // insert.
    RawDatabase other(path());
    const auto other_writes = [&] {
        return other.try_exec(QStringLiteral("INSERT INTO MINOR_AREA (MIN_AREA_NAME) VALUES ('X')"));
    };

    auto walked = query("SELECT * FROM SITE ORDER BY SITE_ID", RecordsetType::ForwardOnly);
    // With rows still unread, the walk holds the file and the other connection's write fails.
    EXPECT_FALSE(other_writes());
    while (!walked->Eof())
        walked->MoveNext();
    // Passing the last row lets go of the file, so the write now succeeds.
    EXPECT_TRUE(other_writes());

    auto closed = query("SELECT * FROM SITE ORDER BY SITE_ID", RecordsetType::ForwardOnly);
    EXPECT_FALSE(other_writes());
    closed->Close();
    // Closing a recordset that has not finished its walk also lets go of the file.
    EXPECT_TRUE(other_writes());
}

} // namespace
