// Species split and merge: each sighting of the species on screen is offered once and, when
// the user agrees, re-pointed to the other species in a transaction of its own.

#include "refdata/frmrefdata.h"

#include "data/brelmond.h"
#include "data/services.h"
#include "refdata/species_split.h"
#include "sys/basic_text.h"
#include "ui/data_control.h"
#include "ui/dialogs.h"
#include "ui/two_column_combo.h"

namespace refdata {

using namespace BRELMOND;
using ui::MsgBox;

// Runs the split (any Index but 1) or the merge (Index 1) of the species on screen. It reads the
// current species and asks for the other species' code, then checks it against SPECIES_RS and asks
// for confirmation. It then collects every sighting of the old species and offers each one. Each
// accepted sighting is re-pointed in its own transaction, and the function finally reports how
// many were changed.
void FRMREFDATA::MNUSPLIT_Click(int Index)
{
    // Split and merge share one path and differ only in their texts and in the closing advice,
    // which only a merge shows.
    const bool merge = Index == 1;
    const QString title = merge ? QStringLiteral("SPECIES MERGE FUNCTION")
                                : QStringLiteral("SPECIES SPLIT FUNCTION");
    // Nothing is asked while refuse_while_modified reports true.
    if (refuse_while_modified())
        return;
    if (MsgBox(QStringLiteral("WARNING: USE OF THIS FUNCTION MAY MAKE SIGNIFICANT CHANGES TO THE "
                              "DATABASE!  DO YOU WISH TO CONTINUE?"),
               ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2, title)
        != ui::vbYes) {
        REF_RESET_FOCUS();
        return;
    }

    int oldCode = 0;
    QString oldName;
    try {
        // A DbError while reading the current row ends the function without a message.
        oldCode = DTAREF->Recordset().Field(QStringLiteral("SPECIES_ID")).toInt();
        oldName = DTAREF->Recordset().Field(QStringLiteral("SPEC_NAME")).toString();
    } catch (const dao::DbError &) {
        REF_RESET_FOCUS();
        return;
    }
    oldName = sys::RTrim(oldName);

    const QString prompt = merge ? QStringLiteral("Enter the Species ID code for the species that ")
                                       + oldName + QStringLiteral(" was merged with:")
                                 : QStringLiteral("Enter the Species ID code for the new species:");
    double typed = 0;
    try {
        typed = Val(ui::InputBox(prompt, title));
    } catch (const dao::DbError &) {
        typed = -1; // a number too large for any species
    }
    // Zero covers both cases the message names: a cancelled box and a typed 0.
    if (typed == 0) {
        MsgBox(QStringLiteral("Request Cancelled or Zero Value Specified."), ui::vbInformation,
               QStringLiteral("REQUEST CANCELLED"));
        REF_RESET_FOCUS();
        return;
    }
    // The typed value is compared as a double with the current code, so typing 12 for species 12
    // is refused: a species cannot be split into or merged with itself.
    if (typed == double(oldCode)) {
        MsgBox(QStringLiteral("Value entered already exists for the current species."), ui::vbCritical,
               QStringLiteral("REQUEST CANCELLED"));
        REF_RESET_FOCUS();
        return;
    }
    QString newName;
    int newCode = 0;
    bool found = false;
    try {
        // The typed value is sought on SPECIES_RS's current index, and NoMatch decides whether it
        // was found. A DbError here is treated the same as no match.
        SPECIES_RS->Seek(QStringLiteral("="), typed);
        found = !SPECIES_RS->NoMatch();
        if (found) {
            newName = SPECIES_RS->Field(QStringLiteral("SPEC_NAME")).toString();
            newCode = SPECIES_RS->Field(QStringLiteral("SPECIES_ID")).toInt();
        }
    } catch (const dao::DbError &) {
        found = false; // a value no id can hold
    }
    if (!found) {
        MsgBox(QStringLiteral("Invalid Species ID code specified.  No matching records found."),
               ui::vbInformation, QStringLiteral("REQUEST CANCELLED"));
        REF_RESET_FOCUS();
        return;
    }
    // Trimmed like oldName so the confirmation and per-row messages read without trailing blanks.
    newName = sys::RTrim(newName);

    if (MsgBox(QStringLiteral("You have specified that ") + oldName
                   + (merge ? QStringLiteral(" has been merged with: ")
                            : QStringLiteral(" has been split to include: "))
                   + newName + QStringLiteral(".  Is this correct?"),
               ui::vbYesNo | ui::vbQuestion, QStringLiteral("CONFIRM SETTINGS"))
        != ui::vbYes) {
        MsgBox(merge ? QStringLiteral("SPECIES MERGE FUNCTION CANCELLED")
                     : QStringLiteral("SPECIES SPLIT FUNCTION CANCELLED"),
               ui::vbInformation, QStringLiteral("PRESS \"OK\" TO CONTINUE"));
        REF_RESET_FOCUS();
        return;
    }

    // Called only after the sighting work ends normally, because the old species row is never
    // deleted here. It is skipped on the error path.
    const auto merge_advice = [&] {
        if (merge)
            MsgBox(QStringLiteral("The record for ") + oldName
                       + QStringLiteral(" should be deleted from the SPECIES table."),
                   ui::vbInformation, QStringLiteral("SPECIES MERGE FUNCTION"));
    };
    // Closes both work recordsets. It is called on every exit once they may have been opened,
    // including the outer error handler.
    const auto close_work = [] {
        close_quietly(CENSUS_RS);
        close_quietly(SIGHTING_RS);
    };

    int count = 0;
    try {
        // CENSUS is opened with CENSUSX set for visit_of, and SIGHTING with SIGHTINGX2 set for
        // collecting the old species' sightings.
        CENSUS_RS = SIGHTING_DB->OpenRecordset(QStringLiteral("CENSUS"), dao::RecordsetType::Table);
        CENSUS_RS->SetIndex(QStringLiteral("CENSUSX"));
        SIGHTING_RS = SIGHTING_DB->OpenRecordset(QStringLiteral("SIGHTING"), dao::RecordsetType::Table);
        SIGHTING_RS->SetIndex(QStringLiteral("SIGHTINGX2"));

        // Taken before the first change: a re-pointed row moves in this index, so walking
        // the index itself would skip rows or meet them twice.
        const std::vector<SightingKey> sightings = sightings_of_species(*SIGHTING_RS, oldCode);
        if (sightings.empty()) {
            MsgBox(QStringLiteral("No records require updating in the SIGHTING table."),
                   ui::vbInformation, QStringLiteral("FUNCTION COMPLETED"));
            REF_RESET_FOCUS();
            close_work();
            merge_advice();
            return;
        }
        // The keys were collected through SIGHTINGX2. The rows are re-pointed with SIGHTINGX set.
        SIGHTING_RS->SetIndex(QStringLiteral("SIGHTINGX"));

        // Each sighting is offered once, with No as the default button. A No leaves that row
        // unchanged and moves to the next one.
        for (const SightingKey &key : sightings) {
            const SightingVisit visit = visit_of(key, *CENSUS_RS, *SITE_RS);
            const QString date = visit_date_text(visit.date);
            if (MsgBox(QStringLiteral("A record exists for ") + oldName + QStringLiteral(", seen on ") + date
                           + QStringLiteral(" at ") + visit.siteName
                           + QStringLiteral(".  Should this record be changed to reflect an occurrence of ")
                           + newName + QStringLiteral("?"),
                       ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2,
                       QStringLiteral("UPDATE THIS RECORD?"))
                != ui::vbYes)
                continue;
            try {
                // count rises only after commit, so it counts committed rows only. Rows committed
                // before a later failure stay committed.
                dao::Transaction work(*DB_WORKSPACE);
                repoint_sighting(*SIGHTING_RS, key, newCode);
                work.commit();
                ++count;
            } catch (const dao::DbError &err) {
                // Only a duplicate key is reported and skipped. Any other error escapes to the
                // outer handler, which ends the whole run.
                if (err.number() != dao::ErrDuplicateKey)
                    throw;
                // Its census already holds the other species in that area.
                MsgBox(QStringLiteral("Error updating record for ") + Str(key.number).trimmed()
                           + QStringLiteral(" individuals seen on: ") + date + QStringLiteral("."),
                       ui::vbExclamation, QStringLiteral("PLEASE NOTE ERROR!"));
            }
        }
    } catch (const dao::DbError &err) {
        // On an engine error the error is shown, the editor is refreshed onto a new row, the combo
        // is cleared and the recordsets are closed. No count is reported and no merge advice is
        // shown.
        MsgBox(error_line(err), ui::vbOKOnly, QStringLiteral("OPERATION NOT COMPLETED!--ZUD18"));
        try {
            DTAREF->Refresh();
            DTAREF->Recordset().AddNew();
        } catch (const dao::DbError &) {
        }
        CBOCOMBO->setListIndex(-1);
        REF_RESET_FOCUS();
        close_work();
        return;
    }

    // For example, 5 sightings with 3 accepted, one of which hits a duplicate key, report "2
    // records updated".
    MsgBox(QString::number(count) + QStringLiteral(" records updated in SIGHTING table."),
           ui::vbInformation, QStringLiteral("FUNCTION COMPLETED"));
    REF_RESET_FOCUS();
    merge_advice();
    close_work();
}

} // namespace refdata
