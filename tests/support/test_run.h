#pragma once
// What every test program does from its main: its temporary files where a part run as another
// user reaches them (unprivileged.h), the QApplication on the platform QT_QPA_PLATFORM
// names (offscreen when none), settings and printing kept away from the user's own, then
// every test. test_main.cpp is the usual main; window_system_main.cpp the main of the test
// programs that run on a window system of their own.

int run_all_tests(int argc, char **argv);
