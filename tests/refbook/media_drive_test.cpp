// The sample media drive the build makes and the sample book's index rows stay in step:
// every named file is there (but the one left out on purpose), every picture and map loads
// (but the one that is no picture), and no file lies on the drive that no row names.

#include "program_folder.h"
#include "raw_database.h"

#include <QDir>
#include <QImage>
#include <QSet>
#include <gtest/gtest.h>

namespace {

struct IndexFile
{
    QString folder;
    QString name;
};

std::vector<IndexFile> index_files()
{
    std::vector<IndexFile> files;
    RawDatabase book(TestProgramFolder::shipped(QStringLiteral("BMREF.MDB")), RawDatabase::ReadOnly);
    const auto rows = book.rows(QStringLiteral("SELECT 'IMAGES', FILENAME FROM IMAGE_INDEX UNION ALL "
                                               "SELECT 'MAPS', FILENAME FROM MAP_INDEX UNION ALL "
                                               "SELECT 'SONGS', FILENAME FROM SONG_INDEX"));
    for (const QStringList &row : rows)
        files.push_back({row[0], row[1]});
    return files;
}

QString drive_file(const IndexFile &f)
{
    return TestProgramFolder::shipped(QStringLiteral("drives/D/") + f.folder + QLatin1Char('/') + f.name);
}

} // namespace

TEST(SampleMediaDrive, EveryIndexRowNamesAFileOnTheDriveButTheOneLeftOut)
{
    const auto files = index_files();
    ASSERT_GT(files.size(), 40u);
    QStringList missing;
    QStringList unreadable;
    for (const IndexFile &f : files) {
        if (!QFileInfo::exists(drive_file(f))) {
            missing << f.name;
            continue;
        }
        if (f.folder != QLatin1String("SONGS") && QImage(drive_file(f)).isNull())
            unreadable << f.name;
    }
    EXPECT_EQ(missing, QStringList{QStringLiteral("OSPR_2.PNG")});
    EXPECT_EQ(unreadable, QStringList{QStringLiteral("HERG_2.PNG")});
}

TEST(SampleMediaDrive, HoldsNoFileThatNoRowNames)
{
    QSet<QString> named;
    for (const IndexFile &f : index_files())
        named.insert(f.folder + QLatin1Char('/') + f.name);
    for (const char *folder : {"IMAGES", "MAPS", "SONGS"}) {
        const QDir dir(TestProgramFolder::shipped(QStringLiteral("drives/D/") + QLatin1String(folder)));
        ASSERT_TRUE(dir.exists()) << folder;
        for (const QString &name : dir.entryList(QDir::Files))
            EXPECT_TRUE(named.contains(QLatin1String(folder) + QLatin1Char('/') + name)) << name.toStdString();
    }
}

TEST(SampleMediaDrive, SongsComeInEveryKindTheBookPlaysAndOneItDoesNot)
{
    QSet<QString> kinds;
    for (const IndexFile &f : index_files()) {
        if (f.folder == QLatin1String("SONGS"))
            kinds.insert(f.name.right(3).toUpper());
    }
    EXPECT_EQ(kinds, (QSet<QString>{QStringLiteral("WAV"), QStringLiteral("MID"), QStringLiteral("AVI"),
                                    QStringLiteral("SND")}));
}
