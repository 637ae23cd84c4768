#pragma once
// The reference book's queries and file formats, callable without the window: the record
// sources of the five record-set modes, the pick-list rows, find criteria, the query and
// rows of the user's sightings, and the species-code list file the export writes.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace dao {
class Recordset;
}

namespace refbook {

// ---- Record sets ---------------------------------------------------------------------------

// The record-set modes of the SEARCH menu, by the number of their menu item.
enum QueryMode : int { AllSpecies = 0, CommonSpecies = 1, OneSpecies = 2, OneFamily = 3, OneState = 4 };

// The record source of a mode. key is the KEY_ID (mode 2), FAMILY_ID (3) or STATE_ID (4)
// chosen in the pick list; keys are quoted, so no stored value can change the query.
QString record_source(int mode, const QString &key = {});
// The caption describing the set; name is the chosen pick-list row's name column.
QString set_caption(int mode, const QString &name = {});

// The pick list of modes 2 to 4: its prompt, and its rows read from the mode's record set
// (every row from the first to the last; the state list leaves out "Hawaii").
struct PickRow
{
    QString name;
    QString key;
};
QString pick_prompt(int mode);
std::vector<PickRow> pick_rows(int mode, dao::Recordset &source);

// ---- Find ----------------------------------------------------------------------------------

// The whole name, and any name holding the text (typed wildcards match themselves).
QString exact_name_criterion(const QString &typed);
QString partial_name_criterion(const QString &typed);

// ---- The user's sightings --------------------------------------------------------------------

// Every sighting of one species with its census, site and areas, oldest first.
QString sightings_sql(qint64 speciesId);
// One list row: species, date, number seen, location and remarks, joined by tabs.
QString sighting_row(const dao::Recordset &rs);

// ---- Species-code list file -------------------------------------------------------------------

// The file's bytes for these codes: " 123 " CR LF per code, in order. Null codes have no line
// form; they are left out and counted in skipped.
QByteArray species_code_lines(const std::vector<QVariant> &codes, int *skipped = nullptr);

// ---- Media drive ---------------------------------------------------------------------------

// A drive letter the media drive may have: one letter A to Z.
bool is_drive_letter(const QString &drive);
// A file name as the index tables must hold it: a bare name, with no folder, no "..", no
// quotes and no wildcards, so a stored name can never reach outside the drive's folder.
bool is_bare_file_name(const QString &name);
// Where the file name stands in folder of the media drive, whether it is there or not; the
// empty text for a drive or a name refused above.
QString media_file_path(const QString &drive, const QString &folder, const QString &name);
// The path of the file name in folder ("IMAGES", "MAPS", "SONGS") of the media drive, or the
// empty text when no such file is there. Names match exactly, or else ignoring case the way
// a disc's names do; nothing is matched as a pattern.
QString find_media_file(const QString &drive, const QString &folder, const QString &name);

// The letter of the media drive a file found by find_media_file lies on, or the empty text.
QString media_drive_of(const QString &path);

// The credit line of a picture's or a song's contributor code; a code outside the table (and
// a Null one, as an unknown contributor) comes back as it should be shown.
QString photo_credit(const QVariant &code);
QString song_credit(const QVariant &code);
// The names of the same contributors, in the order the book's credits list them.
QStringList photo_contributors();
QStringList song_contributors();

// ---- Printing ------------------------------------------------------------------------------

// "{SPECIES.KEY_ID} =  42": the selection formula that picks one account.
QString selection_formula(qint32 keyId);

} // namespace refbook
