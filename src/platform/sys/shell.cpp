/*
 * Passes a shell open to the desktop: web addresses go as given, other paths only when they name
 * an existing file.
 */
#include "sys/shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace sys {

namespace {

UrlOpener &url_opener()
{
    static UrlOpener opener;
    return opener;
}

} // namespace

long ShellExecute(QWidget *, const QString &verb, const QString &file, const QString &,
                  const QString &, int)
{
    // Any other verb reports no association, and nothing is launched.
    if (verb.compare(QLatin1String("open"), Qt::CaseInsensitive) != 0)
        return SE_ERR_NOASSOC;
    QUrl url;
    if (file.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || file.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        url = QUrl(file);
    } else {
        // A folder fails here too, as SE_ERR_FNF.
        if (!QFileInfo(file).isFile())
            return SE_ERR_FNF;
        url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
    }
    // A test opener, when set, stands in for the desktop; either refusal gives SE_ERR_NOASSOC.
    const bool opened = url_opener() ? url_opener()(url) : QDesktopServices::openUrl(url);
    return opened ? SE_OK : SE_ERR_NOASSOC;
}

UrlOpener set_url_opener(UrlOpener opener)
{
    UrlOpener previous = std::move(url_opener());
    url_opener() = std::move(opener);
    return previous;
}

} // namespace sys
