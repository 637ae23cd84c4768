#include "sys/settings_store.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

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
    const QVariant v = store.value(section + QLatin1Char('/') + key);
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
    QDir().mkpath(settings_folder());
    QSettings store(settings_file(app), QSettings::IniFormat);
    store.setValue(section + QLatin1Char('/') + key, value);
    store.sync();
}

} // namespace sys
