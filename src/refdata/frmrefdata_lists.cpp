// Species lists in the reference-data editor: importing a list from a species-code file,
// adding members by code, going to a list's first member, and the species view switch.

#include "refdata/frmrefdata.h"

#include "data/brelmond.h"
#include "data/services.h"
#include "db/jet_sql.h"
#include "refdata/ref_tables.h"
#include "refdata/species_lists.h"
#include "sys/program_folder.h"
#include "sys/basic_text.h"
#include "ui/bound_text_box.h"
#include "ui/data_control.h"
#include "ui/dialogs.h"
#include "ui/keys.h"
#include "ui/list_box.h"
#include "ui/screen.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace refdata {

using namespace BRELMOND;
using ui::MsgBox;

bool FRMREFDATA::refuse_while_modified()
{
    CHECK_RECORD_CHANGED();
    if (edit_mode() == dao::dbEditNone && !RECORD_CHANGED)
        return false;
    MsgBox(QStringLiteral("This record has been modified. Changes must be saved or abandoned before "
                          "you can use this function."),
           ui::vbCritical, QStringLiteral("REQUEST CANCELLED"));
    REF_RESET_FOCUS();
    return true;
}

// ---- Import ----------------------------------------------------------------------------------

void FRMREFDATA::MNUIMPORT_Click()
{
    // Import runs only from a clean record, because it disables the data control and refreshes it
    // when the import ends.
    if (refuse_while_modified())
        return;
    // The flag is set only here and cleared only in END_IMPORT, so it marks the whole span from
    // opening the list to ending the import.
    importMode_ = true;
    // Only the list and its OK button respond until the import ends.
    set_records_menu_enabled(false);
    MNUTABLES->menuAction()->setEnabled(false);
    // END_IMPORT re-enables this same set of controls, so the two lists must match or a control
    // stays disabled after an import.
    SET_ENABLED(false, {CMDDELETE, CMDSAVE, CMDEXIT, CMDFIND, CMDADDNEW, MNUSPECLIST, TXT1, TXT2});
    LBLIMPORT->show();
    CMDOK->show();
    // Clearing both the selection and the index makes CMDOK_Click refuse until the user picks an
    // entry.
    LSTIMPORT->clearSelection();
    LSTIMPORT->setListIndex(-1);
    LSTIMPORT->show();
    LSTIMPORT->raise();
    LSTIMPORT->setFocus();
    // With the data control disabled, the record cannot move while the import list is shown.
    DTAREF->setEnabled(false);
}

// Enter acts as the OK button and Escape cancels the import. KeyAscii is set to 0 so the key does
// nothing more in the list.
void FRMREFDATA::LSTIMPORT_KeyPress(int &KeyAscii)
{
    if (KeyAscii == ui::vbKeyReturn) {
        KeyAscii = 0;
        CMDOK_Click();
    } else if (KeyAscii == ui::vbKeyEscape) {
        KeyAscii = 0;
        END_IMPORT();
    }
}

