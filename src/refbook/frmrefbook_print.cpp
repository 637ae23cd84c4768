// Printing the account on display.
#include "refbook/frmrefbook.h"

namespace refbook {

void FRMREFBOOK::PRINT_RECORD()
{
    FOCUS_DESCRIPTION();
}

} // namespace refbook
