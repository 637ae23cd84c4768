// The settings store: by application, section and key; a missing key reads as "". Saves
// made as one write reach the disk together; every save reaches it, or the caller learns why
// it did not.
#include "case_name.h"
#include "error_of.h"
#include "qstring_print.h"
#include "refused_settings_write.h"
#include "sys/settings_store.h"
#include "sys/whole_file.h"
#include "unprivileged.h"
#include "unwritable_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <fcntl.h>
#include <sys/stat.h>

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

namespace {

void write_file(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A save refused in the middle of the program's use of the store; what another writer then
// saved must be what the program reads.
struct RefusedThenElsewhere
{
    const char *what;
    std::function<void()> refused; // the program's save, refused
    const char *section;
    const char *key;
    const char *stored;    // before the refusal
    const char *elsewhere; // what the other writer saves
};

void PrintTo(const RefusedThenElsewhere &c, std::ostream *os)
{
    *os << c.what;
}

const RefusedThenElsewhere kRefusedThenElsewhere[] = {
    {"the identity",
     [] {
         sys::SaveSettings(kApp, QStringLiteral("DOCUMENT"),
                           {{QStringLiteral("NAME"), QStringLiteral("New Name")},
                            {QStringLiteral("ADDRESS"), QStringLiteral("2 New Road")},
                            {QStringLiteral("PHONE"), QStringLiteral("NONE")},
                            {QStringLiteral("EMAIL"), QStringLiteral("NONE")}});
     },
     "DOCUMENT", "NAME", "Old Name", "B Name"},
    {"the species entry mode",
     [] { sys::SaveSetting(kApp, QStringLiteral("USER"), QStringLiteral("SPECID"), QStringLiteral("S")); },
     "USER", "SPECID", "C", "L"},
};

class RefusedThenSavedElsewhere : public SettingsStore,
                                  public ::testing::WithParamInterface<RefusedThenElsewhere>
{
};

QByteArray store_text(const char *specid, const char *name)
{
    // A hand-kept file: CR LF line ends, its sections in no order Qt would write.
    return QByteArray("[USER]\r\nSPECID=") + specid + "\r\nLIST=NA\r\n[DOCUMENT]\r\nNAME=" + name
           + "\r\nADDRESS=1 Old Road\r\n";
}

} // namespace

// The settings file made read-only by its owner, who is not the superuser; a save refused;
// the file writable again and another writer (another copy of the program, a hand edit)
// saving in it: the program reads that writer's values, and reading writes nothing, nor does
// the program write anything of its own until it saves.
TEST_P(RefusedThenSavedElsewhere, TheProgramReadsTheOtherWritersValuesAndWritesNothing)
{
    const RefusedThenElsewhere &c = GetParam();
    const Unprivileged user;
    if (!user.ok())
        GTEST_SKIP() << user.why();
    const QString file = sys::settings_file(kApp);
    const bool name = QByteArray(c.key) == "NAME";
    write_file(file, store_text("C", "Old Name"));
    user.hand_over(dir_.path());
    user.run([&] {
        const auto read = [&] {
            return sys::GetSetting(kApp, QString::fromLatin1(c.section), QString::fromLatin1(c.key));
        };
        ASSERT_EQ(read(), c.stored);
        ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup
                                                    | QFileDevice::ReadOther));
        EXPECT_EQ(error_of(c.refused), 70);
        EXPECT_EQ(read(), c.stored);
        EXPECT_EQ(file_bytes(file), store_text("C", "Old Name"));

        ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                    | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        const QByteArray elsewhere = name ? store_text("C", c.elsewhere) : store_text(c.elsewhere, "Old Name");
        write_file(file, elsewhere);
        // Another time than the file read before, which the same size would not tell apart
        // when both fall in the same tick of the clock.
        const timespec later[2] = {{0, UTIME_OMIT}, {::time(nullptr) + 10, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), later, 0), 0);
        EXPECT_EQ(read(), c.elsewhere);
        EXPECT_EQ(sys::GetSetting(kApp, QStringLiteral("DOCUMENT"), QStringLiteral("ADDRESS")), "1 Old Road");
        EXPECT_EQ(file_bytes(file), elsewhere);
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("TORBRM.ini")});
    });
}

INSTANTIATE_TEST_SUITE_P(Saves, RefusedThenSavedElsewhere, ::testing::ValuesIn(kRefusedThenElsewhere),
                         [](const auto &info) { return case_name(info.param.what); });

// A save reads the file as it stands: what another writer saved since the program last read
// it stays beside the saved value.
TEST_F(SettingsStore, ASaveKeepsWhatAnotherWriterSavedSince)
{
    sys::SaveSetting(kApp, QStringLiteral("USER"), QStringLiteral("LIST"), QStringLiteral("NA"));
    EXPECT_EQ(setting(QStringLiteral("USER"), QStringLiteral("LIST")), "NA");
    write_file(sys::settings_file(kApp), "[USER]\r\nLIST=WA\r\nSPECID=L\r\n");
    sys::SaveSetting(kApp, QStringLiteral("USER"), QStringLiteral("CDDRIVE"), QStringLiteral("E"));
    EXPECT_EQ(setting(QStringLiteral("USER"), QStringLiteral("LIST")), "WA");
    EXPECT_EQ(setting(QStringLiteral("USER"), QStringLiteral("SPECID")), "L");
    EXPECT_EQ(setting(QStringLiteral("USER"), QStringLiteral("CDDRIVE")), "E");
}

// A save of a value of the same size within the same tick of the clock as the file it
// replaces (the new file given the old one's time to the nanosecond): the store reads the
// new value, though Qt takes a file of the same size and time for the one it read.
TEST_F(SettingsStore, ASaveInTheSameTickOfTheClockIsReadBack)
{
    const QString file = sys::settings_file(kApp);
    timespec replaced = {};
    const sys::WholeFileWatch before = sys::set_whole_file_watch(
        [&](sys::WholeFileStep step, const sys::WholeFile &) {
            if (step == sys::WholeFileStep::AfterRename) {
                const timespec times[2] = {{0, UTIME_OMIT}, replaced};
                ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
            }
        });
    sys::SaveSetting(kApp, QStringLiteral("USER"), QStringLiteral("CDDRIVE"), QStringLiteral("D"));
    for (const char *drive : {"E", "F"}) {
        ASSERT_NE(setting(QStringLiteral("USER"), QStringLiteral("CDDRIVE")), drive);
        struct stat st = {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
        replaced = st.st_mtim;
        sys::SaveSetting(kApp, QStringLiteral("USER"), QStringLiteral("CDDRIVE"), QString::fromLatin1(drive));
        EXPECT_EQ(setting(QStringLiteral("USER"), QStringLiteral("CDDRIVE")), drive);
    }
    sys::set_whole_file_watch(before);
}
