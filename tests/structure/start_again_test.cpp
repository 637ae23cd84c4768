// Starting again from the shipped database after a crash, as the README tells the user to: the
// grown database a killed save left with its hot journal is removed, and a build lays out the
// program folder again (tools/lay_out_program.cmake). The database it puts in is the shipped
// one, whole; the old journal is kept apart, as it was, and the build says where.
#include "database_checks.h"
#include "hot_journal.h"
#include "program_folder.h"
#include "qstring_print.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray bytes_of(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(StartAgain, AfterACrashTheShippedDatabaseGoesInWholeAndTheOldJournalIsKeptApart)
{
    const QTemporaryDir dir;
    const QString shipped = dir.filePath(QStringLiteral("shipped"));
    const QString program = dir.filePath(QStringLiteral("program"));
    ASSERT_TRUE(QDir().mkpath(shipped) && QDir().mkpath(program));
    ASSERT_TRUE(QFile::copy(TestProgramFolder::shipped(QStringLiteral("BRELMOND.DTB")),
                            shipped + QStringLiteral("/BRELMOND.DTB")));
    // The user's records, grown over the years: the tutorial's visits stand in for them.
    const QString db = program + QStringLiteral("/BRELMOND.DTB");
    ASSERT_TRUE(QFile::copy(TestProgramFolder::shipped(QStringLiteral("TUTORIAL.DTB")), db));
    const QString left = leave_hot_journal(db);
    ASSERT_TRUE(left.isEmpty()) << left.toStdString();
    const QByteArray journal = bytes_of(db + QStringLiteral("-journal"));
    ASSERT_TRUE(QFile::remove(db));

    QProcess layOut;
    layOut.setProcessChannelMode(QProcess::MergedChannels);
    layOut.start(QStringLiteral(BRELMONDE_CMAKE),
                 {QStringLiteral("-DSHIPPED=") + shipped, QStringLiteral("-DPROGRAM=") + program,
                  QStringLiteral("-DDATABASES=BRELMOND.DTB"), QStringLiteral("-P"),
                  QStringLiteral(BRELMONDE_SOURCE_DIR "/tools/lay_out_program.cmake")});
    ASSERT_TRUE(layOut.waitForFinished(20000));
    const QString said = QString::fromLocal8Bit(layOut.readAll());
    ASSERT_EQ(layOut.exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(
        said.contains(QStringLiteral("-- The program folder had no BRELMOND.DTB: BRELMOND.DTB-journal, left "
                                     "by the database that was there, is set aside as "
                                     "BRELMOND.DTB-journal.set-aside\n")))
        << said.toStdString();

    EXPECT_EQ(integrity(db), QStringLiteral("ok"));
    EXPECT_EQ(every_row(db), every_row(shipped + QStringLiteral("/BRELMOND.DTB")));
    EXPECT_EQ(bytes_of(db + QStringLiteral("-journal.set-aside")), journal);
}
