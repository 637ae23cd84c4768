// The settings store: by application, section and key; a missing key reads as "". Saves
// made as one write reach the disk together; every save reaches it, or the caller learns why
// it did not.
#include "case_name.h"
#include "error_of.h"
#include "qstring_print.h"
#include "refused_settings_write.h"
#include "sys/settings_store.h"
#include "unwritable_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SettingsStore : public ::testing::Test
{
protected:
    void SetUp() override { sys::set_settings_folder(dir_.path()); }
    void TearDown() override { sys::set_settings_folder(QString()); }
    QTemporaryDir dir_;
};

} // namespace

TEST_F(SettingsStore, MissingKeysReadAsTheEmptyText)
{
    EXPECT_EQ(sys::GetSetting(QStringLiteral("TORBRM"), QStringLiteral("USER"), QStringLiteral("LIST")),
              QString());
    EXPECT_EQ(sys::GetSetting(QStringLiteral("TORBRM"), QStringLiteral("USER"), QStringLiteral("LIST"),
                              QStringLiteral("NA")),
              QStringLiteral("NA"));
}

TEST_F(SettingsStore, KeysAreAddressedByApplicationSectionAndKey)
{
    const QString app = QStringLiteral("TORBRM");
    sys::SaveSetting(app, QStringLiteral("USER"), QStringLiteral("CDDRIVE"), QStringLiteral("E"));
    sys::SaveSetting(app, QStringLiteral("INTRO"), QStringLiteral("SHOW"), QStringLiteral("Y"));
    sys::SaveSetting(QStringLiteral("OTHER"), QStringLiteral("USER"), QStringLiteral("CDDRIVE"),
                     QStringLiteral("F"));
    EXPECT_EQ(sys::GetSetting(app, QStringLiteral("USER"), QStringLiteral("CDDRIVE")), QStringLiteral("E"));
    EXPECT_EQ(sys::GetSetting(app, QStringLiteral("INTRO"), QStringLiteral("SHOW")), QStringLiteral("Y"));
    EXPECT_EQ(sys::GetSetting(app, QStringLiteral("INTRO"), QStringLiteral("CDDRIVE")), QString());
    EXPECT_EQ(sys::GetSetting(QStringLiteral("OTHER"), QStringLiteral("USER"), QStringLiteral("CDDRIVE")),
              QStringLiteral("F"));
    sys::SaveSetting(app, QStringLiteral("USER"), QStringLiteral("CDDRIVE"), QStringLiteral("G"));
    EXPECT_EQ(sys::GetSetting(app, QStringLiteral("USER"), QStringLiteral("CDDRIVE")), QStringLiteral("G"));
    EXPECT_TRUE(sys::settings_file(app).startsWith(dir_.path()));
}

TEST_F(SettingsStore, TextsComeBackExactlyAsSaved)
{
    const QStringList texts{
        QString(), QStringLiteral("  padded  "), QStringLiteral("Smith, John"),
        QStringLiteral("12 Main St\r\nSpringfield, IL"), QStringLiteral("say \"hi\"; #not a comment"),
        QStringLiteral("a=b"), QStringLiteral("C:\\BIRDS\\"), QStringLiteral("Zoë Ångström"),
        QStringLiteral("[USER]"), QStringLiteral("@Invalid()")};
    int i = 0;
    for (const QString &t : texts)
        sys::SaveSetting(QStringLiteral("TORBRM"), QStringLiteral("DOCUMENT"), QStringLiteral("K%1").arg(i++), t);
    i = 0;
    for (const QString &t : texts)
        EXPECT_EQ(sys::GetSetting(QStringLiteral("TORBRM"), QStringLiteral("DOCUMENT"), QStringLiteral("K%1").arg(i++)), t);
}

