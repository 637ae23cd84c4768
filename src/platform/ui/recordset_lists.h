#pragma once
// Two-column drop-down lists filled from a recordset: the name a user reads, the key the
// program reads back (ui/two_column_combo.h).
//
//   ui::fill_two_columns(CBOMAJOR, *MAJOR_AREA_RS, "MAJ_AREA_NAME", "MAJ_AREA_ID");
//   if (!ui::fill_group(CBOMINOR, *MINOR_AREAS_BY_MAJOR_RS, "MAJ_AREA_ID", major,
//                       "MIN_AREA_NAME", "MINOR_AREA_ID"))
//       ... "no minor areas" message ...
//
// Engine errors are thrown as dao::DbError.

#include "db/dao.h"

#include <QString>

namespace ui {

class TwoColumnCombo;

// Appends a row for every record of rs, from its first on; an empty recordset adds none.
void fill_two_columns(TwoColumnCombo *list, dao::Recordset &rs, const QString &nameField,
                      const QString &keyField);

// Lists the records of one group: rs is sorted by groupField, the first record of the group
// is found with FindFirst and the rows are read while the group lasts. Names are listed
// without their trailing blanks. The list is emptied first (after the search); false, and
// an empty list, when rs holds no record of the group.
bool fill_group(TwoColumnCombo *list, dao::Recordset &rs, const QString &groupField, double group,
                const QString &nameField, const QString &keyField);

} // namespace ui
