#pragma once
// The module BRELMOND: the program-wide variables every window shares.
//
// Everything lives for the whole run and starts empty (texts "", numbers 0, flags false,
// engine objects none) unless noted. Windows reach them unqualified after
// `using namespace BRELMOND;`. Ids are 32-bit integers; flags are bool.
//
// Engine objects are owning handles: the window whose load opened them closes them in its
// unload (close_quietly below), and end_program() closes whatever is still open.

#include "db/dao.h"

#include <QDate>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

namespace BRELMOND {

using RecordsetPtr = std::unique_ptr<dao::Recordset>;
using DatabasePtr = std::unique_ptr<dao::Database>;

// ---- Paths and constants (set by the main menu's load) ------------------------------------

// Carriage return + line feed; joins the lines of message texts. A constant, so it holds
// its value from the start (the main menu's load sets it again).
inline QString NL = QStringLiteral("\r\n");
// Sighting database in use: program folder + BRELMOND.DTB, or TUTORIAL.DTB in the tutorial.
inline QString DB_PATH;
// Program folder + BRELMOND.HLP; each window makes it the application's help file on load.
inline QString HELP_PATH;
// Copy of HELP_PATH handed to the help engine by the help commands.
inline QString WINHELP_FILE;
// Result of the last help call; read by nobody.
inline int WINHELP_RESULT = 0;
// Program folder + BMREF.MDB, the reference-book database (set by the reference book's load).
inline QString REF_DB_PATH;

// ---- User settings mirrors (TORBRM\USER, loaded at start by LOAD_SETTINGS) ----------------

// USER\LIST: LIST_ID of the default species list; "NA" by default; "LF" = the life list.
inline QString DEFAULT_LIST_ID;
// USER\DATAENTRY: "L" pick species from the default list after a new census, "C" one at a time.
inline QString DATA_ENTRY_MODE;
// USER\SPECID: "C" species given by code, "S" by common name, "L" by Latin name.
inline QString SPECIES_ENTRY_MODE;
// USER\OBSLIST: "D" the observation window offers the default list, "W" the world list.
inline QString OBS_LIST_MODE;
// USER\CDDRIVE: letter of the media drive (drives/<letter>/ under the program folder).
inline QString CD_DRIVE;

// ---- Current context (written as the user moves from window to window) -------------------

// CENSUS_ID of the census whose sightings are being entered.
inline std::int32_t CURRENT_CENSUS_ID = 0;
// DATE of that census (null QDate until a census is chosen).
inline QDate CURRENT_CENSUS_DATE;
// SITE_ID of the site being edited in the site windows, or of the current census.
inline QString CURRENT_SITE_ID;
// SITE_NAME of the current census's site.
inline QString CURRENT_SITE_NAME;
// The current census's site lies in exactly one minor area (preset in the observation window).
inline bool SINGLE_MINOR_AREA = false;

// ---- Editing and event flags ---------------------------------------------------------------

// The current record of the data window in use has unsaved changes (reference-data editor:
// also a required field missing; reference book: a picture, map or song file was not found).
inline bool RECORD_CHANGED = false;
// Set true by a data window's Save before it updates; its Validate sets it false on a failed
// check; Save goes on only while it is true.
inline bool SAVE_OK = false;
// Add New was pressed and a new record is pending; Save then starts a new record.
inline bool ADD_PENDING = false;
// Code is filling controls: change handlers and the first-sighting question do nothing.
inline bool LOADING = false;
// The pick list asks for the number seen of each species (set true by the main menu's load).
inline bool PROMPT_FOR_NUMBER = false;
// The observation window is refilling its area lists; the major-area selection does nothing.
inline bool AREA_COMBO_FILLING = false;
// The observation window's repeat-remarks mode is on, and the remarks it copies.
inline bool REPEAT_REMARKS = false;
inline QString REPEAT_REMARKS_TEXT;
// The three-step new-site wizard is running.
inline bool NEW_SITE_MODE = false;
// Mode of the site-links window: "NEUTRAL", "ADD" or "DEL".
inline QString LINK_MODE;
// Keyboard-state buffer of the pick list (entry 17 = Control, bit 0x80 = down).
inline std::array<unsigned char, 256> KEY_STATE{};

// ---- Life list -----------------------------------------------------------------------------

// Number of SPECIES rows with LIFER = "Y", counted when the display is switched on and kept
// up to date afterwards while LIFE_LIST_SHOWN.
inline int LIFE_LIST_TOTAL = 0;
// The total is on display on the main menu; false at start.
inline bool LIFE_LIST_SHOWN = false;

// ---- Engine objects ------------------------------------------------------------------------

// The engine's first workspace: every database is opened and every transaction run through it.
// There is only one, so it is taken from the start (the main menu's load takes it again).
inline dao::Workspace *DB_WORKSPACE = &dao::Workspace::Default();

// The open sighting database at DB_PATH (from a top-level window's load to its unload).
inline DatabasePtr SIGHTING_DB;
// Shared lookups and work recordsets on the sighting database.
inline RecordsetPtr SITE_RS;
inline RecordsetPtr SITE_LOCATION_RS;
inline RecordsetPtr LINK_RS;
inline RecordsetPtr SPECIES_RS;
inline RecordsetPtr MAJOR_AREA_RS;        // the reference book keeps its state list here
inline RecordsetPtr MINOR_AREA_RS;
inline RecordsetPtr MAJOR_AREA_TYPE_RS;
inline RecordsetPtr MINOR_AREA_TYPE_RS;
inline RecordsetPtr COUNTRY_RS;
inline RecordsetPtr MINOR_AREAS_BY_MAJOR_RS;
inline RecordsetPtr SIGHTING_RS;
inline RecordsetPtr SPECIES_LIST_RS;
inline RecordsetPtr CENSUS_RS;
inline RecordsetPtr PARAM_RS;
// Main working recordset of reports, lists, exports and the life-list count.
inline RecordsetPtr REPORT_RS;
// The documentation record being printed.
inline RecordsetPtr DOC_PRINT_RS;

// The open reference-book database and its recordsets.
inline DatabasePtr REF_DB;
inline RecordsetPtr REF_FAMILY_RS;
inline RecordsetPtr IMAGE_RS;
inline RecordsetPtr MAP_RS;
inline RecordsetPtr SONG_RS;
inline RecordsetPtr REF_NAMES_RS;

// ---- Report run ----------------------------------------------------------------------------

// Output destination: "S" screen, "F" text file, "P" printer.
inline QString OUTPUT_DEST;
// Path of the report or export file.
inline QString OUTPUT_PATH;
// Number of the open output file (sys file numbers, see platform/sys/files.h).
inline int OUTPUT_FILE = 0;
// The last report found nothing, so the selection panel stays open.
inline bool NO_RECORDS_FOUND = false;
// An output run gave up after an error; printing loops stop at once.
inline bool OUTPUT_ABORTED = false;
// Texts being word-wrapped by the printers.
inline QString WRAP_TEXT;
inline QString LONG_FIELD_TEXT;
// The query being built, or the record source just set.
inline QString SQL_TEXT;
inline QString SQL_TEXT2;
// Every minor area, grouped by major area: the area lists of the observation window and of
// the site minor-areas window (filled with ui::fill_group).
inline const QString MINOR_AREAS_BY_MAJOR_SQL = QStringLiteral(
    "SELECT * FROM MINOR_AREA ORDER BY MAJ_AREA_ID, MIN_AREA_NAME");

// ---- Hand-over to the long-field editor, field viewer and quiz -----------------------------

inline QString EDITOR_CAPTION;
// Text handed to and back from the long-field editor; for the viewer the path of one picture.
inline QString EDITOR_TEXT;
// Length limit of the long-field editor: 255 or 60000.
inline int EDITOR_MAX_LEN = 0;
// Pictures for the field viewer: rows 0-3 (path, credit line, comment, ...) by entries 0-5.
inline std::array<std::array<QString, 6>, 4> IMAGE_LIST{};
// Pictures in IMAGE_LIST; 0 when EDITOR_TEXT holds the only one.
inline int IMAGE_COUNT = 0;
inline bool QUIZ_MODE = false;
// Species name revealed when the quiz viewer closes or the song ends.
inline QString QUIZ_ANSWER;

// ---- Scratch (carries nothing from one operation to the next) ------------------------------

inline QString MESSAGE_TEXT;
inline QString INPUT_TEXT;
// Position of "***" in a list row holding a name, "***" and a key.
inline int SEPARATOR_POS = 0;

// ---- Helpers for the engine handles ---------------------------------------------------------

// Close a recordset or database ignoring any error, and set the variable to none.
void close_quietly(RecordsetPtr &rs);
void close_quietly(DatabasePtr &db);

// A table recordset of SIGHTING_DB on its named index. Engine errors are thrown.
RecordsetPtr OPEN_SIGHTING_TABLE(const QString &table, const QString &index);

// Close every shared recordset and both databases (recordsets first), ignoring errors.
void close_all_databases();

} // namespace BRELMOND
