// The editor's side of the new-site wizard: step 1 (the SITE row) runs in this window; steps
// 2 and 3 run in the site minor-areas and site links windows, which hand control back
// through RETURNER. The site-detail buttons open the same two windows for a saved site.

#include "refdata/frmrefdata.h"

#include "data/brelmond.h"
#include "refdata/frmlinkdata.h"
#include "refdata/frmplacedata.h"
#include "refdata/site_windows.h"
#include "ui/bound_text_box.h"
#include "ui/data_control.h"
#include "ui/dialogs.h"
#include "ui/screen.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace refdata {

using namespace BRELMOND;

namespace {

// After a failure on the way back to the editor: step 1 while a new row is pending, ordinary
// site editing otherwise; never the wizard's locks without its flag, or the flag without them.
void settle_wizard_state(FRMREFDATA &editor)
{
    if (editor.edit_mode() == dao::dbEditAdd)
        editor.START_NEW_SITE();
    else
        editor.END_NEW_SITE();
}

} // namespace

// Step 1 for the row the caller has just started.
void FRMREFDATA::START_NEW_SITE()
{
    NEW_SITE_MODE = true;
    LBL6->show();
    DTAREF->setEnabled(false);
    SET_ENABLED(false, {CMDFIND, CMDDELETE, CMDADDNEW, MNUFIND, MNUDELETE, MNUADDNEW, MNUNEXT[0],
                        MNUNEXT[1], MNUABANDON, CMDSITE_DETAILS[0], CMDSITE_DETAILS[1]});
    // A new database has no areas yet, so its first site cannot get through step 2: while
    // there is no saved site the other tables stay within reach to create the areas first.
    MNUTABLES->menuAction()->setEnabled(first_site_pending());
}

bool FRMREFDATA::first_site_pending() const
{
    return NEW_SITE_MODE && CURRENT_TABLE == QLatin1String("SITE") && row_source_empty();
}

void FRMREFDATA::END_NEW_SITE()
{
    NEW_SITE_MODE = false;
    LBL6->hide();
    DTAREF->setEnabled(true);
    SET_ENABLED(true, {CMDFIND, CMDDELETE, CMDADDNEW, MNUFIND, MNUDELETE, MNUADDNEW, MNUNEXT[0],
                       MNUNEXT[1], MNUABANDON, CMDSITE_DETAILS[0], CMDSITE_DETAILS[1],
                       MNUTABLES->menuAction()});
}

void FRMREFDATA::SAVE_NEW_SITE()
{
    SAVE_OK = true;
    try {
        ui::DcRecordset &rs = DTAREF->Recordset();
        rs.Update(); // Validate trims and checks the code and name on the way
        if (edit_mode() == dao::dbEditNone && SAVE_OK)
            rs.Move(0, rs.LastModified());
        if (!adding() && SAVE_OK) {
            CURRENT_SITE_ID = rs.Field(QStringLiteral("SITE_ID")).toString();
            begin_site_areas_step();
        }
    } catch (const dao::DbError &err) {
        REF_DB_ERROR(err.number(), err.text());
    }
}

void FRMREFDATA::begin_site_areas_step()
{
    // Step 2: the site's minor areas.
    if (SHOW_SITE_AREAS()) {
        hide();
        return;
    }
    // Step 2 could not open (its window said why). A site without an area is not finished,
    // so it goes again and the wizard ends as on a cancel.
    try {
        delete_site_row(CURRENT_SITE_ID);
    } catch (const dao::DbError &err) {
        REF_DB_ERROR(err.number(), err.text());
        END_NEW_SITE();
        REF_RESET_FOCUS();
        return;
    }
    NEW_SITE_MODE = false;
    RETURNER(QStringLiteral("STOP"));
}

void FRMREFDATA::CANCEL_NEW_SITE_STEP1()
{
    try {
        if (adding())
            DTAREF->Recordset().CancelUpdate();
    } catch (const dao::DbError &err) {
        REF_DB_ERROR(err.number(), err.text());
        settle_wizard_state(*this);
        REF_RESET_FOCUS();
        return;
    }
    restart_or_end_wizard();
    REF_RESET_FOCUS();
}

// A cancelled site is gone: a fresh step 1 when no site is left, ordinary site editing
// otherwise.
void FRMREFDATA::restart_or_end_wizard()
{
    try {
        DTAREF->Refresh();
        if (row_source_empty()) {
            DTAREF->Recordset().AddNew();
            START_NEW_SITE();
        } else {
            END_NEW_SITE();
        }
    } catch (const dao::DbError &err) {
        REF_DB_ERROR(err.number(), err.text());
        settle_wizard_state(*this);
    }
}

void FRMREFDATA::RETURNER(const QString &status)
{
    if (status == QLatin1String("OK")) {
        END_NEW_SITE();
    } else if (status == QLatin1String("STOP")) {
        restart_or_end_wizard();
    }
    REF_RESET_FOCUS();
}

void FRMREFDATA::CMDSITE_DETAILS_Click(int Index)
{
    if (CURRENT_TABLE != QLatin1String("SITE") || adding())
        return;
    CHECK_RECORD_CHANGED();
    if (RECORD_CHANGED) {
        ui::MsgBox(AccessDeniedTables, ui::vbCritical, QStringLiteral("ACCESS DENIED"));
        REF_RESET_FOCUS();
        return;
    }
    ui::hourglass();
    try {
        CURRENT_SITE_ID = DTAREF->Recordset().Field(QStringLiteral("SITE_ID")).toString();
    } catch (const dao::DbError &) {
        ui::arrow();
        return;
    }
    const bool shown = show_site_window(Index);
    REF_RESET_FOCUS();
    if (shown)
        hide();
    ui::arrow();
}

bool FRMREFDATA::show_site_window(int Index)
{
    return Index == 0 ? SHOW_SITE_AREAS() : SHOW_SITE_LINKS();
}

void FRMREFDATA::unload_site_windows()
{
    if (FRMLINKDATA *links = FRMLINKDATA::instance())
        links->Unload();
    if (FRMPLACEDATA *areas = FRMPLACEDATA::instance())
        areas->Unload();
}

} // namespace refdata
