#pragma once
// Shell open: a document of the program folder, or a web address, in the application the
// desktop uses for it. The result keeps the shell's contract: above 32 means success.

#include <QString>
#include <functional>

class QUrl;
class QWidget;

namespace sys {

// Show commands the callers pass (the desktop decides how the application appears).
enum ShowCommand : int { SW_SHOWNORMAL = 1, SW_MINIMIZE = 6 };

// Failure results.
enum ShellResult : long {
    SE_ERR_FNF = 2,      // the file does not exist
    SE_ERR_NOASSOC = 31, // nothing on the desktop opens it
    SE_OK = 42,          // any value above 32 is success
};

// Opens file (a path, or an address beginning "http://" or "https://") with the verb
// "open". Parameters and working folder are accepted for the callers' sake and not used.
long ShellExecute(QWidget *owner, const QString &verb, const QString &file,
                  const QString &parameters, const QString &directory, int showCommand);

// Tests replace the desktop's opener (QDesktopServices::openUrl) so nothing is launched;
// an empty function puts it back. Returns the one replaced.
using UrlOpener = std::function<bool(const QUrl &)>;
UrlOpener set_url_opener(UrlOpener opener);

} // namespace sys
