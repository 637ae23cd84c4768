/*
 * Reads and writes the user's settings in the store named by SETTINGS_APP and keeps the BRELMOND
 * mirror globals equal to what was saved. Start-up goes through LOAD_SETTINGS, which gathers its
 * default write-backs in one sys::SettingsWrite. Each single-value save writes to the store first
 * and sets its mirror only after the write returns, so a thrown basic::Error leaves the mirror
 * unchanged. GET_DOC_IDENTITY collects all four answers before one group save. Refusals reach the
 * user through tell_not_saved, which serves both the standard box and the identity prompt's own
 * title.
 */
#include "data/user_settings.h"

#include "basic_error.h"
#include "data/services.h"
#include "sys/settings_store.h"
#include "ui/dialogs.h"

#include <QDir>
#include <QStringList>

namespace BRELMOND {

namespace {

const QString kUser = QStringLiteral("USER");
const QString kDocument = QStringLiteral("DOCUMENT");

// A missing key and a key holding the empty text both get the default, saved back.
QString load_or_default(const QString &section, const QString &key, const QString &fallback)
{
    const QString value = sys::GetSetting(SETTINGS_APP, section, key);
    // For example, a LIST key stored as "" counts as missing and becomes "NA".
    if (!value.isEmpty())
        return value;
    // Inside LOAD_SETTINGS this write waits in the open SettingsWrite instead of reaching the
    // store at once.
    sys::SaveSetting(SETTINGS_APP, section, key, fallback);
    return fallback;
}

// The box of a refused save: where, what to do, why.
void tell_not_saved(const basic::Error &err, const QString &advice, const QString &title, int style)
{
    QString text = QStringLiteral("Your settings could not be saved in ")
                   + QDir::toNativeSeparators(sys::settings_file(SETTINGS_APP)) + QLatin1Char('.');
    if (!advice.isEmpty())
        text += QStringLiteral("  ") + advice;
    // The error line follows two blank lines, under the title and style the caller picks.
    ui::MsgBox(text + NL + NL + error_line(err), style, title);
}

} // namespace

void LOAD_SETTINGS(QString &INTRO_SHOW)
{
    // The defaults reach the store in one write. A store that cannot take them is no error
    // at start: the user learns of it when a save is asked for.
    sys::SettingsWrite defaults(SETTINGS_APP);
    DEFAULT_LIST_ID = load_or_default(kUser, QStringLiteral("LIST"), QStringLiteral("NA"));
    DATA_ENTRY_MODE = load_or_default(kUser, QStringLiteral("DATAENTRY"), QStringLiteral("L"));
    SPECIES_ENTRY_MODE = load_or_default(kUser, QStringLiteral("SPECID"), QStringLiteral("C"));
    OBS_LIST_MODE = load_or_default(kUser, QStringLiteral("OBSLIST"), QStringLiteral("D"));
    CD_DRIVE = load_or_default(kUser, QStringLiteral("CDDRIVE"), QStringLiteral("D"));
    INTRO_SHOW = load_or_default(QStringLiteral("INTRO"), QStringLiteral("SHOW"), QStringLiteral("N"));
    try {
        defaults.commit();
    } catch (const basic::Error &) {
    }
}

void tell_settings_not_saved(const basic::Error &err, const QString &advice)
{
    tell_not_saved(err, advice, QStringLiteral("SETTINGS NOT SAVED"), ui::vbCritical | ui::vbOKOnly);
}

// Only basic::Error is caught; any other exception leaves this function.
bool saved_or_told(const std::function<void()> &save)
{
    try {
        save();
    } catch (const basic::Error &err) {
        tell_settings_not_saved(err);
        return false;
    }
    return true;
}

DocIdentity read_doc_identity()
{
    // No fallbacks: a missing key comes back as whatever GetSetting returns for it.
    return {sys::GetSetting(SETTINGS_APP, kDocument, QStringLiteral("NAME")),
            sys::GetSetting(SETTINGS_APP, kDocument, QStringLiteral("ADDRESS")),
            sys::GetSetting(SETTINGS_APP, kDocument, QStringLiteral("PHONE")),
            sys::GetSetting(SETTINGS_APP, kDocument, QStringLiteral("EMAIL"))};
}

bool GET_DOC_IDENTITY(const DocIdentity &current)
{
    // value and answer are references, so the loop reads current and writes straight into answers.
    struct Prompt
    {
        const char *what; // "name", as the prompt words it
        const char *ask;  // the prompt's second sentence
        const char *title;
        const QString &value;
        QString &answer;
        bool required;
    };
    DocIdentity answers;
    const Prompt prompts[] = {
        {"name", "Enter your name as you would like it spelled:", "ENTER YOUR NAME", current.name,
         answers.name, true},
        {"mailing address", "Enter your address as you would like it spelled:", "ENTER YOUR ADDRESS",
         current.address, answers.address, true},
        {"phone number",
         "Enter your current phone number, or leave this entry blank if you don't wish to record "
         "a phone number:",
         "ENTER YOUR PHONE NUMBER", current.phone, answers.phone, false},
        {"e-mail address",
         "Enter your current e-mail address, or leave this entry blank if you don't wish to "
         "record an e-mail address:",
         "ENTER YOUR E-MAIL ADDRESS", current.email, answers.email, false},
    };
    for (const Prompt &p : prompts) {
        const QString text = QStringLiteral("TORVEL Brelmonde will format all Documentation records "
                                            "to include your %1.  %2")
                                 .arg(QLatin1String(p.what), QLatin1String(p.ask));
        // Repeats only while a required prompt gets a blank answer; an optional prompt leaves
        // after the first answer.
        for (;;) {
            const std::optional<QString> answer =
                ui::InputBoxOrCancel(text, QLatin1String(p.title), p.value);
            if (!answer)
                return false; // nothing is saved until the last answer
            INPUT_TEXT = answer->trimmed();
            if (!INPUT_TEXT.isEmpty() || !p.required)
                break;
        }
        // Only optional prompts can reach here blank, since required ones loop until they get
        // text.
        if (INPUT_TEXT.isEmpty())
            INPUT_TEXT = QStringLiteral("NONE");
        // INPUT_TEXT is a shared global and ends holding the e-mail answer.
        p.answer = INPUT_TEXT;
    }
    // One identity: a store that refuses part of it keeps the whole one it held.
    try {
        SAVE_DOC_IDENTITY(answers);
    } catch (const basic::Error &err) {
        // Empty advice leaves out the advice sentence; this box is OK-only, without the critical
        // icon.
        tell_not_saved(err, {}, QStringLiteral("Settings Not Saved -- ZUD1"), ui::vbOKOnly);
        return false;
    }
    return true;
}

void SAVE_ENTRY_MODE(bool oneAtATime)
{
    // The mirror changes only after SaveSetting returns, so a refused save keeps the old mode.
    const QString mode = oneAtATime ? QStringLiteral("C") : QStringLiteral("L");
    sys::SaveSetting(SETTINGS_APP, kUser, QStringLiteral("DATAENTRY"), mode);
    DATA_ENTRY_MODE = mode;
}

void SAVE_CD_DRIVE(const QString &typedDrive)
{
    // For example, "e:" gives "E"; an empty box saves a null text.
    const QString drive = typedDrive.isEmpty() ? QString() : QString(typedDrive.at(0).toUpper());
    sys::SaveSetting(SETTINGS_APP, kUser, QStringLiteral("CDDRIVE"), drive);
    CD_DRIVE = drive;
}

void SAVE_DOC_IDENTITY(const DocIdentity &identity)
{
    sys::SaveSettings(SETTINGS_APP, kDocument,
                      {{QStringLiteral("NAME"), identity.name},
                       {QStringLiteral("ADDRESS"), identity.address},
                       {QStringLiteral("PHONE"), identity.phone},
                       {QStringLiteral("EMAIL"), identity.email}});
}

void SAVE_DEFAULT_LIST(const QString &listId)
{
    // An empty id falls back to "NA", the same default LOAD_SETTINGS uses.
    const QString list = listId.isEmpty() ? QStringLiteral("NA") : listId;
    sys::SaveSetting(SETTINGS_APP, kUser, QStringLiteral("LIST"), list);
    DEFAULT_LIST_ID = list;
}

void save_species_entry_mode(const QString &mode)
{
    sys::SaveSetting(SETTINGS_APP, kUser, QStringLiteral("SPECID"), mode);
    SPECIES_ENTRY_MODE = mode;
}

void save_obs_list_mode(const QString &mode)
{
    sys::SaveSetting(SETTINGS_APP, kUser, QStringLiteral("OBSLIST"), mode);
    OBS_LIST_MODE = mode;
}

void save_intro_show(const QString &show)
{
    // No mirror is set here; the main menu's INTRO_SHOW is left as it is.
    sys::SaveSetting(SETTINGS_APP, QStringLiteral("INTRO"), QStringLiteral("SHOW"), show);
}

} // namespace BRELMOND
