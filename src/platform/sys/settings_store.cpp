#include "sys/settings_store.h"

#include "sys/files.h"
#include "sys/outside_wait.h"
#include "sys/whole_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>
#include <QHash>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

namespace sys {

namespace {

QString &settings_folder_override()
{
    static QString folder;
    return folder;
}

QString settings_folder()
{
    if (!settings_folder_override().isEmpty())
        return settings_folder_override();
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Brelmonde"));
}

SettingsWrite *&open_write()
{
    static SettingsWrite *write = nullptr;
    return write;
}

QString setting_key(const QString &section, const QString &key)
{
    return section + QLatin1Char('/') + key;
}

std::atomic<int> settingsWaitMs{5000};

// Raises the file error a write of that size in place of the file meets, if any: the file
// layer makes the file beside it, writes and drops it; a file that is there must also let
// itself be opened for writing.
void try_write(const QString &file, qint64 size)
{
    WholeFile probe(file);
    probe.open();
    probe.write(QByteArray(qMax<qint64>(size, 1), ' '));
    probe.sync();
    probe.discard();
    const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0 && errno != ENOENT)
        throw_file_error(open_error_number(errno));
    if (fd >= 0)
        ::close(fd);
}

// A write that failed before the file layer could say why: the error a write in place of the
// file meets, else 75.
[[noreturn]] void refuse(const QString &file, qint64 size)
{
    try_write(file, size);
    throw_file_error(ErrPathFileAccess);
}

// Waits for the lock another copy of the program holds, bounded as every wait on something
// outside the program (sys/outside_wait.h): on the window's thread the window stays alive
// meanwhile, elsewhere the caller simply blocks. True once it is taken.
bool wait_for_lock(QLockFile &lock, int waitMs)
{
    constexpr std::chrono::milliseconds kAgain{20};
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    const auto heldElsewhere = [&] {
        return !lock.tryLock(0) && lock.error() == QLockFile::LockFailedError
               && std::chrono::steady_clock::now() < end;
    };
    if (!on_window_thread()) {
        while (heldElsewhere())
            std::this_thread::sleep_for(kAgain);
        return lock.isLocked();
    }
    Completion ended;
    QTimer again;
    QObject::connect(&again, &QTimer::timeout, [&] {
        if (!heldElsewhere())
            ended.finish();
    });
    again.start(kAgain);
    // The window's timers may end a wait a little early.
    const auto msLeft = [&] {
        return int(std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count());
    };
    while (!ended.wait(std::max(msLeft(), 0)) && msLeft() > 0) { }
    return lock.isLocked();
}

// Takes the lock every save of the file takes, Qt's own: another copy of the program saving at
// the same time reads the file only once this save is in it. A lock whose owner is gone is
// taken over (QLockFile's own test). One another copy holds is waited for, for the settings
// wait at most: then the save is refused with 70.
void take_lock(QLockFile &lock, const QString &file, qint64 size)
{
    if (lock.tryLock(0) || (lock.error() == QLockFile::LockFailedError && wait_for_lock(lock, settingsWaitMs)))
        return;
    if (lock.error() != QLockFile::LockFailedError)
        refuse(file, size);
    throw_file_error(ErrPermissionDenied);
}

// A setting's text as the store reads it. A hand-edited file may hold an unquoted list
// ("a, b"); the store deals in texts.
QString setting_text(const QVariant &v)
{
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QStringLiteral(", "));
    return v.toString();
}

using SettingTexts = QHash<QString, QString>;

SettingTexts texts_of(const QSettings &store)
{
    SettingTexts texts;
    for (const QString &key : store.allKeys())
        texts.insert(key, setting_text(store.value(key)));
    return texts;
}

// Whether the file, read from the disk as the store will read it, holds every text.
bool holds(const QString &file, const SettingTexts &texts)
{
    // A name Qt has not read before, so not one whose values it keeps from an earlier read.
    const QSettings written(file, QSettings::IniFormat);
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        if (!written.contains(it.key()) || setting_text(written.value(it.key())) != it.value())
            return false;
    return true;
}

