#include "sys/settings_store.h"

#include "sys/files.h"
#include "sys/whole_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <system_error>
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

ino_t inode_of(const QString &path)
{
    struct stat st = {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// The text of a settings file (none when there is no file) with the values put in, as Qt
// writes it; nothing when Qt could not write it. Qt works on a copy of its own: it keeps the
// values of a file it failed to write and writes them the next time the file is opened, even
// only to be read, so the store's own file is never one Qt writes.
std::optional<QByteArray> with_values(const std::optional<QByteArray> &text, const QStringList &keys,
                                      const QStringList &values)
{
    const QTemporaryDir dir;
    if (!dir.isValid())
        return std::nullopt;
    // A name Qt has not met before in this run, which no copy it failed to write holds.
    static quint64 copies = 0;
    const QString copy = dir.filePath(QStringLiteral("settings-%1.ini").arg(++copies));
    if (text) {
        QFile out(copy);
        if (!out.open(QIODevice::WriteOnly) || out.write(*text) != text->size() || !out.flush())
            return std::nullopt;
    }
    const ino_t before = inode_of(copy);
    {
        QSettings store(copy, QSettings::IniFormat);
        for (qsizetype i = 0; i < keys.size(); ++i)
            store.setValue(keys[i], values[i]);
        store.sync();
        // Qt still replaces a file it found malformed, but then no longer says whether the
        // write failed: a new file under the name says it did not.
        const bool written = store.status() == QSettings::NoError
                             || (store.status() == QSettings::FormatError && inode_of(copy) != before);
        if (!written)
            return std::nullopt;
    }
    QFile in(copy);
    if (!in.open(QIODevice::ReadOnly))
        return std::nullopt;
    return in.readAll();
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

// Puts the values in the store by one write of its file. When the file cannot be written,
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
    qint64 size = QFileInfo(file).size();
    for (qsizetype i = 0; i < keys.size(); ++i)
        size += keys[i].size() + values[i].size() + 4;
    // The lock Qt takes to write the file: another copy of the program saving at the same
    // time reads the file only once this save is in it.
    QLockFile lock(file + QStringLiteral(".lock"));
    if (!lock.lock())
        refuse(file, size);

    struct stat st = {};
    const bool exists = ::stat(QFile::encodeName(file).constData(), &st) == 0;
    std::optional<QByteArray> text;
    if (exists) {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            refuse(file, size);
        text = in.readAll();
    }
    const std::optional<QByteArray> written = with_values(text, keys, values);
    if (!written)
        refuse(file, size);
    write_whole_file(file, *written);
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

QString GetSetting(const QString &app, const QString &section, const QString &key,
                   const QString &defaultValue)
{
    QSettings store(settings_file(app), QSettings::IniFormat);
    const QVariant v = store.value(setting_key(section, key));
    if (!v.isValid())
        return defaultValue;
    // A hand-edited file may hold an unquoted list ("a, b"); the store deals in texts.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QStringLiteral(", "));
    return v.toString();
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
