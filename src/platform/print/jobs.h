#pragma once
// A job this program made on a print service, for the printer object's own use: whether the
// service still holds it and what became of it, its cancel, and how the log names it. A job
// is the program's by its name of its own (job-uuid) and nothing else, so a number the service
// gave another job since (after a restart) is never taken for it.

#include "print/print_service.h"
#include "print/service_exchange.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace print::service {

enum class Fate {
    NotThere,   // the service has no such job
    NotOurs,    // a job of that number that is not the one this program made
    Unfinished, // its document is not there whole, or is still coming
    Whole,      // holding the whole document, to be printed
    Printed,
    Ended, // cancelled or aborted
    Short, // its document came to an end short of the one sent, printed or not
};

// Whether a job that the service says holds kOctets kilobytes (its size rounded up, as the service
// tells it) holds less than a document of `bytes` bytes; never when it does not say (-1), nor of
// an empty document.
bool holds_less_than(int kOctets, qsizetype bytes);
// What became of the job of that number; nothing when the service did not answer.
std::optional<Fate> fate_of(Channel &c, const MadeJob &job);
// The same, asked again every little while, forMs at most, while the service says the job is
// still receiving its document: what it said last. Each answer moves the exchange on, so a
// service that keeps answering is waited for and one that falls silent is not.
std::optional<Fate> fate_once_received(Channel &c, const MadeJob &job, int forMs);
// The numbers of the user's unfinished jobs that are this one: for a job whose number never
// came. Nothing when the service did not answer.
std::optional<std::vector<int>> unfinished_jobs_like(Channel &c, const MadeJob &job);
// Cancels the job, never purging it: true once the service answered.
bool cancel(Channel &c, const QByteArray &queue, int job);
// "job 12 on Q", for the log.
QString job_text(const MadeJob &job);
// What the service said of the job, for the log.
QString said(const MadeJob &job, Fate fate);

} // namespace print::service