// The copy of the settings file Qt writes the values into: Qt keeps the values of a file it
// failed to write and writes them the next time the file is opened, even only to be read, so
// the store's own file is never one Qt writes. The copy is made beside the hidden file the new
// text goes to, named after it with "-" and a number no copy of this run had, so that a save
// stopped part way leaves nothing the next save does not clear with that file
// (remove_unfinished_writes). It goes, with what Qt made beside it, when the save ends.
class QtCopy
{
public:
    explicit QtCopy(const WholeFile &out)
    {
        static quint64 copies = 0;
        path_ = out.tempPath() + QStringLiteral("-%1").arg(++copies);
    }
    ~QtCopy()
    {
        const QFileInfo info(path_);
        const QDir folder = info.absoluteDir();
        const QString name = info.fileName();
        for (const QString &entry : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
            if (entry == name || entry.startsWith(name + QLatin1Char('.')))
                ::unlink(QFile::encodeName(folder.filePath(entry)).constData());
    }
    QtCopy(const QtCopy &) = delete;
    QtCopy &operator=(const QtCopy &) = delete;

    const QString &path() const { return path_; }

    // The copy holds text: the file error when the disk refuses it.
    void hold(const QByteArray &text) const
    {
        const int fd = ::open(QFile::encodeName(path_).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                              0600);
        if (fd < 0)
            throw_file_error(open_error_number(errno));
        const int error = write_all(fd, text);
        ::close(fd);
        if (error)
            throw_file_error(open_error_number(error));
    }

    std::optional<QByteArray> text() const
    {
        QFile in(path_);
        if (!in.open(QIODevice::ReadOnly))
            return std::nullopt;
        return in.readAll();
    }

private:
    QString path_;
};

// Qt wrote its copy short, or not at all, and may not have said so: a failed write of the
// copy's new text still takes the copy's name (Qt 6.4's QSaveFile), and the settings report no
// error. The error is the one the same writes meet: the copy as it stood, Qt's lock beside it
// and the new text beside them; 75 when they all succeed.
[[noreturn]] void refuse_short_copy(const QString &file, const QtCopy &copy, const QByteArray &old, qint64 size)
{
    copy.hold(old);
    WholeFile lockRoom(file);
    lockRoom.open();
    lockRoom.write(QByteArray(128, ' '));
    lockRoom.sync();
    refuse(file, size);
}

qint64 msecs(const timespec &t)
{
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Qt takes a file it has read for unchanged while its size and its time, to the millisecond,
// stay the same: a new text of the same size written within the same tick of the clock would
// go unread. The new file gets a later time than the one it replaced.
void mark_newer(const QString &file, const timespec &replaced)
{
    const QByteArray name = QFile::encodeName(file);
    struct stat st = {};
    if (::stat(name.constData(), &st) != 0 || msecs(st.st_mtim) > msecs(replaced))
        return;
    const qint64 later = msecs(replaced) + 1;
    const timespec times[2] = {{0, UTIME_OMIT}, {later / 1000, (later % 1000) * 1000000}};
    ::utimensat(AT_FDCWD, name.constData(), times, 0);
}

// Puts the values in the store by one write of its file, which needs nothing but the file's
// own folder. The new text takes the file's place only once it is on the disk and read back
// holding every value saved and every one the file held. When the file cannot be written,
// raises the file error, and neither the file nor Qt's copy of it holds any of the values or
// anything else to write.
void write_settings(const QString &app, const QStringList &keys, const QStringList &values)
{
    std::error_code made;
    std::filesystem::create_directories(QFile::encodeName(settings_folder()).toStdString(), made);
    if (made)
        throw_file_error(open_error_number(made.value()));
    if (keys.isEmpty())
        return;

    const QString file = settings_file(app);
    // About the most Qt writes: quoted values with their special characters escaped.
    qint64 size = QFileInfo(file).size();
    for (qsizetype i = 0; i < keys.size(); ++i)
        size += keys[i].toUtf8().size() + 2 * values[i].toUtf8().size() + 8;
    QLockFile lock(file + QStringLiteral(".lock"));
    take_lock(lock, file, size);
    // What saves stopped part way left (a kill, a power cut); never what another copy of the
    // program is writing.
    remove_unfinished_writes(file);

    struct stat st = {};
    const bool exists = ::stat(QFile::encodeName(file).constData(), &st) == 0;
    // Only a file is read back once written.
    if (exists && !S_ISREG(st.st_mode))
        throw_file_error(ErrPathFileAccess);
    QByteArray old;
    if (exists) {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            refuse(file, size);
        old = in.readAll();
    }

    WholeFile out(file);
    out.open();
    const QtCopy copy(out);
    copy.hold(old);
    SettingTexts expected;
    {
        QSettings store(copy.path(), QSettings::IniFormat);
        // What the file held, as Qt reads it.
        expected = texts_of(store);
        for (qsizetype i = 0; i < keys.size(); ++i) {
            store.setValue(keys[i], values[i]);
            expected.insert(keys[i], values[i]);
        }
        // Whatever Qt says, what it wrote is checked below.
        store.sync();
    }
    const std::optional<QByteArray> text = copy.text();
    if (!text)
        refuse(file, size);
    out.write(*text);
    out.sync();
    if (!holds(out.tempPath(), expected)) {
        out.discard();
        refuse_short_copy(file, copy, old, size);
    }
    out.commit();
    if (exists)
        mark_newer(file, st.st_mtim);
}

} // namespace

QString settings_file(const QString &app)
{
    return QDir(settings_folder()).filePath(app + QStringLiteral(".ini"));
}

void set_settings_folder(const QString &folder)
{
    settings_folder_override() = folder;
}

int set_settings_wait_ms(int ms)
{
    return settingsWaitMs.exchange(ms);
}

QString GetSetting(const QString &app, const QString &section, const QString &key,
                   const QString &defaultValue)
{
    QSettings store(settings_file(app), QSettings::IniFormat);
    const QVariant v = store.value(setting_key(section, key));
    return v.isValid() ? setting_text(v) : defaultValue;
}

void SaveSetting(const QString &app, const QString &section, const QString &key,
                 const QString &value)
{
    SaveSettings(app, section, {{key, value}});
}

void SaveSettings(const QString &app, const QString &section, const QList<std::pair<QString, QString>> &values)
{
    QStringList keys;
    QStringList texts;
    for (const auto &[key, value] : values) {
        keys.append(setting_key(section, key));
        texts.append(value);
    }
    if (SettingsWrite *write = open_write(); write && write->app_ == app) {
        write->keys_ += keys;
        write->values_ += texts;
        return;
    }
    write_settings(app, keys, texts);
}

SettingsWrite::SettingsWrite(const QString &app) : app_(app)
{
    Q_ASSERT(!open_write());
    open_write() = this;
}

SettingsWrite::~SettingsWrite()
{
    open_write() = nullptr;
}

void SettingsWrite::commit()
{
    const QStringList keys = std::exchange(keys_, {});
    const QStringList values = std::exchange(values_, {});
    write_settings(app_, keys, values);
}

} // namespace sys
