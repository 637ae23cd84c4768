#pragma once
// The jobs this program makes on a print service, for the printer object's own use: whether a
// job of a number is still the one the program made, and what became of it; the jobs it gave
// up on, cancelled (never purged) once their service answers.

#include "print/print_service.h"
#include "print/service_exchange.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace print::service {

enum class Fate {
    NotThere,   // the service has no such job
    NotOurs,    // a job of that number that is not the one this program made
    Unfinished, // its document never came whole
    Whole,      // holding the whole document, to be printed
    Printed,
    Ended, // cancelled or aborted
};

// What became of the job; nothing when the service did not answer.
std::optional<Fate> fate_of(Channel &c, const MadeJob &job);
// Cancels the job, never purging it: true once the service answered.
bool cancel(Channel &c, const QByteArray &queue, int job);
// "job 12 on Q", for the log.
QString job_text(const MadeJob &job);
// What the service said of the job, for the log.
QString said(const MadeJob &job, Fate fate);

// Cancels the job once its service answers, if it is still the one the program made (by its
// number, or when the number never came, by its name of its own), on a thread that tries every
// second for the rest of the run.
void leave_to_cancel(MadeJob job);

} // namespace print::service