// The entry's index chooses where the species codes come from. Indices below the count of regional
// lists take a shipped list's code, name and file. Any later entry asks for a file, a name and a
// code. The code is then checked against LIST_NAME, the file is read, and the list row and its
// members are added inside one transaction.
void FRMREFDATA::CMDOK_Click()
{
    const int selected = LSTIMPORT->ListIndex();
    // An index of -1, as set when the import opened, or an index whose item is not selected, both
    // mean that nothing has been chosen.
    if (selected < 0 || !LSTIMPORT->Selected(selected)) {
        MsgBox(QStringLiteral("A Default List Name must first be selected from the list (Press [ESC] "
                              "to Cancel Operation)."),
               ui::vbInformation, QStringLiteral("REQUEST CANCELLED"));
        LSTIMPORT->setFocus();
        return;
    }

    QString code;
    QString name;
    QString path;      // where the file is read from
    QString shownFile; // how the messages name it
    const std::vector<RegionalList> &regional = regional_lists();
    // Example: with three regional lists, indices 0 to 2 take a shipped list and index 3 goes on
    // to the file dialog.
    if (selected < int(regional.size())) {
        const RegionalList &list = regional[size_t(selected)];
        code = list.listId;
        name = list.entry;
        shownFile = list.fileName;
        // The shipped lists live beside the program, wherever the current folder is.
        path = sys::program_file(list.fileName);
    } else {
        ui::FileDialogRequest request;
        request.title = QStringLiteral("Select Import File ...");
        request.filter = QStringLiteral("Text (*.txt)|*.txt|All Files (*.*)|*.*");
        request.initialDir = sys::program_folder();
        // A cancelled dialog gives an empty path after trimming, which ends the import below.
        path = ui::dialogs().openFile(request).trimmed();
        if (path.isEmpty()) {
            MsgBox(QStringLiteral("Error: no file name specified; unable to continue."), ui::vbCritical,
                   QStringLiteral("REQUEST CANCELLED"));
            END_IMPORT();
            return;
        }
        shownFile = path;
        name = ui::InputBox(QStringLiteral("Please enter the NAME you would like to assign to this "
                                           "default list (limited to 25 characters):"),
                            QStringLiteral("SPECIFY NAME OF DEFAULT LIST"))
                   .trimmed();
        if (name.isEmpty()) {
            MsgBox(QStringLiteral("Error: No name was assigned to this default list; unable to continue."),
                   ui::vbCritical, QStringLiteral("REQUEST CANCELLED"));
            END_IMPORT();
            return;
        }
        // The name is cut after trimming, so a 30-character name keeps its first 25 characters.
        name = name.left(25);
        // The code is uppercased and then trimmed, so " abc " becomes "ABC". Cutting it at 380
        // keeps "ABC" out of "ABCDE".
        code = ui::InputBox(QStringLiteral("Please enter the ID Code you wish to assign to this "
                                           "default list (limited to 3 characters): "),
                            QStringLiteral("SPECIFY ID CODE FOR DEFAULT LIST"))
                   .toUpper()
                   .trimmed();
        if (code.isEmpty()) {
            MsgBox(QStringLiteral("Error: no ID Code specified; unable to continue."), ui::vbCritical,
                   QStringLiteral("REQUEST CANCELLED"));
            END_IMPORT();
            return;
        }
        code = code.left(3);
    }

    try {
        // Both are table-type recordsets with an index set, which Seek needs. They stay open until
        // END_IMPORT closes them.
        IMPORT_LIST_RS = SIGHTING_DB->OpenRecordset(QStringLiteral("LIST_NAME"), dao::RecordsetType::Table);
        IMPORT_LIST_RS->SetIndex(QStringLiteral("LISTX"));
        SPECIES_LIST_RS = SIGHTING_DB->OpenRecordset(QStringLiteral("SPECIES_LIST"), dao::RecordsetType::Table);
        SPECIES_LIST_RS->SetIndex(QStringLiteral("SLX"));

        IMPORT_LIST_RS->Seek(QStringLiteral("="), code);
        // NoMatch false means the code is already used by a list, so the user must confirm before
        // going on.
        if (!IMPORT_LIST_RS->NoMatch()) {
            if (MsgBox(QStringLiteral("A list may already be identified for ") + name
                           + QStringLiteral(".  Do you still wish to continue?"),
                       ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2,
                       QStringLiteral("POSSIBLE DUPLICATE RECORD FOUND"))
                != ui::vbYes) {
                END_IMPORT();
                return;
            }
            // Only one retry is made: "ABC" becomes "ABC1", and if that code is also found the
            // import stops. The suffix can make the code four characters long.
            code += QLatin1Char('1');
            // The second code may be taken too (a third import of one region).
            IMPORT_LIST_RS->Seek(QStringLiteral("="), code);
            if (!IMPORT_LIST_RS->NoMatch()) {
                MsgBox(QStringLiteral("The ID Code ") + code
                           + QStringLiteral(" is also in use by another list; unable to continue."),
                       ui::vbCritical, QStringLiteral("POSSIBLE DUPLICATE RECORD FOUND"));
                END_IMPORT();
                return;
            }
        }

        // The file is read only after the code is settled. An empty result stops the import before
        // any row is written.
        const QStringList lines = read_species_code_lines(path);
        if (lines.isEmpty()) {
            MsgBox(QStringLiteral("No data currently exists in file: ") + shownFile
                       + QStringLiteral("; unable to continue."),
                   ui::vbCritical, QStringLiteral("FILE IS EMPTY"));
            END_IMPORT();
            return;
        }

        // The list row and every member go in together or not at all.
        dao::Transaction work(*DB_WORKSPACE);
        // The list row is added before any member that carries its code.
        IMPORT_LIST_RS->AddNew();
        IMPORT_LIST_RS->SetField(QStringLiteral("LIST_ID"), code);
        IMPORT_LIST_RS->SetField(QStringLiteral("LIST_NAME"), name);
        IMPORT_LIST_RS->Update();
        int count = 0;
        // The hourglass stays up for the whole loop. skip switches to the arrow for its message
        // and then back.
        ui::hourglass();

        const auto skip = [](const QString &text) {
            ui::arrow();
            MsgBox(text, ui::vbInformation, QStringLiteral("RECORD SKIPPED"));
            ui::hourglass();
        };
        const auto unknown_code = [](double value) {
            return QStringLiteral("ERROR: Species record for code ") + code_text(value)
                   + QStringLiteral(" can not be found in Species Table.");
        };
        for (const QString &line : lines) {
            // Each line becomes a numeric code. A code with no species record is reported and
            // skipped, and is not counted.
            const double value = species_code_value(line);
            const std::optional<int> species = species_code(value);
            if (!species) {
                skip(unknown_code(value));
                continue;
            }
            // Duplicate-key and related-record errors skip only this member. Any other database
            // error is rethrown to the outer catch, which ends the import with an error message.
            try {
                SPECIES_LIST_RS->AddNew();
                SPECIES_LIST_RS->SetField(QStringLiteral("LIST_ID"), code);
                SPECIES_LIST_RS->SetField(QStringLiteral("SPECIES_ID"), *species);
                SPECIES_LIST_RS->Update();
                // count holds only members whose Update succeeded. Example: 100 lines with 2
                // unknown codes and 1 duplicate report 97 records.
                ++count;
            } catch (const dao::DbError &err) {
                if (err.number() != dao::ErrDuplicateKey && err.number() != dao::ErrRelatedRecord)
                    throw;
                try {
                    // CancelUpdate drops the failed new row so the next AddNew starts clean. An
                    // error from CancelUpdate itself is ignored.
                    SPECIES_LIST_RS->CancelUpdate();
                } catch (const dao::DbError &) {
                }
                if (err.number() == dao::ErrDuplicateKey)
                    skip(QStringLiteral("ERROR: Duplicate record found when importing species number ")
                         + code_text(value) + QLatin1Char('.'));
                else
                    skip(unknown_code(value));
            }
        }

        // A commit that fails is the import failing: it rolls back and says so below.
        work.commit();
        ui::arrow();
        MsgBox(QString::number(count) + QStringLiteral(" records added to SPECIES_LIST table for ") + name
                   + QStringLiteral(" list."),
               ui::vbInformation, QStringLiteral("IMPORT FUNCTION COMPLETED!"));
        // Every exit from this method after a selection was made goes through END_IMPORT: success,
        // the cancel messages, and the error catch.
        END_IMPORT();
    } catch (const dao::DbError &err) {
        ui::arrow();
        MsgBox(error_line(err), ui::vbOKOnly, QStringLiteral("IMPORT ERROR"));
        END_IMPORT();
    }
}

