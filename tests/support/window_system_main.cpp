// The main of the test programs that need a window manager: the program's windows appear on
// a screen of the test's own, managed by openbox, whatever platform the caller set.

#include "private_window_system.h"
#include "test_run.h"

#include <QByteArray>
#include <cstdio>

int main(int argc, char **argv)
{
    PrivateWindowSystem screen;
    if (!screen.ok()) {
        std::fprintf(stderr, "no window system for the tests: %s\n", screen.why().c_str());
        return 1;
    }
    qputenv("DISPLAY", screen.display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb"));
    qunsetenv("WAYLAND_DISPLAY");
    return run_all_tests(argc, argv);
}
