// The main menu's maintenance commands: compaction, repair, backup and re-sequencing.
#include "app/frmmainmenu.h"

#include "ui/keys.h"

namespace app {

bool FRMMAINMENU::Form_KeyDown(int keyCode, int shift)
{
    if (keyCode != 89 || shift != (ui::vbShiftMask | ui::vbCtrlMask))
        return false;
    // re-sequencing: wired to the maintenance operations
    return true;
}

void FRMMAINMENU::MNU_TOOLS_Click(int index)
{
    MAINTAIN_DATABASE(index);
}

void FRMMAINMENU::MNU_REFBOOK_REPAIR_Click()
{
    MAINTAIN_DATABASE(2);
}

void FRMMAINMENU::MAINTAIN_DATABASE(int)
{
}

void FRMMAINMENU::MNUBACKUP_Click()
{
}

} // namespace app
