#pragma once
// The user's settings in the per-user store under the application TORBRM: the start-up load
// into the BRELMOND mirrors, the saves of every window that changes a setting, and the one
// box that tells the user a save the store refused. Values are kept exactly as stored; each
// reader judges an unexpected value itself.
//
// Each save raises the store's file error (basic::Error) when the store refuses it, and then
// leaves its mirror as it was: the program goes on with what is stored. Within an open
// sys::SettingsWrite the saves wait in it and set their mirrors at once; whoever commits it
// puts the mirrors back when the commit fails.

#include "data/brelmond.h"

#include <QString>
#include <functional>

namespace basic {
class Error;
}

namespace BRELMOND {

inline const QString SETTINGS_APP = QStringLiteral("TORBRM");

// Reads USER\LIST, DATAENTRY, SPECID, OBSLIST, CDDRIVE into their mirrors and INTRO\SHOW into
// the main menu's INTRO_SHOW; a missing or empty key gets its default ("NA", "L", "C", "D",
// "D", "N"), and the defaults are saved back at once. A store that refuses them is no error:
// the program runs on the defaults and says nothing until the user asks for a save.
void LOAD_SETTINGS(QString &INTRO_SHOW);

// Tells the user that the store refused a save: the settings file, the advice given (a
// sentence or two, if any) and the file error, in a box titled "SETTINGS NOT SAVED".
void tell_settings_not_saved(const basic::Error &err, const QString &advice = {});
// Runs the save; when the store refuses it, tells the user and answers false.
bool saved_or_told(const std::function<void()> &save);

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
// current values; INPUT_TEXT holds each trimmed answer. A blank name or address is asked for
// again; a blank phone or e-mail becomes "NONE". Cancel on any prompt abandons the change:
// nothing is saved, and the answer is false. The four answers are saved together once the
// last is given: a store that refuses them keeps the whole identity it held, and the
// refusal is told under "Settings Not Saved -- ZUD1" (false).
bool GET_DOC_IDENTITY(const DocIdentity &current);

// DATA_ENTRY_MODE := "C" when "Enter Species Records One at a Time" is chosen, else "L".
void SAVE_ENTRY_MODE(bool oneAtATime);
// CD_DRIVE := the first character of the typed drive in upper case ("" for an empty box).
void SAVE_CD_DRIVE(const QString &typedDrive);
// The four identity texts as they stand (the panel has trimmed and filled them), saved
// together: all four or, when the store refuses them, none.
void SAVE_DOC_IDENTITY(const DocIdentity &identity);
// DEFAULT_LIST_ID := the LIST_ID of the panel's current list row, or "NA" when it has none.
void SAVE_DEFAULT_LIST(const QString &listId);
// SPECIES_ENTRY_MODE := mode ("C", "S" or "L"), saved as USER\SPECID.
void save_species_entry_mode(const QString &mode);
// OBS_LIST_MODE := mode ("D" or "W"), saved as USER\OBSLIST.
void save_obs_list_mode(const QString &mode);
// INTRO\SHOW := show ("Y" or "N"); the main menu keeps its own INTRO_SHOW.
void save_intro_show(const QString &show);

} // namespace BRELMOND
