#include "documentation/documentation_forms.h"

#include "documentation/frmdocumentation.h"
#include "ui/form.h"

namespace documentation {

void register_forms()
{
    ui::register_form(QStringLiteral("FRMDOCUMENTATION"), [] { return new FRMDOCUMENTATION; });
}

} // namespace documentation
