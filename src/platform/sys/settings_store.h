#pragma once
// The per-user settings store: a text value by application, section and key.
// Each application keeps one INI file in the user's configuration folder
// (<config>/Brelmonde/<app>.ini) with one INI section per settings section.

#include <QString>
#include <QList>
#include <QStringList>
#include <utility>

namespace sys {

// The stored text, or defaultValue ("" unless given) when the key does not exist. A store
// that cannot be read gives the defaults. Reading never writes the file.
QString GetSetting(const QString &app, const QString &section, const QString &key,
                   const QString &defaultValue = {});

// Stores the text, creating the section and key when missing. While a SettingsWrite of the
// application is open, the value waits in it. Otherwise the text is written at once, and a
// store that cannot be written raises the file error as SettingsWrite::commit does: the
// store, and every later read of it, keeps what it held.
void SaveSetting(const QString &app, const QString &section, const QString &key,
                 const QString &value);
// Keys of one section that belong together (key, value), stored as SaveSetting stores one:
// all of them by one write of the file, or none.
void SaveSettings(const QString &app, const QString &section, const QList<std::pair<QString, QString>> &values);

// Saves that belong together, put in the store by one write of its file, whose failure the
// caller learns. While it is open, the saves for its application go into it; GetSetting still
// reads the store. One at a time.
class SettingsWrite
{
public:
    explicit SettingsWrite(const QString &app);
    // Values not committed are dropped: the store keeps what it held.
    ~SettingsWrite();
    SettingsWrite(const SettingsWrite &) = delete;
    SettingsWrite &operator=(const SettingsWrite &) = delete;

    // Writes the values saved since it opened. When the file could not be written, raises
    // the file error of files.h (76 its folder cannot be made, 70 the folder or the file may
    // not be written, or another copy of the program kept it locked for the whole settings
    // wait, 61 the disk is full, 75 any other refusal), and the store holds none of them.
    void commit();

private:
    friend void SaveSettings(const QString &, const QString &, const QList<std::pair<QString, QString>> &);
    QString app_;
    QStringList keys_; // "section/key", in the order saved
    QStringList values_;
};

// Tests keep the store in a folder of their own; an empty folder goes back to the
// user's configuration folder.
void set_settings_folder(const QString &folder);

// How long a save waits for another copy of the program that is saving the same file: 5 s,
// as any wait on something outside the program (the window alive meanwhile, the user's input
// thrown away, sys/outside_wait.h). Sets it and hands back the one it replaces: tests of a
// lock that is not let go need not wait the real one.
int set_settings_wait_ms(int ms);

// The INI file that holds an application's settings.
QString settings_file(const QString &app);

} // namespace sys
