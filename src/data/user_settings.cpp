#include "data/user_settings.h"

#include "sys/settings_store.h"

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
