#include "program_test.h"

#include "data/brelmond.h"
#include "data/services.h"
#include "sys/program_folder.h"
#include "sys/settings_store.h"
#include "ui/screen.h"

using namespace BRELMOND;

ProgramTest::ProgramTest()
{
    sys::set_program_folder(folder_.path());
    sys::set_settings_folder(settings_.path());
    set_end_hook([] { throw ProgramEnded{}; });
    DATA_ENTRY_MODE = QStringLiteral("L");
    SPECIES_ENTRY_MODE = QStringLiteral("C");
    OBS_LIST_MODE = QStringLiteral("D");
    LOADING = RECORD_CHANGED = SAVE_OK = ADD_PENDING = false;
    REPEAT_REMARKS = false;
}

ProgramTest::~ProgramTest()
{
    close_all_databases();
    set_end_hook({});
    ui::arrow();
    sys::set_settings_folder({});
    sys::set_program_folder({});
}