namespace {

const QString kApp = QStringLiteral("TORBRM");

QString setting(const QString &section, const QString &key)
{
    return sys::GetSetting(kApp, section, key, QStringLiteral("<missing>"));
}

QByteArray file_bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(SettingsStore, AWriteStoresItsValuesTogetherOnlyWhenCommitted)
{
    sys::SaveSetting(kApp, QStringLiteral("USER"), QStringLiteral("LIST"), QStringLiteral("NA"));
    {
        sys::SettingsWrite write(kApp);
        sys::SaveSetting(kApp, QStringLiteral("USER"), QStringLiteral("LIST"), QStringLiteral("WA"));
        sys::SaveSetting(kApp, QStringLiteral("DOCUMENT"), QStringLiteral("NAME"), QStringLiteral("Ann Lee"));
        // Another application's saves go on as before.
        sys::SaveSetting(QStringLiteral("OTHER"), QStringLiteral("USER"), QStringLiteral("LIST"),
                         QStringLiteral("X"));
        EXPECT_EQ(setting(QStringLiteral("USER"), QStringLiteral("LIST")), "NA");
        EXPECT_EQ(sys::GetSetting(QStringLiteral("OTHER"), QStringLiteral("USER"), QStringLiteral("LIST")),
                  "X");
        write.commit();
    }
    EXPECT_EQ(setting(QStringLiteral("USER"), QStringLiteral("LIST")), "WA");
    EXPECT_EQ(setting(QStringLiteral("DOCUMENT"), QStringLiteral("NAME")), "Ann Lee");

    {
        sys::SettingsWrite dropped(kApp);
        sys::SaveSetting(kApp, QStringLiteral("USER"), QStringLiteral("LIST"), QStringLiteral("CA"));
    }
    EXPECT_EQ(setting(QStringLiteral("USER"), QStringLiteral("LIST")), "WA");
    // Without a write open, a save is stored at once again.
    sys::SaveSetting(kApp, QStringLiteral("USER"), QStringLiteral("LIST"), QStringLiteral("TX"));
    EXPECT_EQ(setting(QStringLiteral("USER"), QStringLiteral("LIST")), "TX");
}

// A store that cannot be written: the write says why with the file error, the store holds
// none of its values, and they do not reach the disk later with another save either. One
// case a kind: a kind that cannot be made here skips alone, with its reason.
class RefusedWrite : public SettingsStore, public ::testing::WithParamInterface<UnwritableStore::Kind>
{
};

TEST_P(RefusedWrite, RaisesTheFileErrorAndStoresNothing)
{
    const UnwritableStore::Kind &k = GetParam();
    const QString folder = dir_.path() + QStringLiteral("/store");
    ASSERT_TRUE(QDir().mkpath(folder));
    sys::set_settings_folder(folder);
    sys::SaveSetting(kApp, QStringLiteral("USER"), QStringLiteral("LIST"), QStringLiteral("NA"));
    const QString file = sys::settings_file(kApp);
    const QByteArray before = file_bytes(file);
    {
        const UnwritableStore fault(k.fault, folder);
        if (!fault.ok())
            GTEST_SKIP() << fault.why();
        sys::SettingsWrite write(kApp);
        sys::SaveSetting(kApp, QStringLiteral("USER"), QStringLiteral("LIST"), QStringLiteral("WA"));
        sys::SaveSetting(kApp, QStringLiteral("DOCUMENT"), QStringLiteral("NAME"), QStringLiteral("Ann Lee"));
        EXPECT_EQ(error_of([&] { write.commit(); }), k.number);
        EXPECT_EQ(setting(QStringLiteral("DOCUMENT"), QStringLiteral("NAME")), "<missing>");
    }
    EXPECT_EQ(file_bytes(file), before);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("TORBRM.ini")});
    // The fault is gone: a later save stores itself and nothing of the failed write.
    sys::SaveSetting(kApp, QStringLiteral("USER"), QStringLiteral("CDDRIVE"), QStringLiteral("E"));
    EXPECT_EQ(setting(QStringLiteral("USER"), QStringLiteral("CDDRIVE")), "E");
    EXPECT_EQ(setting(QStringLiteral("USER"), QStringLiteral("LIST")), "NA");
    EXPECT_EQ(setting(QStringLiteral("DOCUMENT"), QStringLiteral("NAME")), "<missing>");
    EXPECT_FALSE(file_bytes(file).contains("Ann Lee"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, RefusedWrite, ::testing::ValuesIn(UnwritableStore::kKinds),
                         [](const auto &info) { return case_name(info.param.what); });

// A file Qt finds malformed (a hand edit cut short) is read as far as it goes and replaced by
// the write; whether the write then reached the disk is still checked.
TEST_F(SettingsStore, AMalformedFileIsReplacedAndTheWriteStillChecked)
{
    const auto malformed = [] {
        QFile f(sys::settings_file(kApp));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[USER\nLIST=NA\n");
    };
    malformed();
    {
        sys::SettingsWrite write(kApp);
        sys::SaveSetting(kApp, QStringLiteral("USER"), QStringLiteral("LIST"), QStringLiteral("WA"));
        EXPECT_EQ(error_of([&] { write.commit(); }), 0);
    }
    EXPECT_EQ(setting(QStringLiteral("USER"), QStringLiteral("LIST")), "WA");

    malformed();
    const UnwritableStore fault(UnwritableStore::ReadOnlyFolder, dir_.path());
    if (!fault.ok())
        GTEST_SKIP() << fault.why();
    sys::SettingsWrite write(kApp);
    sys::SaveSetting(kApp, QStringLiteral("USER"), QStringLiteral("LIST"), QStringLiteral("CA"));
    EXPECT_EQ(error_of([&] { write.commit(); }), 70);
    EXPECT_EQ(file_bytes(sys::settings_file(kApp)), QByteArray("[USER\nLIST=NA\n"));
}

// The store is read as it stands: a settings file that cannot be read gives the defaults.
TEST_F(SettingsStore, AStoreThatCannotBeReadGivesTheDefaults)
{
    QFile blocker(dir_.path() + QStringLiteral("/Brelmonde"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("not a folder");
    blocker.close();
    sys::set_settings_folder(dir_.path() + QStringLiteral("/Brelmonde"));
    EXPECT_EQ(sys::GetSetting(kApp, QStringLiteral("USER"), QStringLiteral("LIST"), QStringLiteral("NA")),
              "NA");
    // Only a save is refused, and the store still reads as it did.
    EXPECT_EQ(error_of([] {
                  sys::SaveSetting(kApp, QStringLiteral("USER"), QStringLiteral("LIST"), QStringLiteral("WA"));
              }),
              76);
    EXPECT_EQ(sys::GetSetting(kApp, QStringLiteral("USER"), QStringLiteral("LIST"), QStringLiteral("NA")),
              "NA");
}

// A single save outside a write is checked as a write is: the file error, nothing stored and
// nothing waiting in Qt's copy of the store for a later save to write.
class SingleSave : public SettingsStore, public ::testing::WithParamInterface<UnwritableStore::Kind>
{
};

TEST_P(SingleSave, TheDiskRefusingItRaisesTheFileErrorAndKeepsNothing)
{
    const UnwritableStore::Kind &k = GetParam();
    sys::SaveSetting(kApp, QStringLiteral("USER"), QStringLiteral("LIST"), QStringLiteral("NA"));
    RefusedSettingsWrite refused(k, dir_.path());
    if (!refused.ok())
        GTEST_SKIP() << refused.why();
    // A key that was there and one that was not.
    EXPECT_EQ(error_of([] {
                  sys::SaveSetting(kApp, QStringLiteral("USER"), QStringLiteral("LIST"), QStringLiteral("WA"));
              }),
              k.number);
    EXPECT_EQ(error_of([] {
                  sys::SaveSetting(kApp, QStringLiteral("DOCUMENT"), QStringLiteral("NAME"),
                                   QStringLiteral("Ann Lee"));
              }),
              k.number);
    // Keys saved together, outside a write, are refused together.
    EXPECT_EQ(error_of([] {
                  sys::SaveSettings(kApp, QStringLiteral("DOCUMENT"),
                                    {{QStringLiteral("NAME"), QStringLiteral("Ann Lee")},
                                     {QStringLiteral("ADDRESS"), QStringLiteral("1 Elm St")}});
              }),
              k.number);
    EXPECT_EQ(setting(QStringLiteral("USER"), QStringLiteral("LIST")), k.readable ? "NA" : "<missing>");
    EXPECT_EQ(setting(QStringLiteral("DOCUMENT"), QStringLiteral("NAME")), "<missing>");
    EXPECT_EQ(setting(QStringLiteral("DOCUMENT"), QStringLiteral("ADDRESS")), "<missing>");
    refused.lift_and_expect_nothing_kept();
}

INSTANTIATE_TEST_SUITE_P(Kinds, SingleSave, ::testing::ValuesIn(UnwritableStore::kKinds),
                         [](const auto &info) { return case_name(info.param.what); });
