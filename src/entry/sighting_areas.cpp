// The observation window's area choice: a new sighting takes its major and minor area from
// two linked lists (the last used areas offered again, a site's only minor area chosen at
// once); a saved one shows the two names, and its minor-area code can be changed in the red
// code box. The validation refuses a minor area that is not one of the census site's.

#include "data/brelmond.h"
#include "entry/entry_queries.h"
#include "entry/entry_windows.h"
#include "entry/frmsightingdata.h"
#include "ui/bound_text_box.h"
#include "ui/data_control.h"
#include "ui/dialogs.h"
#include "ui/layout.h"
#include "ui/recordset_lists.h"
#include "ui/two_column_combo.h"

#include <QLabel>

namespace entry {

using namespace BRELMOND;

namespace {

int chosen_key(const ui::TwoColumnCombo *list)
{
    return list->ListIndex() < 0 ? 0 : list->ColumnText(ui::TwoColumnCombo::KeyColumn).toInt();
}

} // namespace

void FRMSIGHTINGDATA::LOAD_AREA_LISTS()
{
    SQL_TEXT2 = MINOR_AREAS_BY_MAJOR_SQL;
    MINOR_AREAS_BY_MAJOR_RS = SIGHTING_DB->OpenRecordset(SQL_TEXT2, dao::RecordsetType::Dynaset);
    // Once per load: a major area added later is offered after the census window reopens.
    CBOMAJOR->Clear();
    ui::fill_two_columns(CBOMAJOR, *MAJOR_AREA_RS, QStringLiteral("MAJ_AREA_NAME"),
                         QStringLiteral("MAJ_AREA_ID"));
}

void FRMSIGHTINGDATA::clear_minor_list()
{
    CBOMINOR->Clear();
    minorsOfMajor_ = -1;
}

bool FRMSIGHTINGDATA::list_minor_areas(int majorAreaId)
{
    clear_minor_list();
    // Every minor area of the major area is offered; the validation keeps to the site's.
    if (!ui::fill_group(CBOMINOR, *MINOR_AREAS_BY_MAJOR_RS, QStringLiteral("MAJ_AREA_ID"), majorAreaId,
                        QStringLiteral("MIN_AREA_NAME"), QStringLiteral("MINOR_AREA_ID"))) {
        ui::MsgBox(QStringLiteral("No Minor Areas exist for this Major Area."), ui::vbExclamation,
                   QStringLiteral("SEARCH FAILED"));
        return false;
    }
    minorsOfMajor_ = majorAreaId;
    return true;
}

void FRMSIGHTINGDATA::FILL_MINOR_AREAS()
{
    if (!ui::visible(CBOMINOR))
        return;
    try {
        list_minor_areas(chosen_key(CBOMAJOR));
    } catch (const dao::DbError &err) {
        SIGHTING_ERROR(err.number(), err.text());
    }
}

// SITE_LOCATION_RS stands on the site's only row (the binding put it there).
void FRMSIGHTINGDATA::PRESELECT_SINGLE_AREA()
{
    try {
        const QVariant minorId = SITE_LOCATION_RS->Field(QStringLiteral("MINOR_AREA_ID"));
        MINOR_AREA_RS->Seek(QStringLiteral("="), minorId);
        if (MINOR_AREA_RS->NoMatch())
            return;
        MAJOR_AREA_RS->Seek(QStringLiteral("="), MINOR_AREA_RS->Field(QStringLiteral("MAJ_AREA_ID")));
        if (MAJOR_AREA_RS->NoMatch())
            return;
        // Chosen by key: two areas may share a name.
        CBOMAJOR->SearchAndSelect(
            QString::number(MAJOR_AREA_RS->Field(QStringLiteral("MAJ_AREA_ID")).toLongLong()),
            ui::TwoColumnCombo::KeyColumn);
        if (!list_minor_areas(chosen_key(CBOMAJOR)))
            return;
        CBOMINOR->SearchAndSelect(QString::number(minorId.toLongLong()), ui::TwoColumnCombo::KeyColumn);
    } catch (const dao::DbError &) {
        // nothing is preselected
    }
}

void FRMSIGHTINGDATA::SHOW_AREA_CONTROLS()
{
    if (adding()) {
        LBLMAJ_AREA_NAME->hide();
        LBLMIN_AREA_NAME->hide();
        clear_minor_list();
        CBOMAJOR->setListIndex(-1);
        CBOMAJOR->show();
        CBOMINOR->show();
        LBLMAJ_AREA_NAME->clear();
        LBLMIN_AREA_NAME->clear();
    } else {
        CBOMAJOR->hide();
        CBOMINOR->hide();
        LBLMAJ_AREA_NAME->show();
        LBLMIN_AREA_NAME->show();
    }
}

void FRMSIGHTINGDATA::RESELECT_LAST_AREAS()
{
    AREA_COMBO_FILLING = true;
    LBLMAJ_AREA_NAME->hide();
    LBLMIN_AREA_NAME->hide();
    clear_minor_list();
    CBOMAJOR->setListIndex(-1);
    CBOMAJOR->show();
    CBOMINOR->show();
    if (!LAST_MAJOR_AREA_NAME.isEmpty()) {
        CBOMAJOR->SearchAndSelect(LAST_MAJOR_AREA_NAME);
        FILL_MINOR_AREAS();
        CBOMINOR->SearchAndSelect(LAST_MINOR_AREA_NAME);
    }
    AREA_COMBO_FILLING = false;
}

void FRMSIGHTINGDATA::SHOW_AREA_NAMES()
{
    LBLMAJ_AREA_NAME->clear();
    LBLMIN_AREA_NAME->clear();
    // A text that is no plain whole number names no minor area.
    const std::optional<int> minorId = plain_whole_number(TXTMINOR_AREA_ID->text());
    if (!minorId)
        return;
    try {
        MINOR_AREA_RS->Seek(QStringLiteral("="), *minorId);
        if (MINOR_AREA_RS->NoMatch())
            return;
        LBLMIN_AREA_NAME->setText(MINOR_AREA_RS->Field(QStringLiteral("MIN_AREA_NAME")).toString());
        MAJOR_AREA_RS->Seek(QStringLiteral("="), MINOR_AREA_RS->Field(QStringLiteral("MAJ_AREA_ID")));
        if (!MAJOR_AREA_RS->NoMatch())
            LBLMAJ_AREA_NAME->setText(MAJOR_AREA_RS->Field(QStringLiteral("MAJ_AREA_NAME")).toString());
    } catch (const dao::DbError &) {
        LBLMAJ_AREA_NAME->clear();
        LBLMIN_AREA_NAME->clear();
    }
}

void FRMSIGHTINGDATA::SYNC_MINOR_AREA()
{
    // A saved row keeps what its code box holds.
    if (adding() && ui::visible(CBOMINOR))
        MINOR_COMBO_TO_ID();
}

void FRMSIGHTINGDATA::MINOR_COMBO_TO_ID()
{
    // A text that matches no row gives 0, which the validation refuses. With no choice shown
    // the box is emptied too: a code pushed by an earlier Save must not be written for a row
    // whose lists now show no minor area.
    if (!CBOMINOR->Text().isEmpty())
        TXTMINOR_AREA_ID->setText(QString::number(chosen_key(CBOMINOR)));
    else if (!TXTMINOR_AREA_ID->text().isEmpty())
        TXTMINOR_AREA_ID->clear();
}

} // namespace entry
