// The table switch of the reference-data editor: record source, bindings, captions, lists,
// look-ups and limits of each table mode, and the species views.

#include "refdata/frmrefdata.h"

#include "ui/layout.h"
#include "data/brelmond.h"
#include "data/services.h"
#include "refdata/ref_tables.h"
#include "ui/bound_label.h"
#include "ui/bound_text_box.h"
#include "ui/data_control.h"
#include "ui/dialogs.h"
#include "ui/screen.h"
#include "ui/two_column_combo.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace refdata {

using namespace editor_layout;

using namespace BRELMOND;
using ui::place;

// SETUP_TABLE and RESET_MODE_CONTROLS read REQUESTED_TABLE, so it must be set before the call.
void FRMREFDATA::open_table(const QString &word)
{
    REQUESTED_TABLE = word;
    SETUP_TABLE();
}

void FRMREFDATA::SETUP_TABLE()
{
    // When refuse_leaving returns true, nothing is changed and the current table stays in place.
    if (refuse_leaving(AccessDeniedTables, false))
        return;

    ui::hourglass();
    // LOOKUPS_OPEN stays false from here until set_up_mode has reopened the look-ups, covering the
    // refreshes in between.
    LOOKUPS_OPEN = false;
    // The find state and button caption are reset, so a pending Find Next does not carry over to
    // the new table.
    FIND_NEXT_PENDING = false;
    FIND_CRITERION.clear();
    CMDFIND->setText(QStringLiteral("Find"));
    close_lookups();
    // A pending new row is untouched here (a changed one was refused above): drop it.
    if (adding()) {
        try {
            DTAREF->Recordset().CancelUpdate();
        } catch (const dao::DbError &) {
        }
    }
    // All six bound controls are unbound before the record source changes. set_up_mode rebinds
    // only the fields the new mode uses.
    for (ui::BoundControl *box : std::initializer_list<ui::BoundControl *>{TXT1, TXT2, TXT3, TXT4, LBL1, LBL2})
        box->setDataField(QString());
    RESET_LISTS();
    // Every mode-specific control is hidden here. set_up_mode shows again only those that the
    // mode's specs name.
    SET_VISIBLE(false, {LBLFIELD1, TXT1, LBLFIELD2, TXT2, LBLFIELD3, TXT3, LBLFIELD4, TXT4,
                        LBLFIELD5, LBLLOOKUP, CBOCOMBO, LBLCOMBO, LBLFIELD6, LBLLOOKUP1, CBOCOMBO1,
                        LBLCOMBO1});
    LBL6->hide();
    // This must run before set_up_mode. Here CURRENT_TABLE still holds the old table, which
    // decides whether the site table is being left.
    RESET_MODE_CONTROLS();

    try {
        const TableMode *mode = table_mode(REQUESTED_TABLE);
        if (!mode)
            basic::raise(basic::ErrInvalidArgument); // a table word no menu offers
        set_up_mode(*mode);
        start_row_if_empty();
    } catch (const dao::DbError &err) {
        // A no-current-record error is let through and the switch finishes normally. Any other
        // database error closes the form.
        if (err.number() != dao::ErrNoCurrentRecord) {
            close_form_after_fatal(err);
            return;
        }
    }
    ui::arrow();
    REF_RESET_FOCUS();
}

// A table (or species view) without rows opens on a new row, the site table on the first
// step of the new-site wizard. A database that cannot be written opens for browsing: the
// refusal is shown when a row is added or saved, never on the way in.
void FRMREFDATA::start_row_if_empty()
{
    // Only an empty record source gets a new row.
    if (!row_source_empty())
        return;
    try {
        DTAREF->Recordset().AddNew();
    } catch (const dao::DbError &err) {
        // A read-only database returns quietly here, leaving the table open for browsing.
        if (err.number() == dao::ErrReadOnly)
            return;
        throw;
    }
    if (CURRENT_TABLE == QLatin1String("SITE"))
        START_NEW_SITE();
}

// The error is shown first, then the main menu is shown and the form is unloaded.
void FRMREFDATA::close_form_after_fatal(const dao::DbError &err)
{
    ui::MsgBox(error_line(err), ui::vbOKOnly, QStringLiteral("ZUD16--Fatal Error--Closing Form"));
    ui::hourglass();
    show_main_menu();
    Unload();
    ui::arrow();
}

void FRMREFDATA::close_lookups()
{
    close_quietly(LOOKUP_RS);
    close_quietly(LOOKUP1_RS);
}

