// Record sets, the pick list, find and Find Next.
#include "refbook/frmrefbook.h"

#include "data/brelmond.h"
#include "refbook/refbook_queries.h"
#include "ui/data_control.h"
#include "ui/dialogs.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/two_column_combo.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace refbook {

using namespace BRELMOND;

namespace {

const QString kFindCaption = QStringLiteral("FIND RECORD ...");
const QString kFindNextCaption = QStringLiteral("FIND NEXT ...");

} // namespace

// ---- Record sets ---------------------------------------------------------------------------

void FRMREFBOOK::MNUQUERY_Click(int index)
{
    // Choosing an item does not move the check mark: only a set that holds accounts does.
    show_checked_query();

    FIND_NEXT_MODE = false;
    CMDMAINMENU[1]->setText(kFindCaption);
    SAVED_RECORD_SOURCE = DTAQUELMAR->RecordSource();
    SAVED_SET_CAPTION = LBLRECORD[5]->text();

    if (index == AllSpecies || index == CommonSpecies) {
        HIDE_PICK_LIST();
        QUERY_MODE = QString::number(index);
        APPLY_QUERY();
        return;
    }
    if (index < OneSpecies || index > OneState)
        return;

    ui::hourglass();
    CBOLIST->Clear();
    dao::Recordset *source = index == OneSpecies  ? REF_NAMES_RS.get()
                             : index == OneFamily ? REF_FAMILY_RS.get()
                                                  : MAJOR_AREA_RS.get();
    try {
        for (const PickRow &row : pick_rows(index, *source))
            CBOLIST->AddRow(row.name, row.key);
    } catch (const dao::DbError &err) {
        ui::arrow();
        SHOW_DATA_ERROR(err.number(), err.text());
        return;
    }
    CBOLIST->setListIndex(-1);
    CBOLIST->setText({});
    CBOLIST->lineEdit()->setPlaceholderText(pick_prompt(index));
    ui::arrow();
    QUERY_MODE = QString::number(index);
    LBLLIST->show();
    CBOLIST->show();
    // The list drops down once the SEARCH menu has closed: the closing menu hands the focus
    // back to where it was, which would close the list again at once.
    QTimer::singleShot(0, CBOLIST, [this] {
        if (!pick_list_open())
            return;
        CBOLIST->setFocus();
        CBOLIST->DropDown();
    });
}

void FRMREFBOOK::show_checked_query()
{
    for (int i = 0; i < 5; ++i)
        MNUQUERY[i]->setChecked(i == checkedQuery_);
}

void FRMREFBOOK::CBOLIST_KeyDown(int &KeyCode, int Shift)
{
    if (KeyCode == ui::vbKeyReturn) {
        KeyCode = 0;
        if (CBOLIST->ListIndex() < 0) {
            ui::MsgBox(QStringLiteral("An item must first be selected from the list!"), ui::vbCritical,
                       QStringLiteral("MISSING KEY VALUE"));
            return;
        }
        PICK_KEY = CBOLIST->ColumnText(ui::TwoColumnCombo::KeyColumn);
        APPLY_QUERY();
    } else if (KeyCode == ui::vbKeyEscape) {
        KeyCode = 0;
        HIDE_PICK_LIST();
        FOCUS_DESCRIPTION();
    } else if (KeyCode == ui::vbKeyF7 && (Shift & (ui::vbCtrlMask | ui::vbAltMask)) == 0) {
        // The open list holds the keyboard, so the menu's F7 and Shift+F7 never see the key.
        KeyCode = 0;
        MNUNEXT[(Shift & ui::vbShiftMask) ? 1 : 0]->trigger();
    }
}

void FRMREFBOOK::CBOLIST_LostFocus()
{
    // Its own drop-down is not somewhere else.
    if (CBOLIST->isDroppedDown())
        return;
    HIDE_PICK_LIST();
}

