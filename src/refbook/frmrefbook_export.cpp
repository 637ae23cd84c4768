// Species-code export: the codes of the current record set, for the species-list import.
#include "refbook/frmrefbook.h"

#include "data/brelmond.h"
#include "data/services.h"
#include "refbook/refbook_queries.h"
#include "sys/program_folder.h"
#include "sys/whole_file.h"
#include "ui/data_control.h"
#include "ui/dialogs.h"
#include "ui/screen.h"

namespace refbook {

using namespace BRELMOND;

void FRMREFBOOK::MNUEXPORT_Click()
{
    HIDE_PICK_LIST();
    MESSAGE_TEXT = QStringLiteral(
        "This operation will export the Species ID Codes (for the species in the current record set) "
        "to a file called TBEXPORT.TXT which can be imported as a Default List into your TORVEL "
        "Brelmonde Database.  Do you want to continue?");
    if (ui::MsgBox(MESSAGE_TEXT, ui::vbQuestion | ui::vbYesNo, QStringLiteral("CREATE EXPORT FILE?")) == ui::vbNo)
        return;

    ui::hourglass();
    for (;;) {
        try {
            REPORT_RS = REF_DB->OpenRecordset(DTAQUELMAR->RecordSource(), dao::RecordsetType::Dynaset);
            ui::arrow();
            if (REPORT_RS->BOF() && REPORT_RS->Eof()) {
                ui::MsgBox(QStringLiteral("Error opening recordset."), ui::vbCritical,
                           QStringLiteral("REQUEST CANCELLED"));
                close_quietly(REPORT_RS);
                return;
            }
            ui::hourglass();
            std::vector<QVariant> codes;
            REPORT_RS->MoveFirst();
            while (!REPORT_RS->Eof()) {
                codes.push_back(REPORT_RS->Field(QStringLiteral("SPECIES_ID")));
                REPORT_RS->MoveNext();
            }
            close_quietly(REPORT_RS);

            int skipped = 0;
            const QByteArray lines = species_code_lines(codes, &skipped);
            if (lines.isEmpty()) {
                // Every account of the set points nowhere: an empty list would import nothing.
                ui::arrow();
                ui::MsgBox(QStringLiteral("None of the species in the current record set is linked to a "
                                          "species of your Brelmonde database, so no file was written."),
                           ui::vbCritical, QStringLiteral("REQUEST CANCELLED"));
                return;
            }
            OUTPUT_PATH = sys::program_file(QStringLiteral("TBEXPORT.TXT"));
            // Whole or not at all: an export stopped part way leaves the earlier file.
            sys::write_whole_file(OUTPUT_PATH, lines);
            ui::arrow();

            MESSAGE_TEXT = QStringLiteral("Species codes successfully written to disk. Use TORVEL "
                                          "Brelmonde's Reference Form to import this list into the bird "
                                          "sighting database.");
            if (skipped > 0)
                MESSAGE_TEXT += NL + NL + Str(skipped).trimmed()
                                + QStringLiteral(" species not linked to your Brelmonde database "
                                                 "(see Synchronize Databases) had no code and were left out.");
            ui::MsgBox(MESSAGE_TEXT, ui::vbInformation, QStringLiteral("FILE CREATED!"));
            return;
        } catch (const dao::DbError &err) {
            close_quietly(REPORT_RS);
            if (HANDLE_ERROR(err) != 1) {
                REPORT_CLEANUP();
                return;
            }
        }
    }
}

} // namespace refbook