void FRMREFDATA::RESET_MODE_CONTROLS()
{
    // These are the default positions. set_up_mode moves the first two rows only when the mode's
    // txt1Top or txt2Top differs from 120 or 495.
    place(LBLFIELD1, 0, 120, kCaptionWidth, 360);
    place(TXT1, kValueLeft, 120, kValueWidth, 360);
    place(LBLFIELD2, 0, 495, kCaptionWidth, 360);
    place(TXT2, kValueLeft, 495, kValueWidth, 360);
    place(LBLLOOKUP1, kValueLeft, 2725, kValueWidth, 300);

    // Every table menu item is enabled first. The item for the requested table is then disabled
    // below, so the open table cannot be chosen again.
    SET_ENABLED(true, {MNUFAMILY, MNUSPECIES, MNULISTNAME, MNUCREATELIST, MNUMAJOR, MNUMAJORTYPE,
                       MNUMINOR, MNUMINORTYPE, MNUSITES, MNUCOUNTRY, TXT1});
    for (QAction *item : {MNUSPECLIST, MNUIMPORT, MNUGOTOSTART})
        item->setVisible(false);
    set_update_menu_shown(false);

    if (CURRENT_TABLE == QLatin1String("SITE"))
        LEAVE_SITE_TABLE();

    const QString &r = REQUESTED_TABLE;
    if (r == QLatin1String("FAMILY")) {
        MNUFAMILY->setEnabled(false);
    } else if (r == QLatin1String("MINORT")) {
        MNUMINORTYPE->setEnabled(false);
    } else if (r == QLatin1String("MAJORT")) {
        MNUMAJORTYPE->setEnabled(false);
    } else if (r == QLatin1String("NLIST")) {
        MNULISTNAME->setEnabled(false);
        MNUSPECLIST->setVisible(true);
        MNUIMPORT->setVisible(true);
    } else if (r == QLatin1String("SPECIES") || r == QLatin1String("SPECIES1")) {
        MNUSPECIES->setEnabled(false);
        set_update_menu_shown(true);
        LBLCOMBO->show();
    } else if (r == QLatin1String("SLIST")) {
        MNUCREATELIST->setEnabled(false);
        MNUGOTOSTART->setVisible(true);
        LBLCOMBO->show();
    } else if (r == QLatin1String("COUNTRY")) {
        MNUCOUNTRY->setEnabled(false);
        LBLCOMBO->show();
    } else if (r == QLatin1String("MAJOR")) {
        MNUMAJOR->setEnabled(false);
        SET_VISIBLE(true, {LBLCOMBO, LBLCOMBO1});
    } else if (r == QLatin1String("MINOR")) {
        MNUMINOR->setEnabled(false);
        SET_VISIBLE(true, {LBLCOMBO, LBLCOMBO1});
    } else if (r == QLatin1String("SITE")) {
        MNUSITES->setEnabled(false);
        NEW_SITE_MODE = false;
        SET_VISIBLE(true, {CMDSITE_DETAILS[0], CMDSITE_DETAILS[1]});
        SET_ENABLED(true, {CMDSITE_DETAILS[0], CMDSITE_DETAILS[1]});
    }
}

void FRMREFDATA::set_update_menu_shown(bool shown)
{
    MNUUPDATE->menuAction()->setVisible(shown);
    // Hidden entries take their keys with them (F8, Shift+F12, Ctrl+F12).
    for (QAction *item : MNUUPDATE->actions())
        item->setVisible(shown);
}

void FRMREFDATA::set_records_menu_enabled(bool enabled)
{
    MNURECORDS->menuAction()->setEnabled(enabled);
    for (QAction *item : MNURECORDS->actions())
        item->setEnabled(enabled);
}

// The stored limits are checked again at save time for pasted text, where a limit of 0 or less is
// not checked. The typed limits act on the boxes as the user types.
void FRMREFDATA::set_limits(int txt1, int txt2, int txt3, int txt4)
{
    TXT1_MAX_LEN = txt1;
    TXT2_MAX_LEN = txt2;
    TXT3_MAX_LEN = txt3;
    TXT4_MAX_LEN = txt4;
    TXT1->setTypedLimit(txt1);
    TXT2->setTypedLimit(txt2);
    TXT3->setTypedLimit(txt3);
    TXT4->setTypedLimit(txt4);
}

// Each row is added as the name, a tab, then the code, so "Europe" with code "EU" becomes
// "Europe\tEU". TAKE_LIST_CODE reads the code back from the key column.
void FRMREFDATA::fill_list(ui::TwoColumnCombo *list, const char *query, const char *nameField,
                           const char *codeField)
{
    RecordsetPtr rs = SIGHTING_DB->OpenRecordset(QString::fromLatin1(query), dao::RecordsetType::Dynaset);
    const QString name = QString::fromLatin1(nameField);
    const QString code = QString::fromLatin1(codeField);
    for (; !rs->Eof(); rs->MoveNext())
        list->AddItem(rs->Field(name).toString() + QLatin1Char('\t') + rs->Field(code).toString());
    close_quietly(rs);
}

