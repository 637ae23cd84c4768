#pragma once
// The per-user settings store: a text value by application, section and key.
// Each application keeps one INI file in the user's configuration folder
// (<config>/Brelmonde/<app>.ini) with one INI section per settings section.

#include <QString>

namespace sys {

// The stored text, or defaultValue ("" unless given) when the key does not exist.
QString GetSetting(const QString &app, const QString &section, const QString &key,
                   const QString &defaultValue = {});

// Stores the text, creating the section and key when missing.
void SaveSetting(const QString &app, const QString &section, const QString &key,
                 const QString &value);

// Tests keep the store in a folder of their own; an empty folder goes back to the
// user's configuration folder.
void set_settings_folder(const QString &folder);

// The INI file that holds an application's settings.
QString settings_file(const QString &app);

} // namespace sys
