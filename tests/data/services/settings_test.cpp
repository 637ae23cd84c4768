// The user settings under TORBRM: the start-up load with its defaults, and the saves.
#include "data/user_settings.h"
#include "program_test.h"
#include "qstring_print.h"
#include "sys/settings_store.h"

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
