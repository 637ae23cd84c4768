#pragma once
// Stand-ins until the help engine lands in platform/sys.
#include <QString>
class QWidget;
namespace sys {
enum HelpCommand : int { HELP_CONTEXT = 1, HELP_QUIT = 2, HELP_CONTENTS = 3, HELP_HELPONHELP = 4, HELP_PARTIALKEY = 261 };
inline void set_help_file(const QString &) {}
inline long WinHelp(QWidget *, const QString &, int, long) { return 0; }
}
