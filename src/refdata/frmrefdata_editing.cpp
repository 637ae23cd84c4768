// Record editing and search in the reference-data editor: its checks before a row is
// written, Save with the new-site wizard, Delete with the protected list rows, Find and
// Find Next, and the life-list toggle.

#include "refdata/frmrefdata.h"

#include "data/brelmond.h"
#include "data/services.h"
#include "refdata/ref_tables.h"
#include "ui/bound_label.h"
#include "ui/bound_text_box.h"
#include "ui/data_control.h"
#include "ui/dialogs.h"
#include "ui/screen.h"
#include "ui/two_column_combo.h"

#include <QPushButton>

namespace refdata {

using namespace BRELMOND;
using data::SaveResult;
using ui::MsgBox;

namespace {

const QString kNoMatch = QStringLiteral("No matching records found.");

} // namespace

// ---- Checks before a row is written ------------------------------------------------------------

void FRMREFDATA::CHECK_REQUIRED_FIELDS()
{
    RECORD_CHANGED = false;
    const TableMode *mode = table_mode(CURRENT_TABLE);
    if (!mode)
        return;
    // Every box a table shows is required, and so are its parent and type codes.
    const std::array<ui::BoundTextBox *, 4> boxes{TXT1, TXT2, TXT3, TXT4};
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (mode->boxes[i].field && boxes[i]->text().isEmpty())
            RECORD_CHANGED = true;
    }
    if (mode->lbl1Field && LBL1->text().isEmpty())
        RECORD_CHANGED = true;
    if (mode->lbl2Field && LBL2->Caption().isEmpty())
        RECORD_CHANGED = true;
}

bool FRMREFDATA::validate_fields()
{
    CHECK_REQUIRED_FIELDS();
    if (RECORD_CHANGED) {
        MsgBox(QStringLiteral("Values need to be entered in required fields before this record can be saved."),
               ui::vbCritical, QStringLiteral("MISSING KEY VALUE(S)"));
        return false;
    }
    // Pasted text has not met the typing rules yet.
    return !pasted_value_refused();
}

// ---- Save ------------------------------------------------------------------------------------

SaveResult FRMREFDATA::Save()
{
    if (NEW_SITE_MODE) {
        ADD_PENDING = false;
        REF_RESET_FOCUS();
        SAVE_NEW_SITE();
        return (!adding() && SAVE_OK) ? SaveResult::Saved : SaveResult::NotSaved;
    }
    const SaveResult result = EditingProtocol::Save();
    // A saved row stays on display without a move: its names follow the codes just written,
    // and the lists hold no choice any more, as after a move.
    if (result == SaveResult::Saved && is_list_mode(CURRENT_TABLE)) {
        if (LOOKUPS_OPEN)
            show_lookup_names();
        CBOCOMBO->setListIndex(-1);
        if (has_type_list(CURRENT_TABLE))
            CBOCOMBO1->setListIndex(-1);
    }
    return result;
}

// ---- Delete ----------------------------------------------------------------------------------

bool FRMREFDATA::confirm_delete()
{
    if (CURRENT_TABLE == QLatin1String("NLIST")) {
        QString id;
        try {
            id = DTAREF->Recordset().Field(QStringLiteral("LIST_ID")).toString().trimmed().toUpper();
        } catch (const dao::DbError &) {
        }
        const QString tail =
            QStringLiteral("  This record is needed for proper functioning of the database.");
        if (id == QLatin1String("LF")) {
            MsgBox(QStringLiteral("Unable to Delete Life List record.") + tail, ui::vbCritical,
                   QStringLiteral("REQUEST CANCELLED"));
            return false;
        }
        if (id == QLatin1String("NA")) {
            MsgBox(QStringLiteral("Unable to Delete North American List record.") + tail,
                   ui::vbCritical, QStringLiteral("REQUEST CANCELLED"));
            return false;
        }
    }
    return EditingProtocol::confirm_delete();
}

