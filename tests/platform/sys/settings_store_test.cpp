// The settings store: by application, section and key; a missing key reads as "". Saves
// made as one write reach the disk together; every save reaches it, or the caller learns why
// it did not.
#include "case_name.h"
#include "error_of.h"
#include "full_disk.h"
#include "held_elsewhere.h"
#include "qstring_print.h"
#include "refused_settings_write.h"
#include "sys/settings_store.h"
#include "sys/whole_file.h"
#include "unprivileged.h"
#include "unwritable_store.h"

#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <csignal>
#include <functional>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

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

namespace {

// A settings file as a user keeps it: the observer identity, the user's choices, the
// introductory message and a section of another writer's.
const QByteArray kKept = "[DOCUMENT]\nADDRESS=12 Heron Lane\nEMAIL=NONE\nNAME=Ann Lee\nPHONE=NONE\n\n"
                         "[ELSEWHERE]\nSAVED=1\n\n[INTRO]\nSHOW=N\n\n"
                         "[USER]\nCDDRIVE=D\nDATAENTRY=L\nLIST=NA\nSPECID=C\n";

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// The values of a settings text (kKept unless given) with the changes ("section/key=value") put in.
QStringList kept_with(const QStringList &changes, const QByteArray &kept = kKept)
{
    QStringList values = RefusedSettingsWrite::values_in(kept);
    for (const QString &change : changes) {
        const QString key = change.section(QLatin1Char('='), 0, 0) + QLatin1Char('=');
        values.removeIf([&](const QString &v) { return v.startsWith(key); });
        values << change;
    }
    values.sort();
    return values;
}

// kKept with another writer's section of many keys after the identity: a file of two pages.
QByteArray kept_over_two_pages()
{
    QByteArray text = kKept.left(kKept.indexOf("[ELSEWHERE]")) + "[ELSEWHERE]\n";
    for (int i = 0; i < 500; ++i)
        text += "SAVED" + QByteArray::number(i) + "=1\n";
    return text + kKept.mid(kKept.indexOf("\n[INTRO]"));
}

} // namespace

// A settings folder on a disk a few pages from full: a save takes the file's place whole, or is
// refused with 61 and the file stays as it was. Never a text Qt failed to write (Qt can put a
// copy it could not write in place and say nothing): neither one cut before the values saved,
// nor one cut after them that lost what the file held further on. Never another number, and
// nothing is left beside the file either way.
TEST_F(SettingsStore, ANearlyFullDiskTakesASaveWholeOrRefusesItWithDiskFull)
{
    struct Case
    {
        const char *what;
        QByteArray kept;
        const char *section;
        QList<std::pair<QString, QString>> values;
    };
    const Case cases[] = {
        {"a save in the file's last section",
         kKept,
         "USER",
         {{QStringLiteral("LIST"), QStringLiteral("WA")}, {QStringLiteral("OBSLIST"), QStringLiteral("D")}}},
        {"a save in the first section of a file of two pages",
         kept_over_two_pages(),
         "DOCUMENT",
         {{QStringLiteral("NAME"), QStringLiteral("Bo Reed")}}},
    };
    constexpr long kPage = 4096;
    constexpr long kPages = 32;
    constexpr int kRoomEnough = 8;
    const QString folder = dir_.path() + QStringLiteral("/store");
    const QString file = folder + QStringLiteral("/TORBRM.ini");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QStringList changes;
        for (const auto &[key, value] : c.values)
            changes << QLatin1String(c.section) + QLatin1Char('/') + key + QLatin1Char('=') + value;
        const QStringList saved = kept_with(changes, c.kept);
        const long filePages = (c.kept.size() + kPage - 1) / kPage;
        QList<int> refusedAt;
        for (int free = 0; free <= kRoomEnough * filePages; ++free) {
            SCOPED_TRACE(testing::Message() << free << " pages free");
            const FullDisk disk(folder, kPages * kPage, (kPages - filePages - free) * kPage);
            if (!disk.ok())
                GTEST_SKIP() << disk.why().toStdString();
            sys::set_settings_folder(folder);
            write_file(file, c.kept);
            ASSERT_EQ(disk.free_pages(), free);

            const int error = error_of(
                [&] { sys::SaveSettings(kApp, QString::fromLatin1(c.section), c.values); });
            if (error == 0) {
                const QStringList now = RefusedSettingsWrite::values_in(file_bytes(file));
                QStringList lost = saved;
                for (const QString &v : now)
                    lost.removeOne(v);
                EXPECT_EQ(now, saved) << "the file lost " << lost.join(QStringLiteral(", ")).toStdString();
            } else {
                EXPECT_EQ(error, 61);
                EXPECT_EQ(file_bytes(file), c.kept);
                refusedAt << free;
            }
            EXPECT_EQ(entries(folder), (QStringList{QStringLiteral("FILLER"), QStringLiteral("TORBRM.ini")}));
        }
        // Both ends: a full disk refuses the save, room enough takes it.
        EXPECT_TRUE(refusedAt.contains(0));
        EXPECT_FALSE(refusedAt.contains(kRoomEnough * filePages));
    }
}

