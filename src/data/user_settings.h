#pragma once
// The user's settings in the per-user store under the application TORBRM: the start-up load
// into the BRELMOND mirrors and the saves the settings panel calls. Values are kept exactly
// as stored; each reader judges an unexpected value itself.

#include "data/brelmond.h"

#include <QString>

namespace BRELMOND {

inline const QString SETTINGS_APP = QStringLiteral("TORBRM");

// Reads USER\LIST, DATAENTRY, SPECID, OBSLIST, CDDRIVE into their mirrors and INTRO\SHOW into
// the main menu's INTRO_SHOW; a missing or empty key gets its default ("NA", "L", "C", "D",
// "D", "N"), which is saved back at once.
void LOAD_SETTINGS(QString &INTRO_SHOW);

// The observer's identity for rare-bird documentation (section DOCUMENT); no defaults.
struct DocIdentity
{
    QString name;
    QString address;
    QString phone;
    QString email;
};
DocIdentity read_doc_identity();

// Asks for the observer's name, address, phone and e-mail in four input boxes that offer the
// current values, saving each trimmed answer as soon as it is given (INPUT_TEXT holds it).
// A blank name or address is asked for again; a blank phone or e-mail is saved as "NONE".
// Cancel on any prompt abandons the change: what this round saved is put back as it was,
// and the answer is false.
bool GET_DOC_IDENTITY(const DocIdentity &current);

// DATA_ENTRY_MODE := "C" when "Enter Species Records One at a Time" is chosen, else "L".
void SAVE_ENTRY_MODE(bool oneAtATime);
// CD_DRIVE := the first character of the typed drive in upper case ("" for an empty box).
void SAVE_CD_DRIVE(const QString &typedDrive);
// The four identity texts as they stand (the panel has trimmed and filled them).
void SAVE_DOC_IDENTITY(const DocIdentity &identity);
// DEFAULT_LIST_ID := the LIST_ID of the panel's current list row, or "NA" when it has none.
void SAVE_DEFAULT_LIST(const QString &listId);

} // namespace BRELMOND