// END_IMPORT undoes what MNUIMPORT_Click set up. It closes both import recordsets, restores the
// menus and buttons, hides the import list, clears importMode_ and re-enables the data control.
void FRMREFDATA::END_IMPORT()
{
    close_quietly(IMPORT_LIST_RS);
    close_quietly(SPECIES_LIST_RS);
    set_records_menu_enabled(true);
    MNUTABLES->menuAction()->setEnabled(true);
    SET_ENABLED(true, {CMDDELETE, CMDSAVE, CMDEXIT, CMDFIND, CMDADDNEW, MNUSPECLIST, TXT1, TXT2});
    SET_VISIBLE(false, {LSTIMPORT, LBLIMPORT, CMDOK});
    importMode_ = false;
    DTAREF->setEnabled(true);
    // A new list takes its place in name order; the first list shows.
    try {
        // An error from this refresh is ignored, so the controls restored above stay restored.
        DTAREF->Refresh();
    } catch (const dao::DbError &) {
    }
    ui::arrow();
}

// ---- Adding members by code -------------------------------------------------------------------

void FRMREFDATA::MNUSPECLIST_Click()
{
    // The method works only on the list-name table, when no row is being added and rows exist,
    // because the current row supplies the list's code and name.
    if (CURRENT_TABLE != QLatin1String("NLIST") || adding() || row_source_empty())
        return;
    QString id;
    QString name;
    try {
        // If either field cannot be read, the method returns without showing anything.
        id = DTAREF->Recordset().Field(QStringLiteral("LIST_ID")).toString();
        name = DTAREF->Recordset().Field(QStringLiteral("LIST_NAME")).toString();
    } catch (const dao::DbError &) {
        return;
    }
    name = sys::RTrim(name);

    // The code is trimmed and uppercased before comparing, so " lf" is refused as well.
    if (id.trimmed().toUpper() == QLatin1String("LF")) {
        MsgBox(QStringLiteral("Your Life List is automatically maintained by TORVEL Brelmonde. There is "
                              "no need to manually add species to the list."),
               ui::vbCritical, QStringLiteral("PRESS \"OK\" TO CONTINUE"));
        REF_RESET_FOCUS();
        return;
    }
    MsgBox(QStringLiteral("To use this function, you must enter a Species ID code, when prompted, for "
                          "each species you wish to add to the ")
               + name
               + QStringLiteral(" list. Press \"Cancel\" when you are finished adding species to the list."),
           ui::vbInformation, QStringLiteral("PRESS \"OK\" TO ACKNOWLEDGE MESSAGE"));

    // stop closes the member recordset and returns focus. Both the cancel path and the error path
    // use it.
    const auto stop = [this] {
        close_quietly(SPECIES_LIST_RS);
        REF_RESET_FOCUS();
    };
    try {
        SPECIES_LIST_RS = SIGHTING_DB->OpenRecordset(QStringLiteral("SPECIES_LIST"), dao::RecordsetType::Table);
        SPECIES_LIST_RS->SetIndex(QStringLiteral("SLX"));
        // The prompt repeats until the entered value is 0. That is the only normal way out of the
        // loop.
        for (;;) {
            const double value = Val(ui::InputBox(
                QStringLiteral("Enter the Species ID Code for the species you wish to add to this list:"),
                QStringLiteral("ADDING TO ") + name.toUpper() + QStringLiteral(" LIST.")));
            if (value == 0) {
                MsgBox(QStringLiteral("Invalid Code or Request Cancelled."), ui::vbInformation,
                       QStringLiteral("REQUEST CANCELLED"));
                stop();
                return;
            }
            try {
                SPECIES_LIST_RS->AddNew();
                SPECIES_LIST_RS->SetField(QStringLiteral("LIST_ID"), id);
                // The value as typed: a fraction is no species, never the species below it.
                SPECIES_LIST_RS->SetField(QStringLiteral("SPECIES_ID"), value);
                SPECIES_LIST_RS->Update();
            } catch (const dao::DbError &err) {
                // Duplicate-key and related-record errors keep the loop running so another code
                // can be typed. Any other database error leaves the loop through the outer catch.
                if (err.number() != dao::ErrDuplicateKey && err.number() != dao::ErrRelatedRecord)
                    throw;
                try {
                    SPECIES_LIST_RS->CancelUpdate();
                } catch (const dao::DbError &) {
                }
                if (err.number() == dao::ErrDuplicateKey)
                    MsgBox(QStringLiteral("Duplicate Key in Index.  Please enter another value."),
                           ui::vbCritical, QStringLiteral("DUPLICATE KEY ERROR"));
                else
                    MsgBox(err.text() + QStringLiteral(".  Please enter a correct value."), ui::vbCritical,
                           QStringLiteral("DATABASE INTEGRITY ERROR"));
            }
        }
    } catch (const dao::DbError &err) {
        MsgBox(error_line(err), ui::vbOKOnly, QStringLiteral("ZUD17"));
        stop();
    }
}

