// Printing the account on display through the report template SPECIES.RPT.
#include "refbook/frmrefbook.h"

#include "data/brelmond.h"
#include "data/services.h"
#include "output/report_template.h"
#include "refbook/refbook_queries.h"
#include "sys/program_folder.h"
#include "ui/data_control.h"
#include "ui/dialogs.h"
#include "ui/screen.h"

namespace refbook {

using namespace BRELMOND;

void FRMREFBOOK::PRINT_RECORD()
{
    try {
        ui::DcRecordset &rs = DTAQUELMAR->Recordset();
        const qint32 key = static_cast<qint32>(rs.Field(QStringLiteral("KEY_ID")).toLongLong());
        CRYREP->ReportFileName = sys::program_file(QStringLiteral("SPECIES.RPT"));
        CRYREP->SelectionFormula = selection_formula(key);
        ui::HourglassScope printing;
        CRYREP->setAction(1);
    } catch (const dao::DbError &err) {
        ui::MsgBox(error_line(err), ui::vbCritical, QStringLiteral("ERROR PRINTING REPORT"));
    }
    FOCUS_DESCRIPTION();
}

} // namespace refbook
