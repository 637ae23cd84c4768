/*
 * Registers the windows of every part of the program, one register_forms call each, so any window
 * can be opened by name.
 */
#include "program_forms.h"

#include "app/app_forms.h"
#include "documentation/documentation_forms.h"
#include "entry/entry_forms.h"
#include "refbook/refbook_forms.h"
#include "refdata/refdata_forms.h"
#include "reports/reports_forms.h"

void register_program_forms()
{
    app::register_forms();
    entry::register_forms();
    documentation::register_forms();
    refdata::register_forms();
    reports::register_forms();
    refbook::register_forms();
}
