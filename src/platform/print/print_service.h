#pragma once
// The system's print service (CUPS, reached through libcups; CUPS_SERVER names another
// server): which printer is the default one now, its paper and options, and handing it a
// finished PDF as one job whose answer is seen.
//
// Every exchange with the service runs on a thread of its own over a connection that gives
// up when the service stays silent for kServiceWaitMs, while the window keeps repainting: a
// service that does not answer is the printer error 482, never a hang.

#include <QByteArray>
#include <QPageSize>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace print {

// How long one exchange waits for the print service to answer.
constexpr int kServiceWaitMs = 5000;

struct SystemPrinter
{
    QString name;
    // The printer's default paper; Letter when it names none known.
    QPageSize paper;
    // The destination's options (the service's defaults and the user's own for the printer
    // or its instance, as lpoptions sets them), sent with every job.
    std::vector<std::pair<QByteArray, QByteArray>> options;
};

// The system's default printer as it is at this moment; none when there is no default
// printer or no print service to ask. A service that does not answer raises 482.
std::optional<SystemPrinter> default_system_printer();

// Hands the PDF to the printer as one job named `title` and returns the job's number. A print
// service that refuses it (the queue not accepting jobs or gone, the service stopped or not
// answering) raises 482; a job it took only in part is cancelled, so nothing of the document
// is printed.
int submit_pdf(const SystemPrinter &printer, const QString &title, const QByteArray &pdf);

// The paper a media name stands for, in any of its spellings: a PWG name
// ("iso_a4_210x297mm"), an IPP name ("iso-a4") or a paper name ("A4", "a4", "legal").
std::optional<QPageSize> paper_of_media(const QByteArray &media);

} // namespace print
