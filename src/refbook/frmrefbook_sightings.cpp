// The user's own sightings of the species on display, and synchronisation of the account's
// pointer into the sighting database.
#include "refbook/frmrefbook.h"

#include "data/brelmond.h"
#include "data/services.h"
#include "refbook/refbook_queries.h"
#include "sys/program_folder.h"
#include "ui/data_control.h"
#include "ui/dialogs.h"
#include "ui/grid_list.h"
#include "ui/keys.h"
#include "ui/palette.h"
#include "ui/screen.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>

namespace refbook {

using namespace BRELMOND;

namespace {

// Title of every message in this file that ends a request, whether the request was cancelled or a
// database error stopped it.
const QString kRequestCancelled = QStringLiteral("REQUEST CANCELLED");

// The four widths add to 1.0 (0.25 + 0.10 + 0.10 + 0.55). They follow the order of the
// tab-separated fields that sighting_row builds: species, date, number, then location.
const std::vector<ui::GridColumn> kColumns = {
    {QStringLiteral("Species"), 0.25, ui::palette::Cyan.bgr},
    {QStringLiteral("Date"), 0.10, ui::palette::Green.bgr},
    {QStringLiteral("Number Seen"), 0.10, ui::palette::White.bgr},
    {QStringLiteral("Location, Remarks, Etc."), 0.55, ui::palette::Cyan.bgr},
};

// The tutorial's species are a practice copy: the book's pointers must never follow them.
bool tutorial_in_use()
{
    // Compares the two paths as files rather than as text, so two spellings of the tutorial's path
    // still count as the tutorial.
    return QFileInfo(DB_PATH) == QFileInfo(sys::program_file(QStringLiteral("TUTORIAL.DTB")));
}

} // namespace

// ---- My sightings --------------------------------------------------------------------------

void FRMREFBOOK::MNUSIGHTING_Click()
{
    // The pick list is closed first so it cannot stay over the report or the messages that follow.
    HIDE_PICK_LIST();
    // SPECIES_ID is the account's pointer into the sighting database. It stays Null until
    // synchronisation links the account.
    const QVariant pointer = current_field(QStringLiteral("SPECIES_ID"));
    if (pointer.isNull()) {
        // An account that points nowhere has no sightings to look for.
        ui::MsgBox(QStringLiteral("This species account is not linked to a species of your Brelmonde "
                                  "database.  Use Synchronize Databases on the FILE menu to link it."),
                   ui::vbInformation, QStringLiteral("NO MATCHING RECORDS"));
        FOCUS_DESCRIPTION();
        return;
    }

    // A DbError from opening, querying or reading lands in the catch below. Either way, the closes
    // after the try still run.
    try {
        // The sighting database is opened for this report only and is closed again before the
        // method returns.
        SIGHTING_DB = DB_WORKSPACE->OpenDatabase(DB_PATH);
        // The pointer goes into the query as a number; for example, 417 ends the text with
        // "SPECIES.SPECIES_ID = 417 ORDER BY DATE".
        SQL_TEXT = sightings_sql(pointer.toLongLong());
        {
            // The hourglass lasts only for this block, so the cursor is back to normal before any
            // message appears.
            ui::HourglassScope wait;
            REPORT_RS = SIGHTING_DB->OpenRecordset(SQL_TEXT, dao::RecordsetType::Dynaset);
        }
        // BOF and EOF together mean the query returned no rows.
        if (REPORT_RS->BOF() && REPORT_RS->Eof()) {
            ui::MsgBox(QStringLiteral("No records match search criteria."), ui::vbInformation,
                       QStringLiteral("NO MATCHING RECORDS"));
        } else {
            // The rows are read before anything on screen changes, so a failure leaves the
            // window browsing.
            QStringList rows;
            {
                ui::HourglassScope wait;
                // Reading starts from the first row, whatever row the open left current.
                REPORT_RS->MoveFirst();
                while (!REPORT_RS->Eof()) {
                    rows << sighting_row(*REPORT_RS);
                    REPORT_RS->MoveNext();
                }
            }
            // LBLRECORD[0] holds the name of the displayed account, so the report is titled after
            // it.
            SIGHTING_LIST_TITLE = QStringLiteral("TORVEL Brelmonde: Detailed Report for ") + LBLRECORD[0]->text();
            ui::fill_screen(this);
            // Hides the book's controls, locks its menus and sizes the list before it is filled.
            OPEN_SIGHTING_LIST();
            // Cleared first so that rows from an earlier report never stay under the new title.
            LSTREP->Clear();
            LSTREP->setup(SIGHTING_LIST_TITLE, kColumns);
            for (const QString &row : rows)
                LSTREP->AddItem(row);
            LSTREP->show();
            // The list takes focus so that Escape reaches LSTREP_KeyPress.
            LSTREP->setFocus();
        }
    } catch (const dao::DbError &err) {
        ui::MsgBox(error_line(err), ui::vbOKOnly, kRequestCancelled);
    }
    // The recordset closes before its database. The list already holds the rows as text, so
    // closing both leaves the report on screen.
    close_quietly(REPORT_RS);
    close_quietly(SIGHTING_DB);
    // Focus returns to the description only when no list opened: no rows were found, or an error
    // occurred.
    if (!sighting_list_open())
        FOCUS_DESCRIPTION();
}

void FRMREFBOOK::OPEN_SIGHTING_LIST()
{
    SET_VISIBLE_ALL(false);
    lock_menus();
    // The list covers 95% of the window's width and 90% of its height, converted from pixels to
    // twips.
    ui::set_geometry_twips(LSTREP, 0, 0, 0.95 * ui::pixels_to_twips_x(width()),
                           0.9 * ui::pixels_to_twips_y(height()));
}

void FRMREFBOOK::LSTREP_KeyPress(int &KeyAscii)
{
    if (KeyAscii == ui::vbKeyEscape) {
        // Setting KeyAscii to 0 consumes the Escape key, so nothing else handles it after the list
        // closes.
        KeyAscii = 0;
        CLOSE_SIGHTING_LIST();
    }
}

// Reverses OPEN_SIGHTING_LIST: the list is emptied and hidden, the controls are shown, the menus
// are unlocked and the browsing layout is restored.
void FRMREFBOOK::CLOSE_SIGHTING_LIST()
{
    LSTREP->Clear();
    LSTREP->hide();
    SET_VISIBLE_ALL(true);
    unlock_menus();
    place_for_browsing();
    FOCUS_DESCRIPTION();
}

// ---- Synchronisation -----------------------------------------------------------------------

void FRMREFBOOK::MNUSYNCHRONIZE_Click()
{
    HIDE_PICK_LIST();
    // Checked before any database opens, so a refusal needs nothing closed.
    if (tutorial_in_use()) {
        ui::MsgBox(QStringLiteral("The tutorial database is in use.  Its species are a practice copy, "
                                  "so the Reference Book can not be linked to them.  Turn the tutorial "
                                  "off on the Main Menu's HELP menu, then synchronize again."),
                   ui::vbInformation, kRequestCancelled);
        return;
    }
    try {
        const QVariant keyValue = current_field(QStringLiteral("KEY_ID"));
        // A Null KEY_ID is raised as "no current record": there is no account whose pointer could
        // change.
        if (keyValue.isNull())
            basic::raise(basic::ErrNoCurrentRecord);
        const qint32 key = static_cast<qint32>(keyValue.toLongLong());
        const QVariant pointer = current_field(QStringLiteral("SPECIES_ID"));

        // This recordset is the book's own SPECIES table in REF_DB, the one that gets edited.
        // REPORT_RS below reads the sighting database's SPECIES table, where the new pointer is
        // looked up.
        SYNC_SPECIES_RS = REF_DB->OpenRecordset(QStringLiteral("SELECT * FROM SPECIES ORDER BY CLO"));
        SIGHTING_DB = DB_WORKSPACE->OpenDatabase(DB_PATH);
        SQL_TEXT = QStringLiteral("SELECT SPEC_NAME, SPECIES_ID FROM SPECIES ORDER BY SPECIES_ID");
        {
            ui::HourglassScope wait;
            REPORT_RS = SIGHTING_DB->OpenRecordset(SQL_TEXT, dao::RecordsetType::Dynaset);
        }
        if (REPORT_RS->BOF() && REPORT_RS->Eof()) {
            ui::MsgBox(QStringLiteral("Your Brelmonde database holds no species, so there is nothing "
                                      "this record could point to."),
                       ui::vbCritical, kRequestCancelled);
            // Each early return closes all three handles through CLOSE_SYNC_RECORDSETS.
            CLOSE_SYNC_RECORDSETS();
            return;
        }

        // An account that points nowhere is offered as pointing to "no species".
        QString currentName = QStringLiteral("no species");
        if (!pointer.isNull()) {
            // A pointer that matches no species in the sighting database is also shown as "no
            // species".
            REPORT_RS->FindFirst(QStringLiteral("SPECIES_ID = ") + Str(pointer.toLongLong()));
            if (!REPORT_RS->NoMatch())
                currentName = REPORT_RS->Field(QStringLiteral("SPEC_NAME")).toString();
        }

        if (ui::MsgBox(QStringLiteral("The current record in the Reference Book points to ") + currentName
                           + QStringLiteral(" in your Brelmonde Bird Sighting Database.") + NL + NL
                           + QStringLiteral("Do you wish to change the pointer to a different species "
                                            "in your Brelmonde Database?"),
                       ui::vbQuestion | ui::vbYesNo, QStringLiteral("ARE YOU SURE YOU WANT TO CONTINUE?"))
            == ui::vbNo) {
            CLOSE_SYNC_RECORDSETS();
            return;
        }

        // The current name is offered as the default. Trimming makes an answer of spaces alone
        // count as empty.
        const QString answer =
            ui::InputBox(QStringLiteral("Enter the name of the species in the Brelmonde Database that "
                                        "you want this record to point to:"),
                         QStringLiteral("ENTER SPECIES NAME"), currentName)
                .trimmed();
        if (answer.isEmpty()) {
            ui::MsgBox(QStringLiteral("Null value specified; request cancelled."), ui::vbInformation,
                       kRequestCancelled);
            CLOSE_SYNC_RECORDSETS();
            return;
        }

        REPORT_RS->FindFirst(exact_name_criterion(answer));
        if (REPORT_RS->NoMatch()) {
            ui::MsgBox(QStringLiteral("Can not locate species named ") + answer
                           + QStringLiteral(" in the Brelmonde database."),
                       ui::vbCritical, kRequestCancelled);
            CLOSE_SYNC_RECORDSETS();
            return;
        }
        // Read now, while REPORT_RS is still positioned on the matched species.
        const qint64 newPointer = REPORT_RS->Field(QStringLiteral("SPECIES_ID")).toLongLong();

        // Kept so that the same account can be found again in the data control after its refresh.
        const QString keyCriterion = QStringLiteral("KEY_ID = ") + Str(key);
        // The account is found in a separate recordset, so the data control's own position is not
        // moved while editing.
        SYNC_SPECIES_RS->FindFirst(keyCriterion);
        if (SYNC_SPECIES_RS->NoMatch()) {
            ui::MsgBox(QStringLiteral("Error locating species in BMREF database."), ui::vbCritical,
                       kRequestCancelled);
            CLOSE_SYNC_RECORDSETS();
            return;
        }

        {
            // commit is reached only if Edit, SetField and Update all return without throwing.
            dao::Transaction transaction(*DB_WORKSPACE);
            SYNC_SPECIES_RS->Edit();
            SYNC_SPECIES_RS->SetField(QStringLiteral("SPECIES_ID"), newPointer);
            SYNC_SPECIES_RS->Update();
            transaction.commit();
        }

        // The same account again, now with its new pointer.
        DTAQUELMAR->Refresh();
        ui::DcRecordset &rs = DTAQUELMAR->Recordset();
        // FindFirst and MoveFirst are only tried when the refreshed set has rows.
        if (!(rs.BOF() && rs.Eof())) {
            rs.FindFirst(keyCriterion);
            if (rs.NoMatch())
                rs.MoveFirst();
        }
        ui::MsgBox(QStringLiteral("Your Reference Book has been successfully updated."), ui::vbInformation,
                   QStringLiteral("OPERATION SUCCESSFUL"));
        CLOSE_SYNC_RECORDSETS();
    } catch (const dao::DbError &err) {
        ui::MsgBox(QStringLiteral("ERROR UPDATING RECORD: ") + Str(err.number()) + QLatin1Char(' ') + err.text(),
                   ui::vbOKOnly, kRequestCancelled);
        CLOSE_SYNC_RECORDSETS();
    }
}

// Each recordset closes before the database holding it. REF_DB itself stays open.
void FRMREFBOOK::CLOSE_SYNC_RECORDSETS()
{
    close_quietly(SYNC_SPECIES_RS);
    close_quietly(REPORT_RS);
    close_quietly(SIGHTING_DB);
}

} // namespace refbook
