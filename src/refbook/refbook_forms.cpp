#include "refbook/refbook_forms.h"

#include "refbook/frmrefbook.h"

namespace refbook {

void register_forms()
{
    ui::register_form(QStringLiteral("FRMREFBOOK"), [] { return new FRMREFBOOK; });
}

} // namespace refbook
