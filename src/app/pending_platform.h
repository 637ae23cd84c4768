#pragma once
// Stand-ins until the help engine and shell open land in platform/sys.
#include <QString>
class QWidget;
namespace sys {
enum HelpCommand : int { HELP_CONTEXT = 1, HELP_QUIT = 2, HELP_CONTENTS = 3, HELP_HELPONHELP = 4, HELP_PARTIALKEY = 261 };
inline void set_help_file(const QString &) {}
inline long WinHelp(QWidget *, const QString &, int, long) { return 0; }
enum ShowCommand : int { SW_SHOWMINIMIZED = 6 };
inline long ShellExecute(QWidget *, const QString &, const QString &, const QString &, const QString &, int) { return 0; }
}
