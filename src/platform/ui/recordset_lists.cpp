/*
 * Fills two-column lists from a recordset, one name-and-key row per record, either for the whole
 * recordset or for the run of records that share one group value.
 */
#include "ui/recordset_lists.h"

#include "sys/basic_text.h"
#include "ui/two_column_combo.h"

namespace ui {

namespace {

QString key_text(const QVariant &key)
{
    // A null key field is listed as an empty string.
    return key.isNull() ? QString() : key.toString();
}

} // namespace

void fill_two_columns(TwoColumnCombo *list, dao::Recordset &rs, const QString &nameField,
                      const QString &keyField)
{
    if (rs.BOF() && rs.Eof())
        return;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        list->AddRow(rs.Field(nameField).toString(), key_text(rs.Field(keyField)));
}

bool fill_group(TwoColumnCombo *list, dao::Recordset &rs, const QString &groupField, double group,
                const QString &nameField, const QString &keyField)
{
    // Written with 17 significant digits so the number in the criterion reads back as exactly
    // group; 3 gives "= 3".
    rs.FindFirst(groupField + QStringLiteral(" = ") + QString::number(group, 'g', 17));
    list->Clear();
    if (rs.NoMatch())
        return false;
    while (!rs.Eof() && rs.Field(groupField).toDouble() == group) {
        list->AddRow(sys::RTrim(rs.Field(nameField).toString()), key_text(rs.Field(keyField)));
        rs.MoveNext();
    }
    return true;
}

} // namespace ui