// ---- First member of a list -----------------------------------------------------------------------

void FRMREFDATA::MNUGOTOSTART_Click()
{
    // The list code is uppercased and trimmed, so typing " abc " searches for ABC. A blank answer
    // cancels the search.
    const QString code = ui::InputBox(QStringLiteral("Please enter the List Name ID code for the record "
                                                     "you want to find:"),
                                      QStringLiteral("FIND A RECORD"))
                             .toUpper()
                             .trimmed();
    if (code.isEmpty()) {
        MsgBox(QStringLiteral("Null value specified; request cancelled."), ui::vbInformation,
               QStringLiteral("FIND CANCELLED"));
        REF_RESET_FOCUS();
        return;
    }
    try {
        // Searching from the first row finds the earliest row in the current record source whose
        // LIST_ID matches.
        if (!find_row(QStringLiteral("LIST_ID =") + jet::quote(code), FindFrom::First))
            MsgBox(QStringLiteral("No matching records found."), ui::vbInformation,
                   QStringLiteral("SEARCH FAILED"));
    } catch (const dao::DbError &err) {
        report_find_error(err);
    }
    // Focus is reset after every outcome: found, not found, or error.
    REF_RESET_FOCUS();
}

// ---- Species view --------------------------------------------------------------------------------

void FRMREFDATA::MNUINVOKE_Click()
{
    // The request names the other view: D when the world list is shown, W otherwise. set_up_mode
    // reads it only when REQUESTED_TABLE is SPECIES1.
    LIST_REQUEST = WORLD_LIST_SHOWN ? QStringLiteral("D") : QStringLiteral("W");
    REQUESTED_TABLE = QStringLiteral("SPECIES1");
    SETUP_TABLE();
}

} // namespace refdata
