// The main menu's smaller commands: About, help, the introductory message, the life-list
// total, the written documentation and the tutorial.
#include "app/frmmainmenu.h"

#include "ui/palette.h"
#include "ui/picture.h"
#include "data/version.h"
#include "data/brelmond.h"
#include "data/services.h"
#include "data/user_settings.h"
#include "sys/files.h"
#include "ui/help_window.h"
#include "sys/program_folder.h"
#include "sys/shell.h"
#include "ui/dialogs.h"
#include "ui/screen.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

namespace app {

namespace {

// One entry of the print menu: the file opened from the program folder and the two wordings used
// in the message that follows.
struct Document
{
    const char *file;
    const char *name;  // in the message
    const char *title; // after "READY TO PRINT "
};

// Same order as the print menu's entries, so MNUPRINTDOC_Click's index picks the row.
const Document kDocuments[3] = {
    {"TUTORIAL.HTM", "Tutorial", "TUTORIAL"},
    {"Brelmonde 2000 User's Manual.htm", "User's Manual", "USER'S MANUAL"},
    {"Summary and Key Steps of Data Entry.htm", "Summary", "SUMMARY OF KEY STEPS"},
};

} // namespace

// Built on the first call and kept in version_, so later calls return the stored text without
// reading the version again.
QString FRMMAINMENU::GETMYVERSION()
{
    if (version_.isEmpty()) {
        const data::VersionNumbers v = data::program_version();
        version_ = data::version_text(v.major, v.minor, v.revision);
    }
    return version_;
}

void FRMMAINMENU::MNUABOUT_Click()
{
    using BRELMOND::NL;
    ui::MsgBox(QStringLiteral("TORVEL SOFTWARE'S Plumevault!") + NL + NL
                   + QStringLiteral("The Plumevault presents species accounts, distribution maps, "
                                    "songs and photographs of the birds you watch, and features "
                                    "TORVEL Brelmonde 2000, the bird watcher's lifetime field "
                                    "notebook.")
                   + NL + QStringLiteral("Copyright (C) TORVEL Software. All rights reserved.") + NL
                   + QStringLiteral("Version ") + GETMYVERSION(),
               ui::vbInformation, QStringLiteral("About the Plumevault"));
}

void FRMMAINMENU::MNUCONTENTS_Click()
{
    ui::WinHelp(this, BRELMOND::WINHELP_FILE, ui::HELP_CONTENTS, 0);
}

void FRMMAINMENU::MNUSEARCH_Click()
{
    ui::WinHelp(this, BRELMOND::WINHELP_FILE, ui::HELP_PARTIALKEY, 0);
}

void FRMMAINMENU::MNUHOW_Click()
{
    ui::WinHelp(this, BRELMOND::WINHELP_FILE, ui::HELP_HELPONHELP, 0);
}

// Goes through the exit button's handler, so the quit question and the help viewer's closing both
// apply.
void FRMMAINMENU::MNUEXIT_Click()
{
    CMDMAINMENU_Click(3);
}

// The choice is saved before anything changes on screen. Only after the store takes it are the
// message, picture, menu text and INTRO_SHOW updated. Hiding the message shows the picture in
// basic mode only.
void FRMMAINMENU::MNUINTRO_Click()
{
    const bool hide = !Label1->isHidden();
    const QString show = hide ? QStringLiteral("N") : QStringLiteral("Y");
    // A choice the store refuses leaves the message as the store has it.
    if (!BRELMOND::saved_or_told([&] { BRELMOND::save_intro_show(show); }))
        return;
    if (hide) {
        Label1->hide();
        MNUINTRO->setText(QStringLiteral("Show &Introductory Message"));
        if (!advanced_mode())
            Image1->show();
    } else {
        Image1->hide();
        Label1->show();
        MNUINTRO->setText(QStringLiteral("Hide &Introductory Message"));
    }
    INTRO_SHOW = show;
}

void FRMMAINMENU::SHOW_LIFE_LIST_TOTAL()
{
    // A total of 42, for example, reads "Life List Total: 42".
    LBLLIFELIST->setText(QStringLiteral("Life List Total: ")
                         + QString::number(BRELMOND::LIFE_LIST_TOTAL));
}

// MNULL's check holds the state from before the click, because the menu lambda undoes Qt's toggle.
// Checked means the total is on display and this click hides it; otherwise the total is counted
// afresh and shown.
void FRMMAINMENU::MNULL_Click()
{
    using namespace BRELMOND;
    if (MNULL->isChecked()) {
        MNULL->setChecked(false);
        LIFE_LIST_SHOWN = false;
        LBLLIFELIST->hide();
        return;
    }
    MNULL->setChecked(true);
    LIFE_LIST_SHOWN = true;
    COUNT_LIFE_LIST();
}

// Opens the database named by DB_PATH each time, so after a tutorial switch it counts the
// tutorial's species. The single row of COUNT gives the total in field 0. The recordset is closed
// before its database.
void FRMMAINMENU::COUNT_LIFE_LIST()
{
    using namespace BRELMOND;
    // Counts SPECIES rows whose LIFER is exactly 'Y'.
    SQL_TEXT = QStringLiteral("SELECT COUNT(\"SPECIES_ID\") FROM SPECIES WHERE LIFER='")
               + QStringLiteral("Y") + QStringLiteral("'");
    ui::hourglass();
    try {
        SIGHTING_DB = DB_WORKSPACE->OpenDatabase(DB_PATH);
        REPORT_RS = SIGHTING_DB->OpenRecordset(SQL_TEXT, dao::RecordsetType::Dynaset);
        LIFE_LIST_TOTAL = REPORT_RS->Field(0).toInt();
    } catch (const dao::DbError &e) {
        // The error path returns before the label is touched, so the display keeps its old total.
        DB_OPEN_FAILED(e);
        return;
    }
    ui::arrow();
    SHOW_LIFE_LIST_TOTAL();
    LBLLIFELIST->show();
    repaint();
    close_quietly(REPORT_RS);
    close_quietly(SIGHTING_DB);
}

void FRMMAINMENU::MNUPRINTDOC_Click(int index)
{
    // Out-of-range indexes do nothing, so kDocuments is never read past its three rows.
    if (index < 0 || index > 2)
        return;
    const Document &doc = kDocuments[index];
    const long result = sys::ShellExecute(this, QStringLiteral("open"),
                                          sys::program_file(QString::fromUtf8(doc.file)), {}, {},
                                          sys::SW_MINIMIZE);
    // A result above 32 counts as opened; 32 or below gives the error message.
    if (result > 32)
        ui::MsgBox(QStringLiteral("Switch to the word processing application (it should be "
                                  "minimized on your task bar) to print the ")
                       + QString::fromUtf8(doc.name) + QStringLiteral(" out to your printer."),
                   ui::vbInformation, QStringLiteral("READY TO PRINT ") + QString::fromUtf8(doc.title));
    else
        ui::MsgBox(QStringLiteral("Error Opening File."), ui::vbCritical,
                   QStringLiteral("REQUEST CANCELLED"));
}

// The check mark still holds the state from before the click: unchecked starts the tutorial,
// checked ends it. Starting needs TUTORIAL.DTB in the program folder. It points DB_PATH at that
// file and disables compaction, repair, reference-book repair and backup until the tutorial ends.
void FRMMAINMENU::MNUTUTORIAL_Click()
{
    using namespace BRELMOND;
    if (!MNUTUTORIAL->isChecked()) {
        const QString tutorial = sys::program_file(QStringLiteral("TUTORIAL.DTB"));
        if (!sys::file_exists(tutorial)) {
            ui::MsgBox(QStringLiteral("The TUTORIAL.DTB file was not found; unable to start "
                                      "Tutorial."),
                       ui::vbCritical, QStringLiteral("DATABASE NOT FOUND"));
            return;
        }
        LBLBRELMONDE2000->setText(QStringLiteral("Tutorial is Now Active!"));
        ui::set_back_color(LBLBRELMONDE2000, Qt::white);
        MNUTUTORIAL->setChecked(true);
        MNUTUTORIAL->setText(QStringLiteral("End Brelmonde Tutorial"));
        // Every later open through DB_PATH, including COUNT_LIFE_LIST's, now reads the tutorial
        // database.
        DB_PATH = tutorial;
        MNU_TOOLS[0]->setEnabled(false);
        MNU_TOOLS[1]->setEnabled(false);
        MNU_REFBOOK_REPAIR->setEnabled(false);
        MNUBACKUP->setEnabled(false);
        // A total on display is the one of the database now open.
        if (LIFE_LIST_SHOWN)
            COUNT_LIFE_LIST();
        return;
    }
    // The headline is chosen by mode here because switch_to_advanced and switch_to_basic leave it
    // alone while the tutorial runs.
    LBLBRELMONDE2000->setText(
        advanced_mode() ? QStringLiteral("TORVEL Brelmonde 2000 Bird Sighting Database Menu Options:")
                        : QStringLiteral("Welcome to the Plumevault!"));
    ui::set_back_color(LBLBRELMONDE2000, ui::palette::Cyan);
    MNUTUTORIAL->setChecked(false);
    MNUTUTORIAL->setText(QStringLiteral("Start Brelmonde Tutorial"));
    // Back to the same sighting database that Form_Load named.
    DB_PATH = sys::program_file(QStringLiteral("BRELMOND.DTB"));
    MNU_TOOLS[0]->setEnabled(true);
    MNU_TOOLS[1]->setEnabled(true);
    MNU_REFBOOK_REPAIR->setEnabled(true);
    MNUBACKUP->setEnabled(true);
    if (LIFE_LIST_SHOWN)
        COUNT_LIFE_LIST();
}

} // namespace app
