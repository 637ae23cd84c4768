#include "print/print_service.h"

#include "print/printer.h"

#include <QtDebug>

#include <cups/cups.h>

#include <algorithm>
#include <memory>

namespace print {

namespace {

// A desktop program has no terminal to ask a password on: a server that wants one refuses.
void never_ask_for_a_password()
{
    static const bool once = [] {
        cupsSetPasswordCB2([](const char *, http_t *, const char *, const char *,
                              void *) -> const char * { return nullptr; },
                           nullptr);
        return true;
    }();
    (void)once;
}

// The paper a media name stands for: a PWG name ("iso_a4_210x297mm"), an IPP legacy name
// ("na-letter") or a PPD page size ("A4").
std::optional<QPageSize> paper_of(const char *media)
{
    if (!media || !*media)
        return std::nullopt;
    pwg_media_t *m = pwgMediaForPWG(media);
    if (!m)
        m = pwgMediaForLegacy(media);
    if (!m)
        m = pwgMediaForPPD(media);
    if (!m || m->width <= 0 || m->length <= 0)
        return std::nullopt;
    // Hundredths of a millimetre.
    const QPageSize paper(QSizeF(m->width / 100.0, m->length / 100.0), QPageSize::Millimeter, QString(),
                          QPageSize::FuzzyMatch);
    if (!paper.isValid())
        return std::nullopt;
    return paper;
}

[[noreturn]] void refused(const SystemPrinter &printer, const char *step)
{
    qWarning().noquote() << "The print service refused the document for" << printer.name << "at" << step
                         << "-" << cupsLastErrorString();
    throw_not_ready();
}

} // namespace

std::optional<SystemPrinter> default_system_printer()
{
    never_ask_for_a_password();
    const auto freeDest = [](cups_dest_t *d) { cupsFreeDests(1, d); };
    const std::unique_ptr<cups_dest_t, decltype(freeDest)> dest(
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr), freeDest);
    if (!dest)
        return std::nullopt;
    SystemPrinter p;
    p.name = QString::fromUtf8(dest->name);
    p.paper =
        paper_of(cupsGetOption("media", dest->num_options, dest->options)).value_or(QPageSize(QPageSize::Letter));
    return p;
}

int submit_pdf(const SystemPrinter &printer, const QString &title, const QByteArray &pdf)
{
    never_ask_for_a_password();
    const QByteArray name = printer.name.toUtf8();
    const QByteArray docName = title.toUtf8();
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), docName.constData(), 0, nullptr);
    if (job <= 0)
        refused(printer, "Create-Job");
    const auto give_back = [&](const char *step) {
        qWarning().noquote() << "The print service took job" << job << "on" << printer.name
                             << "only in part at" << step << "-" << cupsLastErrorString();
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 1);
        throw_not_ready();
    };
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, docName.constData(), CUPS_FORMAT_PDF, 1)
        != HTTP_STATUS_CONTINUE)
        give_back("Send-Document");
    constexpr qsizetype kChunk = 64 * 1024;
    for (qsizetype at = 0; at < pdf.size(); at += kChunk) {
        const qsizetype n = std::min(kChunk, pdf.size() - at);
        if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.constData() + at, static_cast<size_t>(n))
            != HTTP_STATUS_CONTINUE)
            give_back("Send-Document");
    }
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) > IPP_STATUS_OK_CONFLICTING)
        give_back("Send-Document");
    qInfo().noquote() << "Printed on" << printer.name << "as job" << job;
    return job;
}

} // namespace print