// A save killed part way (while Qt writes its copy, before the new text takes the file's name,
// or right after) leaves its copies, and its lock, beside a whole file. The next save clears
// them, and only them: a copy of the file another writer is writing at that moment stays.
TEST_F(SettingsStore, WhatASaveKilledPartWayLeftIsGoneAfterTheNextSave)
{
    struct Case
    {
        const char *what;
        sys::WholeFileStep at;
        const char *list; // what the killed save leaves stored
    };
    const Case cases[] = {
        {"killed before the rename", sys::WholeFileStep::BeforeRename, "NA"},
        {"killed right after the rename", sys::WholeFileStep::AfterRename, "WA"},
    };
    const QString file = sys::settings_file(kApp);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString &e : entries(dir_.path()))
            QFile::remove(dir_.filePath(e));
        write_file(file, kKept);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            sys::set_whole_file_watch([&](sys::WholeFileStep step, const sys::WholeFile &) {
                if (step == c.at)
                    std::raise(SIGKILL);
            });
            error_of([] {
                sys::SaveSetting(kApp, QStringLiteral("USER"), QStringLiteral("LIST"), QStringLiteral("WA"));
            });
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        const QString list = QStringLiteral("USER/LIST=") + QLatin1String(c.list);
        EXPECT_EQ(RefusedSettingsWrite::values_in(file_bytes(file)), kept_with({list}));
        QStringList left = entries(dir_.path());
        left.removeOne(QStringLiteral("TORBRM.ini"));
        left.removeOne(QStringLiteral("TORBRM.ini.lock"));
        EXPECT_FALSE(left.isEmpty());
        for (const QString &l : left)
            EXPECT_TRUE(l.startsWith(QStringLiteral(".TORBRM.ini."))) << l.toStdString();

        sys::WholeFile elsewhere(file);
        elsewhere.open();
        sys::SaveSetting(kApp, QStringLiteral("USER"), QStringLiteral("CDDRIVE"), QStringLiteral("E"));
        QStringList expected{QStringLiteral("TORBRM.ini"), QFileInfo(elsewhere.tempPath()).fileName()};
        expected.sort();
        EXPECT_EQ(entries(dir_.path()), expected);
        elsewhere.discard();
        EXPECT_EQ(RefusedSettingsWrite::values_in(file_bytes(file)),
                  kept_with({list, QStringLiteral("USER/CDDRIVE=E")}));
    }

    // Killed while Qt wrote its copy: the files it leaves, as Qt names them (its lock and its
    // own temporary file beside the copy).
    SCOPED_TRACE("killed while Qt wrote its copy");
    write_file(file, kKept);
    const QString hidden = dir_.filePath(QStringLiteral(".TORBRM.ini.k1Lled"));
    write_file(hidden, QByteArray());
    write_file(hidden + QStringLiteral("-7"), kKept);
    write_file(hidden + QStringLiteral("-7.lock"), "4242\nbrelmonde\nhost\n");
    write_file(hidden + QStringLiteral("-7.Ab12Cd"), "[USER]\n");
    sys::SaveSetting(kApp, QStringLiteral("USER"), QStringLiteral("CDDRIVE"), QStringLiteral("E"));
    EXPECT_EQ(entries(dir_.path()), QStringList{QStringLiteral("TORBRM.ini")});
    EXPECT_EQ(RefusedSettingsWrite::values_in(file_bytes(file)),
              kept_with({QStringLiteral("USER/CDDRIVE=E")}));
}

