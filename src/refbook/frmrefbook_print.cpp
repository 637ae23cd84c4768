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

#include <QAction>
#include <QPushButton>

namespace refbook {

using namespace BRELMOND;

namespace {

// The book's print controls (button 0, its menu item and with it Ctrl+P) held back while a
// print runs, then put back as they were: a press that reaches them meanwhile, an assistive
// tool's say, starts no second print.
class PrintControlsHeld
{
public:
    PrintControlsHeld(QPushButton *button, QAction *item)
        : button_(button), item_(item), buttonWas_(button->isEnabled()), itemWas_(item->isEnabled())
    {
        button_->setEnabled(false);
        item_->setEnabled(false);
    }
    ~PrintControlsHeld()
    {
        button_->setEnabled(buttonWas_);
        item_->setEnabled(itemWas_);
    }
    PrintControlsHeld(const PrintControlsHeld &) = delete;
    PrintControlsHeld &operator=(const PrintControlsHeld &) = delete;

private:
    QPushButton *button_;
    QAction *item_;
    bool buttonWas_;
    bool itemWas_;
};

} // namespace

void FRMREFBOOK::PRINT_RECORD()
{
    try {
        ui::DcRecordset &rs = DTAQUELMAR->Recordset();
        const qint32 key = static_cast<qint32>(rs.Field(QStringLiteral("KEY_ID")).toLongLong());
        CRYREP->ReportFileName = sys::program_file(QStringLiteral("SPECIES.RPT"));
        CRYREP->SelectionFormula = selection_formula(key);
        const PrintControlsHeld held(CMDMAINMENU[0], MNUPRINT);
        ui::HourglassScope printing;
        CRYREP->setAction(1);
    } catch (const dao::DbError &err) {
        ui::MsgBox(error_line(err), ui::vbCritical, QStringLiteral("ERROR PRINTING REPORT"));
    }
    FOCUS_DESCRIPTION();
}

} // namespace refbook
