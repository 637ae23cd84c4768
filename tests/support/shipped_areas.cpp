#include "shipped_areas.h"

#include "db/dao.h"

void remove_shipped_areas(dao::Database &db)
{
    // One transaction for the three hundred rows: one commit rather than one a row.
    dao::Transaction together(*db.workspace());
    // Minor areas first: a major area still in use cannot go, nor a country.
    for (const char *table : {"MINOR_AREA", "MAJOR_AREA", "COUNTRY"}) {
        auto rs = db.OpenRecordset(QString::fromLatin1(table), dao::RecordsetType::Table);
        while (rs->RecordCount() > 0) {
            rs->MoveFirst();
            rs->Delete();
        }
        rs->Close();
    }
    together.commit();
}
