#pragma once
// The jobs this program gave up on, for the printer object's own use: each cancelled (never
// purged) once its service answers.

#include "print/print_service.h"

namespace print::service {

// Cancels the job once its service answers, if it is still the one the program made: known by
// its name of its own (job-uuid) alone, under its number or, when the number never came, among
// the user's unfinished jobs. A thread tries every second for the rest of the run.
void leave_to_cancel(MadeJob job);

} // namespace print::service
