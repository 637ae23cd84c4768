#pragma once
// The reference book: a read-only browser over the species accounts of BMREF.MDB, one
// account at a time, within a record set the user narrows through the SEARCH menu. Its
// procedures are spread over files named for what they do:
//   frmrefbook.cpp             layout, menus, load and unload, record change, navigation,
//                              the command dispatcher
//   frmrefbook_query.cpp       record sets, the pick list, find and Find Next
//   frmrefbook_sightings.cpp   the user's sightings of a species, synchronisation
//   frmrefbook_export.cpp      species-code export
//   frmrefbook_info.cpp        help, About, credits, species information, home page
//   frmrefbook_media.cpp       the media drive, pictures and maps (shown in FRMFIELDVIEWER)
//   frmrefbook_songs.cpp       playing a song, its poll and the controls held during it
//   frmrefbook_quiz.cpp        the picture quiz and the song quiz
// The queries and file formats themselves live in refbook_queries.h.

#include "ui/form.h"

#include <QString>
#include <array>
#include <memory>
#include <utility>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;

namespace dao {
class Recordset;
}

namespace output {
class ReportEngine;
}

namespace ui {
class BoundLabel;
class BoundMemoBox;
class DataControl;
class GridList;
class TwoColumnCombo;
} // namespace ui

namespace refbook {

class FRMREFBOOK : public ui::Form
{
    Q_OBJECT
public:
    explicit FRMREFBOOK(QWidget *parent = nullptr);
    ~FRMREFBOOK() override;

    // The loaded reference book, or nullptr.
    static FRMREFBOOK *instance();

    // ---- Controls ----------------------------------------------------------------------------
    // 0 common name, 1 Latin name, 2 family, 3 alternate name, 4 BBS trend (bound);
    // 5 the description of the current record set (set by code).
    std::array<QLabel *, 6> LBLRECORD{};
    std::array<ui::BoundMemoBox *, 1> TXTRECORD{};   // the natural history
    QLabel *LBLFAMILY = nullptr;
    QLabel *LBLORDER = nullptr;
    QLabel *LBLDESCRIPTION = nullptr;
    QLabel *LBLTREND = nullptr;
    std::array<QPushButton *, 4> CMDNAVIGATE{};      // Prev, Next, First, Last
    QLabel *LBLLIST = nullptr;
    ui::TwoColumnCombo *CBOLIST = nullptr;           // the pick list
    ui::DataControl *DTAQUELMAR = nullptr;           // the record engine (not shown)
    std::array<QPushButton *, 8> CMDMAINMENU{};      // the command buttons
    QLabel *LBLSONG = nullptr;
    ui::GridList *LSTREP = nullptr;                  // the user's sightings
    QTimer *TMRSOUND = nullptr;
    std::unique_ptr<output::ReportEngine> CRYREP;    // prints the account

    QMenu *MNUUTIL = nullptr;
    QAction *MNUPRINT = nullptr;
    QAction *MNUSONG = nullptr;
    QMenu *MNUQUIZ = nullptr;
    std::array<QAction *, 2> MNUQUIZER{};
    QAction *MNUSYNCHRONIZE = nullptr;
    QAction *MNUEXPORT = nullptr;
    QAction *MNUEXIT = nullptr;
    QMenu *MNUV = nullptr;
    QAction *MNUIMAGE = nullptr;
    QAction *MNUMAP = nullptr;
    std::array<QAction *, 3> MNUSPECINFO{};
    QAction *MNUSIGHTING = nullptr;
    QAction *MNUESSAY = nullptr;
    std::array<QAction *, 2> MNUNEXT{};
    QMenu *MNUSEARCH2 = nullptr;
    QAction *MNUFIND = nullptr;
    std::array<QAction *, 5> MNUQUERY{};
    QMenu *MNUHELP = nullptr;
    QAction *MNUCONTENTS = nullptr;
    QAction *MNUSEARCH = nullptr;
    QAction *MNUHOW = nullptr;
    QAction *MNUABOUT = nullptr;
    QMenu *MNUMORE = nullptr;
    QAction *MNUMORE1 = nullptr;
    QAction *MNUMORE2 = nullptr;
    QAction *MNUMORE3 = nullptr;
    QAction *MNUMORE4 = nullptr;
    QAction *MNUACCESS = nullptr;

    // ---- Form variables ------------------------------------------------------------------------
    qint32 CURRENT_KEY_ID = 0;
    double SHELL_SHOW_MODE = 0;
    int SONG_QUIZ_COUNT = 0;
    int IMAGE_QUIZ_COUNT = 0;
    int SONG_TICKS = 0;
    // Whether buttons 3, 4 and 5 were enabled when a song took the controls.
    bool SONG_WAS_ENABLED = false;
    bool IMAGE_WAS_ENABLED = false;
    bool MAP_WAS_ENABLED = false;
    QString QUERY_MODE;
    QString QUERY_SQL;
    QString PICK_KEY;
    QString SAVED_RECORD_SOURCE;
    QString SAVED_SET_CAPTION;
    bool FIND_NEXT_MODE = false;
    QString FIND_TEXT;
    QString FIND_CRITERIA;
    QString SIGHTING_LIST_TITLE;
    // The full path found by the last successful media lookup.
    QString MEDIA_PATH;
    // The SEARCH item of the record set in use, which carries the check mark.
    int checkedQuery_ = 1;

