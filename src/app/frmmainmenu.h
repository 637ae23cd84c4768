#pragma once
// The main menu: the hub of the program. It stays loaded for the whole run, opens one work
// area at a time and hides behind it, and carries the settings panel and the maintenance
// commands. Its procedures are spread over files named for what they do:
//   frmmainmenu.cpp              load, layout, clock, the five buttons and the two modes
//   frmmainmenu_commands.cpp     About, help, introduction, life-list total, documents, tutorial
//   frmmainmenu_settings.cpp     the settings panel and the menu lock
//   frmmainmenu_maintenance.cpp  compaction, repair, backup and re-sequencing commands

#include "ui/form.h"

#include <QString>
#include <array>

class QAction;
class QDateTime;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTimer;

namespace ui {
class BirdPicture;
class DataControl;
class TabStrip;
} // namespace ui

namespace app {

struct MaintenanceHost;

// The clock's text: "5 January 2000 1:04:09 PM".
QString clock_text(const QDateTime &when);

class FRMMAINMENU : public ui::Form
{
    Q_OBJECT
public:
    explicit FRMMAINMENU(QWidget *parent = nullptr);
    ~FRMMAINMENU() override;

    // The loaded main menu, for the windows that show it again when they are left.
    static FRMMAINMENU *instance();

    // The program's version as major.minor.revision ("2.05.007").
    QString GETMYVERSION();

    // Writes BRELMOND::LIFE_LIST_TOTAL into LBLLIFELIST: the menu's own life-list command and
    // the windows that may have changed the total call it.
    void SHOW_LIFE_LIST_TOTAL();
    // Counts the life list of the database DB_PATH names into LIFE_LIST_TOTAL and shows it; a
    // database that cannot be read ends the program.
    void COUNT_LIFE_LIST();

    // ---- Controls (public: the windows the menu opens set some of them) --------------------
    QLabel *LBLTIME = nullptr;
    QLabel *LBLLIFELIST = nullptr;
    QLabel *LBLREFERENCE_BOOK = nullptr;
    QLabel *LBLBRELMONDE2000 = nullptr;
    QLabel *LBLADDRECS = nullptr;
    QLabel *LBLREF = nullptr;
    QLabel *Label1 = nullptr;        // the introductory message
    ui::BirdPicture *Image1 = nullptr; // shown in basic mode instead of the message
    QLabel *LBLREP = nullptr;
    QLabel *LBLEXIT = nullptr;
    std::array<QPushButton *, 5> CMDMAINMENU{};
    std::array<QWidget *, 4> Line1{};
    QTimer *TMRTIME = nullptr;

    QMenu *MNUUTIL = nullptr;
    std::array<QAction *, 2> MNU_TOOLS{};
    QAction *MNUBACKUP = nullptr;
    QAction *MNU_REFBOOK_REPAIR = nullptr;
    QAction *MNUEXIT = nullptr;
    QMenu *MNUEDIT = nullptr;
    QAction *MNUUSR = nullptr;
    QAction *MNULL = nullptr;
    QMenu *MNUHELP = nullptr;
    QAction *MNUCONTENTS = nullptr;
    QAction *MNUSEARCH = nullptr;
    QAction *MNUHOW = nullptr;
    QAction *MNUABOUT = nullptr;
    QAction *MNUINTRO = nullptr;
    QMenu *MNUPRINTOUT = nullptr;
    std::array<QAction *, 3> MNUPRINTDOC{};
    QAction *MNUTUTORIAL = nullptr;

    // The settings panel.
    ui::TabStrip *TABSETTINGS = nullptr;
    std::array<QWidget *, 5> PIC1{};
    QLabel *LBLSPECIESNAME = nullptr;
    QLabel *LBLLIST_NAME = nullptr;
    QLabel *LBLLIST_ID = nullptr;
    ui::DataControl *DTALIST = nullptr;
    std::array<QPushButton *, 4> CMDTAB{};
    std::array<QLineEdit *, 4> TXTDOC{};
    std::array<QRadioButton *, 2> OPTENTRY{};
    QLabel *LBLCD1 = nullptr;
    QLineEdit *TXTCD = nullptr;
    QLabel *LBLCD2 = nullptr;

    // INTRO\SHOW as loaded at start and changed by the introduction command.
    QString INTRO_SHOW;

    // ---- Event handlers and procedures -----------------------------------------------------
    void CMDMAINMENU_Click(int index);
    void TMRTIME_Timer();
    // Sees every key of the window before its controls; true when it used the key.
    bool Form_KeyDown(int keyCode, int shift);

    // Commands
    void MNUABOUT_Click();
    void MNUCONTENTS_Click();
    void MNUSEARCH_Click();
    void MNUHOW_Click();
    void MNUEXIT_Click();
    void MNUINTRO_Click();
    void MNULL_Click();
    void MNUPRINTDOC_Click(int index);
    void MNUTUTORIAL_Click();

    // Settings panel
    void MNUUSR_Click();
    void TABSETTINGS_BeforeClick(bool &cancel);
    void TABSETTINGS_Click();
    void CMDTAB_Click(int index);
    void OPTENTRY_Click(int index);
    void SETTINGS_CHANGED();
    void CLOSE_SETTINGS();
    void TRIM_IDENTITY_FIELDS();
    void LOCK_MENU();
    void UNLOCK_MENU();
    // False when the store could not be written: the user was told, the mirrors keep what
    // the store holds and the panel what was typed.
    bool SAVE_ALL_SETTINGS();
    // KeyPress handlers take the typed character's code and answer true when the key is
    // dropped; KeyDown handlers take the key code and the shift state.
    bool TXTDOC_KeyPress(int index, int keyAscii);
    void TXTDOC_KeyDown(int index, int keyCode, int shift);
    void TXTDOC_GotFocus(int index);
    void TXTDOC_LostFocus(int index);
    bool TXTCD_KeyPress(int keyAscii);
    void TXTCD_KeyDown(int keyCode, int shift);

    // Maintenance
    void MAINTAIN_DATABASE(int operation);
    void MNU_TOOLS_Click(int index);
    void MNU_REFBOOK_REPAIR_Click();
    void MNUBACKUP_Click();

    bool advanced_mode() const;
    bool tutorial_running() const;
    bool settings_open() const;

protected:
    bool Form_Load() override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build_window();
    void build_menus();
    void build_settings_panel();
    void switch_to_advanced();
    void switch_to_basic();
    // One page check for the page being left, OK and Apply; false refuses.
    bool check_current_page();
    // Focus and key events of the identity and drive boxes; true drops the event.
    bool panel_box_event(QObject *watched, QEvent *event);
    // What the maintenance operations need of the window: its lock and its focus.
    MaintenanceHost maintenance_host();

    QString version_;
    bool validating_ = false;
};

} // namespace app
