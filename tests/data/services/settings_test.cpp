// The user settings under TORBRM: the start-up load with its defaults, and the saves.
#include "data/user_settings.h"
#include "full_disk.h"
#include "program_test.h"
#include "qstring_print.h"
#include "refused_settings_write.h"
#include "sys/settings_store.h"
#include "unprivileged.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace BRELMOND;

namespace {

class UserSettings : public ProgramTest
{
protected:
    // Empty mirrors, so that what the load puts in them shows.
    void SetUp() override
    {
        for (QString *mirror : {&DEFAULT_LIST_ID, &DATA_ENTRY_MODE, &SPECIES_ENTRY_MODE, &OBS_LIST_MODE, &CD_DRIVE})
            mirror->clear();
    }

    static QString stored(const char *section, const char *key)
    {
        return sys::GetSetting(QStringLiteral("TORBRM"), QString::fromLatin1(section), QString::fromLatin1(key));
    }
    static void store(const char *section, const char *key, const QString &value)
    {
        sys::SaveSetting(QStringLiteral("TORBRM"), QString::fromLatin1(section), QString::fromLatin1(key), value);
    }
    static QStringList sections()
    {
        QSettings file(sys::settings_file(QStringLiteral("TORBRM")), QSettings::IniFormat);
        return file.childGroups();
    }

    QString introShow_;
};

} // namespace

TEST_F(UserSettings, AnEmptyStoreGivesTheSixDefaultsWrittenBack)
{
    LOAD_SETTINGS(introShow_);
    EXPECT_EQ(DEFAULT_LIST_ID, QStringLiteral("NA"));
    EXPECT_EQ(DATA_ENTRY_MODE, QStringLiteral("L"));
    EXPECT_EQ(SPECIES_ENTRY_MODE, QStringLiteral("C"));
    EXPECT_EQ(OBS_LIST_MODE, QStringLiteral("D"));
    EXPECT_EQ(CD_DRIVE, QStringLiteral("D"));
    EXPECT_EQ(introShow_, QStringLiteral("N"));

    EXPECT_EQ(stored("USER", "LIST"), QStringLiteral("NA"));
    EXPECT_EQ(stored("USER", "DATAENTRY"), QStringLiteral("L"));
    EXPECT_EQ(stored("USER", "SPECID"), QStringLiteral("C"));
    EXPECT_EQ(stored("USER", "OBSLIST"), QStringLiteral("D"));
    EXPECT_EQ(stored("USER", "CDDRIVE"), QStringLiteral("D"));
    EXPECT_EQ(stored("INTRO", "SHOW"), QStringLiteral("N"));
    // the identity keys get no default and their section is not created
    EXPECT_EQ(sections(), (QStringList{QStringLiteral("INTRO"), QStringLiteral("USER")}));
}

TEST_F(UserSettings, AnEmptyValueIsRewrittenWithItsDefault)
{
    store("USER", "LIST", QString());
    store("USER", "CDDRIVE", QString());
    store("INTRO", "SHOW", QString());
    store("USER", "DATAENTRY", QStringLiteral("C"));
    LOAD_SETTINGS(introShow_);
    EXPECT_EQ(DEFAULT_LIST_ID, QStringLiteral("NA"));
    EXPECT_EQ(stored("USER", "LIST"), QStringLiteral("NA"));
    EXPECT_EQ(CD_DRIVE, QStringLiteral("D"));
    EXPECT_EQ(stored("USER", "CDDRIVE"), QStringLiteral("D"));
    EXPECT_EQ(introShow_, QStringLiteral("N"));
    EXPECT_EQ(DATA_ENTRY_MODE, QStringLiteral("C"));
}

