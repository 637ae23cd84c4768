#pragma once
// The system's print service (CUPS, reached through libcups; CUPS_SERVER names another
// server): which printer is the default one now, its paper, and handing it a finished PDF as
// one job whose answer is seen.

#include <QByteArray>
#include <QPageSize>
#include <QString>
#include <optional>

namespace print {

struct SystemPrinter
{
    QString name;
    // The printer's default paper; Letter when it names none this program knows.
    QPageSize paper;
};

// The system's default printer as it is at this moment; none when there is no default
// printer or no print service to ask.
std::optional<SystemPrinter> default_system_printer();

// Hands the PDF to the printer as one job and returns the job's number. A print service
// that refuses it (the queue not accepting jobs or gone, the service stopped) raises 482;
// a job it took only in part is cancelled, so nothing of the document is printed.
int submit_pdf(const SystemPrinter &printer, const QString &title, const QByteArray &pdf);

} // namespace print