void FRMREFDATA::set_up_mode(const TableMode &mode)
{
    const QString word = QString::fromLatin1(mode.word);
    std::array<ui::BoundTextBox *, 4> boxes{TXT1, TXT2, TXT3, TXT4};
    std::array<QLabel *, 4> captions{LBLFIELD1, LBLFIELD2, LBLFIELD3, LBLFIELD4};
    const auto bind_boxes = [&] {
        for (size_t i = 0; i < boxes.size(); ++i) {
            const BoxSpec &box = mode.boxes[i];
            if (!box.field)
                continue;
            SET_VISIBLE(true, {captions[i], boxes[i]});
            boxes[i]->setDataField(QString::fromLatin1(box.field));
            set_caption(captions[i], QString::fromLatin1(box.caption));
        }
    };
    // A box the mode does not use keeps its current limit. If only the first two boxes have
    // fields, TXT3_MAX_LEN and TXT4_MAX_LEN stay unchanged.
    const auto limit = [&](size_t i, int current) { return mode.boxes[i].field ? mode.boxes[i].limit : current; };
    const auto finish = [&] {
        set_limits(limit(0, TXT1_MAX_LEN), limit(1, TXT2_MAX_LEN), limit(2, TXT3_MAX_LEN),
                   limit(3, TXT4_MAX_LEN));
        LBLCURRENT[1]->setText(QString::fromLatin1(mode.display));
    };

    // Modes that are not list modes only set the record source, bind their boxes and refresh. They
    // open no look-ups and fill no drop-down lists.
    if (!is_list_mode(word)) {
        CURRENT_TABLE = word;
        DTAREF->setRecordSource(QString::fromLatin1(mode.recordSource));
        bind_boxes();
        DTAREF->Refresh();
        finish();
        return;
    }

    CURRENT_TABLE = word;
    const auto open_lookup = [](const LookupSpec &spec) {
        return OPEN_SIGHTING_TABLE(QString::fromLatin1(spec.table), QString::fromLatin1(spec.index));
    };
    LOOKUP_RS = open_lookup(mode.lookup);
    if (mode.lookup1.table)
        LOOKUP1_RS = open_lookup(mode.lookup1);

    if (word == QLatin1String("SPECIES")) {
        // Only the SPECIES1 request changes the view, based on LIST_REQUEST. Opening plain SPECIES
        // keeps whichever view was last shown.
        if (REQUESTED_TABLE == QLatin1String("SPECIES1")) {
            if (LIST_REQUEST == QLatin1String("W"))
                WORLD_LIST_SHOWN = true;
            else if (LIST_REQUEST == QLatin1String("D"))
                WORLD_LIST_SHOWN = false;
        }
        DTAREF->setRecordSource(species_view_source(WORLD_LIST_SHOWN, DEFAULT_LIST_ID));
        // The menu item is labelled with the view it switches to, not the one being shown.
        MNUINVOKE->setText(WORLD_LIST_SHOWN ? QStringLiteral("Invoke Default List")
                                            : QStringLiteral("Invoke World List"));
    } else {
        DTAREF->setRecordSource(QString::fromLatin1(mode.recordSource));
    }

    bind_boxes();
    LBL1->setDataField(QString::fromLatin1(mode.lbl1Field));
    if (mode.lbl2Field)
        LBL2->setDataField(QString::fromLatin1(mode.lbl2Field));
    SET_VISIBLE(true, {LBLFIELD5, LBLLOOKUP});
    set_caption(LBLFIELD5, QString::fromLatin1(mode.field5Caption));
    if (mode.field6Caption) {
        SET_VISIBLE(true, {LBLFIELD6, LBLLOOKUP1});
        set_caption(LBLFIELD6, QString::fromLatin1(mode.field6Caption));
    }
    if (mode.field3Caption) {
        // The list member's species name stands where the third box would be.
        SET_VISIBLE(true, {LBLFIELD3, LBLLOOKUP1});
        set_caption(LBLFIELD3, QString::fromLatin1(mode.field3Caption));
        place(LBLLOOKUP1, kValueLeft, 840, kValueWidth, 300);
    }
    // The defaults of 120 and 495 match the positions RESET_MODE_CONTROLS sets, so only a
    // different top moves a row.
    if (mode.txt1Top != 120) {
        place(LBLFIELD1, 0, mode.txt1Top, kCaptionWidth, 360);
        place(TXT1, kValueLeft, mode.txt1Top, kValueWidth, 360);
    }
    if (mode.txt2Top != 495) {
        place(LBLFIELD2, 0, mode.txt2Top, kCaptionWidth, 360);
        place(TXT2, kValueLeft, mode.txt2Top, kValueWidth, 360);
    }

    // The key column is hidden and the index is set to -1, so each list opens showing names with
    // nothing selected.
    const auto show_list = [this](ui::TwoColumnCombo *list, QLabel *label, const ListSpec &spec) {
        fill_list(list, spec.query, spec.nameField, spec.codeField);
        list->setEnabled(true);
        list->setKeyColumnHidden(true);
        list->setColumnHeader(ui::TwoColumnCombo::NameColumn, QString::fromLatin1(spec.header));
        list->setListIndex(-1);
        list->show();
        set_caption(label, QString::fromLatin1(spec.caption));
    };
    show_list(CBOCOMBO, LBLCOMBO, mode.list);
    // The second drop-down list is filled and shown only when the mode defines a query for it.
    if (mode.list1.query)
        show_list(CBOCOMBO1, LBLCOMBO1, mode.list1);

    // The look-ups are open: the first row shows its parent's (and type's) name.
    LOOKUPS_OPEN = true;
    // This refresh comes after LOOKUPS_OPEN is set, so the first row is shown with its names
    // looked up.
    DTAREF->Refresh();
    finish();
}

} // namespace refdata
