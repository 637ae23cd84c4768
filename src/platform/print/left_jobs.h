#pragma once
// The jobs this program gave up on, for the printer object's own use: each cancelled (never
// purged) once its service answers.

#include "print/print_service.h"

namespace print::service {

// Cancels the job once its service answers, if it is still the one the program made (by its
// number, or when the number never came, by its name of its own), on a thread that tries every
// second for the rest of the run.
void leave_to_cancel(MadeJob job);

} // namespace print::service