TEST_F(UserSettings, OddValuesAreKeptForTheReadersToJudge)
{
    const QList<std::pair<const char *, QString>> odd{
        {"LIST", QStringLiteral("ZZZ")},   {"DATAENTRY", QStringLiteral("x")},
        {"SPECID", QStringLiteral("s")},   {"OBSLIST", QStringLiteral(" W ")},
        {"CDDRIVE", QStringLiteral("e:")}};
    for (const auto &[key, value] : odd)
        store("USER", key, value);
    store("INTRO", "SHOW", QStringLiteral("maybe"));

    LOAD_SETTINGS(introShow_);
    EXPECT_EQ(DEFAULT_LIST_ID, QStringLiteral("ZZZ"));
    EXPECT_EQ(DATA_ENTRY_MODE, QStringLiteral("x"));
    EXPECT_EQ(SPECIES_ENTRY_MODE, QStringLiteral("s"));
    EXPECT_EQ(OBS_LIST_MODE, QStringLiteral(" W "));
    EXPECT_EQ(CD_DRIVE, QStringLiteral("e:"));
    EXPECT_EQ(introShow_, QStringLiteral("maybe"));
    for (const auto &[key, value] : odd)
        EXPECT_EQ(stored("USER", key), value) << key;
    EXPECT_EQ(stored("INTRO", "SHOW"), QStringLiteral("maybe"));
}

TEST_F(UserSettings, SaveCdDriveKeepsTheFirstCharacterInUpperCase)
{
    const QList<std::pair<QString, QString>> cases{{QStringLiteral("e"), QStringLiteral("E")},
                                                   {QStringLiteral("f:\\"), QStringLiteral("F")},
                                                   {QStringLiteral("Drive G"), QStringLiteral("D")},
                                                   {QString(), QString()}};
    for (const auto &[typed, kept] : cases) {
        SAVE_CD_DRIVE(typed);
        EXPECT_EQ(CD_DRIVE, kept) << typed.toStdString();
        EXPECT_EQ(stored("USER", "CDDRIVE"), kept) << typed.toStdString();
    }
    // the empty text saved last is replaced at the next start
    LOAD_SETTINGS(introShow_);
    EXPECT_EQ(CD_DRIVE, QStringLiteral("D"));
}

TEST_F(UserSettings, SaveEntryModeAndDefaultList)
{
    SAVE_ENTRY_MODE(true);
    EXPECT_EQ(DATA_ENTRY_MODE, QStringLiteral("C"));
    EXPECT_EQ(stored("USER", "DATAENTRY"), QStringLiteral("C"));
    SAVE_ENTRY_MODE(false);
    EXPECT_EQ(DATA_ENTRY_MODE, QStringLiteral("L"));
    EXPECT_EQ(stored("USER", "DATAENTRY"), QStringLiteral("L"));

    SAVE_DEFAULT_LIST(QStringLiteral("AF1"));
    EXPECT_EQ(DEFAULT_LIST_ID, QStringLiteral("AF1"));
    EXPECT_EQ(stored("USER", "LIST"), QStringLiteral("AF1"));
    SAVE_DEFAULT_LIST(QString());
    EXPECT_EQ(DEFAULT_LIST_ID, QStringLiteral("NA"));
    EXPECT_EQ(stored("USER", "LIST"), QStringLiteral("NA"));
}

TEST_F(UserSettings, IdentityIsSavedAsItStandsAndReadBackFromTheStore)
{
    const DocIdentity id{QStringLiteral(" Ann Lee "), QStringLiteral("1 Elm St,\r\nOak Park, IL"),
                         QStringLiteral("NONE"), QString()};
    SAVE_DOC_IDENTITY(id);
    const DocIdentity back = read_doc_identity();
    EXPECT_EQ(back.name, id.name);
    EXPECT_EQ(back.address, id.address);
    EXPECT_EQ(back.phone, id.phone);
    EXPECT_EQ(back.email, id.email);
    EXPECT_TRUE(sections().contains(QStringLiteral("DOCUMENT")));
}