    // ---- Event handlers -----------------------------------------------------------------------
    void DTAQUELMAR_Reposition();
    void DTAQUELMAR_Validate(int &Action, bool &Save);
    void CMDNAVIGATE_Click(int index);
    void MNUNEXT_Click(int index);
    void CMDMAINMENU_Click(int index);
    void MNUPRINT_Click() { CMDMAINMENU_Click(0); }
    void MNUSONG_Click() { CMDMAINMENU_Click(3); }
    void MNUQUIZER_Click(int index);
    void MNUEXIT_Click() { CMDMAINMENU_Click(2); }
    void MNUIMAGE_Click() { CMDMAINMENU_Click(4); }
    void MNUMAP_Click() { CMDMAINMENU_Click(5); }

    // Record sets, pick list and find
    void MNUQUERY_Click(int index);
    void CBOLIST_KeyDown(int &KeyCode, int Shift);
    void CBOLIST_LostFocus();
    void MNUFIND_Click();

    // My sightings and synchronisation
    void MNUSIGHTING_Click();
    void LSTREP_KeyPress(int &KeyAscii);
    void MNUSYNCHRONIZE_Click();

    // Export
    void MNUEXPORT_Click();

    // Help, About, credits, species information
    void MNUCONTENTS_Click();
    void MNUSEARCH_Click();
    void MNUHOW_Click();
    void MNUESSAY_Click();
    void MNUABOUT_Click();
    void MNUACCESS_Click();
    void MNUMORE1_Click();
    void MNUMORE2_Click();
    void MNUMORE3_Click();
    void MNUMORE4_Click();
    void MNUSPECINFO_Click(int index);

    // ---- Procedures ----------------------------------------------------------------------------
    void OPEN_REFERENCE_DATABASE();
    void FIND_SPECIES_IMAGES();
    void FIND_SPECIES_SONG();
    void SHOW_DATA_ERROR(int number, const QString &text);
    void FOCUS_DESCRIPTION();
    void SET_VISIBLE_ALL(bool visible);
    void HIDE_PICK_LIST();
    void APPLY_QUERY();
    void OPEN_SIGHTING_LIST();
    void CLOSE_SIGHTING_LIST();
    void CLOSE_SYNC_RECORDSETS();
    QString BOOK_VERSION();

    // Pictures, maps and the media drive
    // Looks fileName up in the media drive's folder of kind "M", "I" or "S": MEDIA_PATH when
    // found, else RECORD_CHANGED (the caller abandons its action).
    void LOCATE_MEDIA_FILE(const QString &kind, const QString &fileName);
    QString PHOTO_CREDIT();
    // Key-down of the command buttons: Ctrl+Alt+Shift+U on button 0 sets the drive to C.
    void CMDMAINMENU_KeyDown(int index, int &KeyCode, int Shift);

    // Songs
    // The once-a-second poll of a playing song.
    void TMRSOUND_Timer();
    void SONG_FINISHED();
    void DISABLE_BOOK_CONTROLS();
    void ENABLE_BOOK_CONTROLS();
    bool song_playing() const;

    // Quiz
    // Ends a quiz that failed before it was shown or played.
    void END_QUIZ();

    // The pick list's key column of the chosen row, for tests that choose a row.
    bool pick_list_open() const;
    bool sighting_list_open() const;

protected:
    bool Form_Load() override;
    void Form_Unload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build_window();
    void build_menus();
    QAction *menu_item(QMenu *menu, const QString &caption, const char *name,
                       const QKeySequence &shortcut = {});
    // Window size and place while browsing (also after the sightings list closes).
    void place_for_browsing();
    // The 21 controls of the account display, hidden and shown together.
    std::vector<QWidget *> record_controls() const;
    // The find case of the dispatcher (after its common reset).
    void FIND_RECORD();
    void PRINT_RECORD();
    void SHOW_PICTURES();
    // Empties IMAGE_LIST; fills its next entry from MEDIA_PATH and IMAGE_RS's current row.
    void clear_image_list();
    void add_picture_entry();
    void SHOW_MAP();
    void PLAY_SONG();
    // Plays the song of SONG_RS's current row with its credit in LBLSONG: the lookup on the
    // media drive, the device type, open and play, the book's controls held back from before
    // the credit is painted. False, with its message and the controls back, when it failed.
    bool start_song();
    // FIND_SPECIES_SONG ran while the controls are held back: button 3 and its menu item come
    // back as it found, and stay held back until then.
    void hold_found_song();
    void IMAGE_QUIZ();
    void SONG_QUIZ();
    // Puts rs on a row drawn at random from the whole index (count: its rows, counted at the
    // first quiz). False, with the quiz ended, when there is nothing to draw.
    bool draw_quiz_row(dao::Recordset &rs, int &count, const QString &nothing);
    // QUIZ_ANSWER from the species of rs's current row; false, with the quiz ended, when the
    // species is not in the book.
    bool find_quiz_answer(const dao::Recordset &rs);
    // Disables the four menus with every item and shortcut, and puts them back as they were.
    void lock_menus();
    void unlock_menus();
    // The current account's field, Null when there is no current account.
    QVariant current_field(const QString &name) const;

    void show_checked_query();

    std::unique_ptr<dao::Recordset> SPECIES_KEY_RS;
    // The menu items' enabled states while the sightings list has them disabled.
    std::vector<std::pair<QAction *, bool>> menuStates_;
    std::unique_ptr<dao::Recordset> SYNC_SPECIES_RS;
    // A song (of the book or the song quiz) is being started: its credit is painted and the
    // device opened, and a press meanwhile starts nothing.
    bool songStarting_ = false;
};

} // namespace refbook