void FRMREFBOOK::APPLY_QUERY()
{
    const int mode = QUERY_MODE.toInt();
    ui::hourglass();
    QUERY_SQL = record_source(mode, PICK_KEY);
    LBLRECORD[5]->setText(set_caption(mode, CBOLIST->ColumnText(ui::TwoColumnCombo::NameColumn)));
    bool empty = true;
    try {
        DTAQUELMAR->setRecordSource(QUERY_SQL);
        DTAQUELMAR->Refresh();
        empty = DTAQUELMAR->Recordset().BOF() && DTAQUELMAR->Recordset().Eof();
    } catch (const dao::DbError &err) {
        ui::arrow();
        SHOW_DATA_ERROR(err.number(), err.text());
    }
    ui::arrow();

    if (!empty) {
        checkedQuery_ = mode;
        show_checked_query();
    } else {
        ui::MsgBox(QStringLiteral("No records match search criteria--restoring original record set."),
                   ui::vbCritical, QStringLiteral("QUERY FAILED"));
        try {
            DTAQUELMAR->setRecordSource(SAVED_RECORD_SOURCE);
            DTAQUELMAR->Refresh();
        } catch (const dao::DbError &err) {
            SHOW_DATA_ERROR(err.number(), err.text());
        }
        LBLRECORD[5]->setText(SAVED_SET_CAPTION);
    }
    HIDE_PICK_LIST();
    FOCUS_DESCRIPTION();
}

// ---- Find ----------------------------------------------------------------------------------

void FRMREFBOOK::MNUFIND_Click()
{
    if (FIND_NEXT_MODE) {
        FIND_NEXT_MODE = false;
        CMDMAINMENU[1]->setText(kFindCaption);
    }
    CMDMAINMENU_Click(1);
}

void FRMREFBOOK::FIND_RECORD()
{
    ui::DcRecordset &rs = DTAQUELMAR->Recordset();
    try {
        if (!FIND_NEXT_MODE) {
            const QString typed =
                ui::InputBox(QStringLiteral("Please enter the name of the species whose record you want to find:"),
                             QStringLiteral("FIND A RECORD"), FIND_TEXT)
                    .trimmed();
            if (typed.isEmpty()) {
                FOCUS_DESCRIPTION();
                return;
            }
            FIND_TEXT = typed;

            FIND_CRITERIA = exact_name_criterion(typed);
            dao::Bookmark before = rs.Bookmark();
            rs.FindFirst(FIND_CRITERIA);
            if (!rs.NoMatch()) {
                FIND_NEXT_MODE = false;
                CMDMAINMENU[1]->setText(kFindCaption);
                FOCUS_DESCRIPTION();
                return;
            }
            rs.setBookmark(before);
            FIND_CRITERIA = partial_name_criterion(FIND_TEXT);
            before = rs.Bookmark();
            rs.FindFirst(FIND_CRITERIA);
            if (!rs.NoMatch()) {
                FIND_NEXT_MODE = true;
                CMDMAINMENU[1]->setText(kFindNextCaption);
                FOCUS_DESCRIPTION();
                return;
            }
            rs.setBookmark(before);
            ui::MsgBox(QStringLiteral("No matching records found in this set of records."),
                       ui::vbInformation, QStringLiteral("SEARCH FAILED"));
            FIND_NEXT_MODE = false;
            CMDMAINMENU[1]->setText(kFindCaption);
            // Ask again, with the name just typed as the answer offered.
            CMDMAINMENU_Click(1);
            return;
        }

        const dao::Bookmark before = rs.Bookmark();
        FIND_CRITERIA = partial_name_criterion(FIND_TEXT);
        rs.FindNext(FIND_CRITERIA);
        if (rs.NoMatch()) {
            rs.setBookmark(before);
            ui::MsgBox(QStringLiteral("No additional matching records found."), ui::vbInformation,
                       QStringLiteral("SEARCH FAILED"));
            FIND_NEXT_MODE = false;
            CMDMAINMENU[1]->setText(kFindCaption);
        }
    } catch (const dao::DbError &err) {
        if (err.number() == dao::ErrNoCurrentRecord)
            ui::MsgBox(QStringLiteral("There are currently no records in the table."), ui::vbInformation,
                       QStringLiteral("TABLE  IS EMPTY"));
        else
            SHOW_DATA_ERROR(err.number(), err.text());
    }
    FOCUS_DESCRIPTION();
}

} // namespace refbook