namespace {

// The temporary folder named by TMPDIR while the guard lives.
class TempFolder
{
public:
    explicit TempFolder(const QString &folder)
        : previous_(qgetenv("TMPDIR")), had_(qEnvironmentVariableIsSet("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(folder));
    }
    ~TempFolder()
    {
        if (had_)
            qputenv("TMPDIR", previous_);
        else
            qunsetenv("TMPDIR");
    }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

private:
    QByteArray previous_;
    bool had_;
};

} // namespace

// A start on a settings file that lacks one of the user's choices (the observation window's list
// mode) saves its default back. The save needs nothing of the temporary folder, whatever it is:
// a small file system a few pages from full, or a folder that is not there. On a settings
// folder a few pages from full it is saved whole or not at all. The identity and every section
// stay either way.
TEST_F(UserSettings, AStartSavesTheDefaultWholeOrNotAtAllWhateverTheFolders)
{
    const QByteArray kept = "[DOCUMENT]\nADDRESS=12 Heron Lane\nEMAIL=NONE\nNAME=Ann Lee\nPHONE=NONE\n\n"
                            "[ELSEWHERE]\nSAVED=1\n\n[INTRO]\nSHOW=Y\n\n"
                            "[USER]\nCDDRIVE=E\nDATAENTRY=C\nLIST=WA\nSPECID=L\n";
    QStringList saved = RefusedSettingsWrite::values_in(kept);
    saved << QStringLiteral("USER/OBSLIST=D");
    saved.sort();
    const QTemporaryDir scratch;
    // Starts on the file in folder with TMPDIR naming temp: what the file holds then.
    const auto start = [&](const QString &folder, const QString &temp) {
        const QString file = folder + QStringLiteral("/TORBRM.ini");
        sys::set_settings_folder(folder);
        const TempFolder during(temp);
        LOAD_SETTINGS(introShow_);
        EXPECT_EQ(OBS_LIST_MODE, QStringLiteral("D"));
        EXPECT_EQ(CD_DRIVE, QStringLiteral("E"));
        EXPECT_EQ(introShow_, QStringLiteral("Y"));
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const auto write_kept = [&](const QString &folder) {
        QFile f(folder + QStringLiteral("/TORBRM.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(kept), kept.size());
    };

    constexpr long kPage = 4096;
    constexpr long kPages = 32;
    const QString small = scratch.filePath(QStringLiteral("small"));
    for (const bool settingsThere : {false, true}) {
        for (int free = 0; free <= 8; ++free) {
            SCOPED_TRACE(testing::Message() << (settingsThere ? "settings folder" : "temporary folder")
                                            << " with " << free << " pages free");
            const QString folder = settingsThere ? small : settings_.path();
            QByteArray after;
            {
                // The settings file there takes a page of its own.
                const FullDisk disk(small, kPages * kPage, (kPages - free - (settingsThere ? 1 : 0)) * kPage);
                if (!disk.ok())
                    GTEST_SKIP() << disk.why().toStdString();
                write_kept(folder);
                ASSERT_EQ(disk.free_pages(), free);
                after = start(folder, small);
            }
            sys::set_settings_folder(settings_.path());
            if (after.contains("OBSLIST")) {
                EXPECT_EQ(RefusedSettingsWrite::values_in(after), saved);
            } else {
                EXPECT_EQ(after, kept);
                EXPECT_TRUE(settingsThere) << "the save depended on the temporary folder";
                EXPECT_LT(free, 8) << "refused with room enough";
            }
        }
    }

    // A temporary folder that is not there, as a user meets it: Qt's temporary files then go to
    // the root folder, which the superuser, whom the tests may run as, could write.
    SCOPED_TRACE("no temporary folder");
    const Unprivileged user;
    if (!user.ok())
        GTEST_SKIP() << user.why();
    write_kept(settings_.path());
    user.hand_over(settings_.path());
    user.run([&] {
        const QByteArray after = start(settings_.path(), scratch.filePath(QStringLiteral("gone")));
        EXPECT_EQ(RefusedSettingsWrite::values_in(after), saved);
    });
}
