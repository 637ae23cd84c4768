#include "data/user_settings.h"

#include "sys/settings_store.h"
#include "ui/dialogs.h"

#include <QStringList>

namespace BRELMOND {

namespace {

const QString kUser = QStringLiteral("USER");
const QString kDocument = QStringLiteral("DOCUMENT");

// A missing key and a key holding the empty text both get the default, saved back.
QString load_or_default(const QString &section, const QString &key, const QString &fallback)
{
    QString value = sys::GetSetting(SETTINGS_APP, section, key);
    if (value.isEmpty()) {
        value = fallback;
        sys::SaveSetting(SETTINGS_APP, section, key, value);
    }
    return value;
}

} // namespace

void LOAD_SETTINGS(QString &INTRO_SHOW)
{
    DEFAULT_LIST_ID = load_or_default(kUser, QStringLiteral("LIST"), QStringLiteral("NA"));
    DATA_ENTRY_MODE = load_or_default(kUser, QStringLiteral("DATAENTRY"), QStringLiteral("L"));
    SPECIES_ENTRY_MODE = load_or_default(kUser, QStringLiteral("SPECID"), QStringLiteral("C"));
    OBS_LIST_MODE = load_or_default(kUser, QStringLiteral("OBSLIST"), QStringLiteral("D"));
    CD_DRIVE = load_or_default(kUser, QStringLiteral("CDDRIVE"), QStringLiteral("D"));
    INTRO_SHOW = load_or_default(QStringLiteral("INTRO"), QStringLiteral("SHOW"), QStringLiteral("N"));
}

DocIdentity read_doc_identity()
{
    return {sys::GetSetting(SETTINGS_APP, kDocument, QStringLiteral("NAME")),
            sys::GetSetting(SETTINGS_APP, kDocument, QStringLiteral("ADDRESS")),
            sys::GetSetting(SETTINGS_APP, kDocument, QStringLiteral("PHONE")),
            sys::GetSetting(SETTINGS_APP, kDocument, QStringLiteral("EMAIL"))};
}

bool GET_DOC_IDENTITY(const DocIdentity &current)
{
    struct Prompt
    {
        const char *key;
        const char *what; // "name", as the prompt words it
        const char *ask;  // the prompt's second sentence
        const char *title;
        const QString &value;
        const QString &before;
        bool required;
    };
    const DocIdentity before = read_doc_identity();
    const Prompt prompts[] = {
        {"NAME", "name", "Enter your name as you would like it spelled:", "ENTER YOUR NAME",
         current.name, before.name, true},
        {"ADDRESS", "mailing address", "Enter your address as you would like it spelled:",
         "ENTER YOUR ADDRESS", current.address, before.address, true},
        {"PHONE", "phone number",
         "Enter your current phone number, or leave this entry blank if you don't wish to record "
         "a phone number:",
         "ENTER YOUR PHONE NUMBER", current.phone, before.phone, false},
        {"EMAIL", "e-mail address",
         "Enter your current e-mail address, or leave this entry blank if you don't wish to "
         "record an e-mail address:",
         "ENTER YOUR E-MAIL ADDRESS", current.email, before.email, false},
    };
    QList<const Prompt *> saved;
    for (const Prompt &p : prompts) {
        const QString text = QStringLiteral("TORVEL Brelmonde will format all Documentation records "
                                            "to include your %1.  %2")
                                 .arg(QLatin1String(p.what), QLatin1String(p.ask));
        for (;;) {
            const std::optional<QString> answer =
                ui::InputBoxOrCancel(text, QLatin1String(p.title), p.value);
            if (!answer) {
                // Cancel leaves the identity as it was before the first prompt.
                for (const Prompt *done : std::as_const(saved))
                    sys::SaveSetting(SETTINGS_APP, kDocument, QLatin1String(done->key), done->before);
                return false;
            }
            INPUT_TEXT = answer->trimmed();
            if (!INPUT_TEXT.isEmpty() || !p.required)
                break;
        }
        if (INPUT_TEXT.isEmpty())
            INPUT_TEXT = QStringLiteral("NONE");
        sys::SaveSetting(SETTINGS_APP, kDocument, QLatin1String(p.key), INPUT_TEXT);
        saved.append(&p);
    }
    return true;
}

void SAVE_ENTRY_MODE(bool oneAtATime)
{
    DATA_ENTRY_MODE = oneAtATime ? QStringLiteral("C") : QStringLiteral("L");
    sys::SaveSetting(SETTINGS_APP, kUser, QStringLiteral("DATAENTRY"), DATA_ENTRY_MODE);
}

void SAVE_CD_DRIVE(const QString &typedDrive)
{
    CD_DRIVE = typedDrive.isEmpty() ? QString() : QString(typedDrive.at(0).toUpper());
    sys::SaveSetting(SETTINGS_APP, kUser, QStringLiteral("CDDRIVE"), CD_DRIVE);
}

void SAVE_DOC_IDENTITY(const DocIdentity &identity)
{
    sys::SaveSetting(SETTINGS_APP, kDocument, QStringLiteral("NAME"), identity.name);
    sys::SaveSetting(SETTINGS_APP, kDocument, QStringLiteral("ADDRESS"), identity.address);
    sys::SaveSetting(SETTINGS_APP, kDocument, QStringLiteral("PHONE"), identity.phone);
    sys::SaveSetting(SETTINGS_APP, kDocument, QStringLiteral("EMAIL"), identity.email);
}

void SAVE_DEFAULT_LIST(const QString &listId)
{
    DEFAULT_LIST_ID = listId.isEmpty() ? QStringLiteral("NA") : listId;
    sys::SaveSetting(SETTINGS_APP, kUser, QStringLiteral("LIST"), DEFAULT_LIST_ID);
}

} // namespace BRELMOND
