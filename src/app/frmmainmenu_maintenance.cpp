// The main menu's maintenance commands: compaction, repair, backup and re-sequencing. The
// operations themselves live in maintenance.cpp; the window lends them its lock.
#include "app/frmmainmenu.h"

#include "app/maintenance.h"

#include <QPushButton>

namespace app {

MaintenanceHost FRMMAINMENU::maintenance_host()
{
    return MaintenanceHost{[this] { LOCK_MENU(); }, [this] { UNLOCK_MENU(); },
                           [this] { CMDMAINMENU[4]->setFocus(); }};
}

bool FRMMAINMENU::Form_KeyDown(int keyCode, int shift)
{
    if (!is_resequence_key(keyCode, shift))
        return false;
    MaintenanceHost host = maintenance_host();
    RESEQUENCE_SPECIES(host);
    return true;
}

void FRMMAINMENU::MNU_TOOLS_Click(int index)
{
    MAINTAIN_DATABASE(index);
}

void FRMMAINMENU::MNU_REFBOOK_REPAIR_Click()
{
    MAINTAIN_DATABASE(RepairReferenceBook);
}

void FRMMAINMENU::MAINTAIN_DATABASE(int operation)
{
    MaintenanceHost host = maintenance_host();
    app::MAINTAIN_DATABASE(host, operation);
}

void FRMMAINMENU::MNUBACKUP_Click()
{
    MaintenanceHost host = maintenance_host();
    BACKUP_DATABASE(host);
}

} // namespace app