void FRMREFDATA::delete_current_row()
{
    ui::hourglass();
    try {
        ui::DcRecordset &rs = DTAREF->Recordset();
        rs.Delete();
        rs.MoveNext();
        if (rs.Eof()) {
            DTAREF->Refresh();
            rs.AddNew();
            if (CURRENT_TABLE == QLatin1String("SITE"))
                START_NEW_SITE();
        }
    } catch (const dao::DbError &err) {
        // Rows still in use elsewhere are refused by the database; the row stays.
        ui::arrow();
        MsgBox(error_line(err.number(), err.text(), QStringLiteral("- ")), ui::vbCritical,
               QStringLiteral("DELETE REQUEST CANCELLED"));
        return;
    }
    ui::arrow();
}

// ---- Find -------------------------------------------------------------------------------------

void FRMREFDATA::CMDFIND_Click()
{
    CAPTURE_CODES();
    try {
        if (FIND_NEXT_PENDING) {
            if (!find_row(FIND_CRITERION, FindFrom::Next)) {
                MsgBox(kNoMatch, ui::vbInformation, QStringLiteral("SEARCH FAILED"));
                FIND_NEXT_PENDING = false;
                FIND_CRITERION.clear();
                CMDFIND->setText(QStringLiteral("Find"));
            }
            REF_RESET_FOCUS();
            return;
        }

        const QString answer = ui::InputBox(find_prompt(CURRENT_TABLE), QStringLiteral("FIND A RECORD"),
                                            QString())
                                   .trimmed();
        const bool members = CURRENT_TABLE == QLatin1String("SLIST");
        if (members && Val(answer) == 0) {
            MsgBox(QStringLiteral("Invalid code or request cancelled."), ui::vbInformation,
                   QStringLiteral("FIND CANCELLED"));
            REF_RESET_FOCUS();
            return;
        }
        if (answer.isEmpty()) {
            MsgBox(QStringLiteral("Null value specified; request cancelled."), ui::vbInformation,
                   QStringLiteral("FIND CANCELLED"));
            REF_RESET_FOCUS();
            return;
        }

        const QString criterion = find_criterion(CURRENT_TABLE, answer);
        // Repeated finds of a species code step through its list memberships.
        if (!find_row(criterion, members ? FindFrom::Next : FindFrom::First)) {
            MsgBox(kNoMatch, ui::vbInformation, QStringLiteral("SEARCH FAILED"));
        } else if (has_type_list(CURRENT_TABLE)) {
            // Areas of one name may lie in several countries or major areas.
            FIND_NEXT_PENDING = true;
            FIND_CRITERION = criterion;
            CMDFIND->setText(QStringLiteral("Find Next"));
        }
        REF_RESET_FOCUS();
    } catch (const dao::DbError &err) {
        report_find_error(err);
        REF_RESET_FOCUS();
    }
}

void FRMREFDATA::report_find_error(const dao::DbError &err)
{
    if (err.number() == dao::ErrNoCurrentRecord)
        MsgBox(QStringLiteral("There are currently no records in the table."), ui::vbInformation,
               QStringLiteral("TABLE  IS EMPTY"));
    else
        REF_DB_ERROR(err.number(), err.text());
}

void FRMREFDATA::MNUFIND_Click()
{
    if (FIND_NEXT_PENDING) {
        FIND_NEXT_PENDING = false;
        FIND_CRITERION.clear();
        CMDFIND->setText(QStringLiteral("Find"));
    }
    CMDFIND_Click();
}

// ---- The life-list toggle ------------------------------------------------------------------------

void FRMREFDATA::MNUTOGGLE_Click()
{
    if (CURRENT_TABLE != QLatin1String("SPECIES"))
        return;
    const auto stored_on_list = [this] {
        if (adding() || row_source_empty())
            return false;
        try {
            return DTAREF->Recordset().Field(QStringLiteral("LIFER")).toString().toUpper()
                   == QLatin1String("Y");
        } catch (const dao::DbError &) {
            return false;
        }
    };
    const bool before = stored_on_list();
    TXT2->setText(TXT2->text() == QLatin1String("Y") ? QStringLiteral("N") : QStringLiteral("Y"));
    const SaveResult result = Save();
    // The displayed total follows what was written: a refused or failed save moves nothing.
    if (result != SaveResult::Saved || !LIFE_LIST_SHOWN)
        return;
    const bool after = stored_on_list();
    LIFE_LIST_TOTAL += int(after) - int(before);
}

} // namespace refdata
