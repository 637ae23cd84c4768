#pragma once
// The wiring of the program's windows: every part of the program registers the windows others
// open by name (data/window_names.h). The program calls it once before its first window; the
// wiring test calls the same, so a window missing here is missing there too.

void register_program_forms();
