#pragma once
// The site links window: the sites the current site (CURRENT_SITE_ID) lies within, that is
// the LINK rows with the enclosing site in SITE1 and the current site in SITE2. The user
// adds a link to any other site or deletes a listed one, one at a time, each confirmed with
// OK. The site's self-link (SITE1 = SITE2) is never shown, added or deleted here.
//
// Opened only through SHOW_SITE_LINKS: from the editor's "&Linkages for This Site . . ."
// button, or as step 3 of the new-site wizard. Its Exit hands back to the editor with
// RETURNER "OK".
//
// Rows of both lists read name, "***", code; the code of a row is kept as the row's item
// data and read from there.

#include "ui/form.h"

#include <QString>

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace ui {
class ListBox;
} // namespace ui

namespace refdata {

// Fills the window for CURRENT_SITE_ID and NEW_SITE_MODE and shows it, loading it first when
// needed. The caller hides its own window afterwards. False when the site's links could not
// be read (the error was reported); the window is then not shown.
bool SHOW_SITE_LINKS();

class FRMLINKDATA : public ui::Form
{
    Q_OBJECT
public:
    explicit FRMLINKDATA(QWidget *parent = nullptr);
    ~FRMLINKDATA() override;

    // The loaded window, or none.
    static FRMLINKDATA *instance();
    // The loaded window, or a new one (not yet loaded).
    static FRMLINKDATA *get();

    // ---- Controls ----------------------------------------------------------------------------
    QWidget *client = nullptr;
    QLabel *LBLPROCESS = nullptr;
    QLabel *LBL8 = nullptr;          // "Creating a New Site: Step 3"
    QLabel *LBL1 = nullptr;          // "Name of Current Site:"
    QLabel *LBLSITE_CODE2 = nullptr; // the current site's name
    QLabel *LBL2 = nullptr;
    ui::ListBox *LSTLINK1 = nullptr; // the linked sites (green)
    QLabel *LBL3 = nullptr;
    ui::ListBox *LSTLINK2 = nullptr; // every other site (blue), while adding
    QPushButton *CMDEXIT = nullptr;
    QPushButton *CMDADDNEW = nullptr;
    QPushButton *CMDDELETE = nullptr;
    QPushButton *CMDOK = nullptr;

    QMenu *MNURECORDS = nullptr;
    QAction *MNUADDNEW = nullptr;
    QAction *MNUDELETE = nullptr;
    QAction *MNUEXIT = nullptr;

    // Each explanation appears once while the window stays loaded.
    bool ADD_HINT_SHOWN = false;
    bool DELETE_HINT_SHOWN = false;

    // ---- Event handlers ----------------------------------------------------------------------
    void CMDADDNEW_Click();
    void CMDDELETE_Click();
    void CMDOK_Click();
    void CMDEXIT_Click();
    void LSTLINK1_DblClick();
    void LSTLINK2_DblClick();
    void MNUADDNEW_Click() { CMDADDNEW_Click(); }
    void MNUDELETE_Click() { CMDDELETE_Click(); }
    void MNUEXIT_Click() { CMDEXIT_Click(); }
    // Key preview: Esc while an operation is pending goes back to neutral. True when the key
    // was taken.
    bool Form_KeyPress(int KeyAscii);

    // ---- Procedures --------------------------------------------------------------------------
    void RESET_LINK_FORM();

protected:
    bool Form_Load() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend bool SHOW_SITE_LINKS();

    void build_window();
    void build_menus();
    // A site's row: name, "***", code; the code rides along as item data.
    static int add_site_row(ui::ListBox *list, const QString &name, const QString &code);
    static QString code_of_chosen(const ui::ListBox *list);
    void add_link();
    void delete_link();
    void lookup_failed(const QString &title);
    void set_delete_enabled(bool enabled);
};

} // namespace refdata
