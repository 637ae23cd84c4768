#include "sys/settings_store.h"

#include "sys/files.h"
#include "sys/whole_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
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
// itself be opened for writing, as Qt asks of it.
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

// Puts the values in the store by one write of its file. When the file cannot be written,
// raises the file error, and neither the file nor Qt's copy of it keeps any of the values.
void write_settings(const QString &app, const QStringList &keys, const QStringList &values)
{
    std::error_code made;
    std::filesystem::create_directories(QFile::encodeName(settings_folder()).toStdString(), made);
    if (made)
        throw_file_error(open_error_number(made.value()));

    const QString file = settings_file(app);
    QSettings store(file, QSettings::IniFormat);
    QVariantList before;
    qint64 size = QFileInfo(file).size();
    for (qsizetype i = 0; i < keys.size(); ++i) {
        before.append(store.value(keys[i]));
        store.setValue(keys[i], values[i]);
        size += keys[i].size() + values[i].size() + 4;
    }
    store.sync();
    if (store.status() == QSettings::NoError)
        return;
    // Qt tells neither why nor, once it found the file malformed (which it still replaces),
    // whether it then failed to write: the file layer finds out.
    const auto give_back = [&] {
        // Qt keeps the values of a file it could not write and would write them with a later
        // save, even one after the user gave them up: the store gets back what it held.
        for (qsizetype i = 0; i < keys.size(); ++i) {
            if (before[i].isValid())
                store.setValue(keys[i], before[i]);
            else
                store.remove(keys[i]);
        }
    };
    try {
        try_write(file, size);
    } catch (...) {
        give_back();
        throw;
    }
    if (store.status() == QSettings::FormatError)
        return;
    give_back();
    throw_file_error(ErrPathFileAccess);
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