namespace {

// Saves USER/LIST=WA: its error and how long it took.
std::pair<int, qint64> timed_save()
{
    QElapsedTimer clock;
    clock.start();
    const int error = error_of(
        [] { sys::SaveSetting(kApp, QStringLiteral("USER"), QStringLiteral("LIST"), QStringLiteral("WA")); });
    return {error, clock.elapsed()};
}

class SettingsWait
{
public:
    explicit SettingsWait(int ms) : previous_(sys::set_settings_wait_ms(ms)) { }
    ~SettingsWait() { sys::set_settings_wait_ms(previous_); }

private:
    int previous_;
};

} // namespace

// Another copy of the program holding the settings lock, in the middle of its own save: a save
// waits for it no longer than the settings wait, the window's timers running and the pointer
// busy meanwhile, and is refused with 70, the file as it was. A lock let go during the wait is
// taken then, and one left by a copy that was killed is taken at once. Off the window's thread
// the save blocks for the wait at most.
TEST_F(SettingsStore, ASaveWaitsForAnotherCopysLockNoLongerThanTheSettingsWait)
{
    constexpr int kWaitMs = 1500;
    const SettingsWait wait(kWaitMs);
    const QString file = sys::settings_file(kApp);
    struct Case
    {
        const char *what;
        int error;
        qint64 atLeastMs;
        qint64 lessThanMs;
    };
    const Case cases[] = {
        {"held all the while", 70, kWaitMs, kWaitMs + 1500},
        {"let go during the wait", 0, kWaitMs / 3, kWaitMs},
        {"held by a copy that was killed", 0, 0, kWaitMs / 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        write_file(file, kKept);
        HeldElsewhere other(file + QStringLiteral(".lock"), HeldElsewhere::SettingsLock);
        ASSERT_TRUE(other.holding()) << other.answer().toStdString();
        // A timer of the window's, and what the test does meanwhile, all gone with the case.
        QTimer window;
        if (c.atLeastMs == 0) {
            other.kill();
            ASSERT_TRUE(QFile::exists(file + QStringLiteral(".lock")));
        }
        if (c.error == 0 && c.atLeastMs > 0)
            QTimer::singleShot(c.atLeastMs, &window, [&] { other.release(); });
        int ticks = 0;
        QObject::connect(&window, &QTimer::timeout, [&] { ++ticks; });
        window.start(20);
        bool busy = false;
        QTimer::singleShot(kWaitMs / 6, &window, [&] {
            busy = QGuiApplication::overrideCursor()
                   && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
        });
        const auto [error, tookMs] = timed_save();
        EXPECT_EQ(error, c.error);
        EXPECT_GE(tookMs, c.atLeastMs);
        EXPECT_LT(tookMs, c.lessThanMs);
        EXPECT_EQ(RefusedSettingsWrite::values_in(file_bytes(file)),
                  kept_with({c.error == 0 ? QStringLiteral("USER/LIST=WA") : QStringLiteral("USER/LIST=NA")}));
        if (c.atLeastMs > 0) {
            EXPECT_TRUE(busy) << "the pointer did not say the program was busy";
            EXPECT_GT(ticks, c.atLeastMs / 20 / 2) << "the window's thread waited without serving its events";
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }

    SCOPED_TRACE("off the window's thread");
    write_file(file, kKept);
    const HeldElsewhere other(file + QStringLiteral(".lock"), HeldElsewhere::SettingsLock);
    ASSERT_TRUE(other.holding()) << other.answer().toStdString();
    std::pair<int, qint64> off;
    std::thread([&] { off = timed_save(); }).join();
    EXPECT_EQ(off.first, 70);
    EXPECT_GE(off.second, kWaitMs);
    EXPECT_LT(off.second, kWaitMs + 1500);
    EXPECT_EQ(file_bytes(file), kKept);
}

// A settings name that leads to something other than a file (a device, a pipe no one writes to)
// takes no save, at once: nothing written there could be read back, and reading a pipe would
// wait for ever. Nothing is left beside it.
TEST_F(SettingsStore, ASettingsNameThatLeadsToADeviceOrAPipeTakesNoSave)
{
    const QString pipe = dir_.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const QString &target : {QStringLiteral("/dev/null"), pipe}) {
        SCOPED_TRACE(target.toStdString());
        const QString file = sys::settings_file(kApp);
        QFile::remove(file);
        ASSERT_TRUE(QFile::link(target, file));
        const auto [error, tookMs] = timed_save();
        EXPECT_EQ(error, 75);
        EXPECT_LT(tookMs, 1000);
        EXPECT_EQ(entries(dir_.path()), (QStringList{QStringLiteral("pipe"), QStringLiteral("TORBRM.ini")}));
    }
}
