#pragma once
// What a test of the program's data windows starts from: a temporary program folder (copies
// of the shipped files) and settings store installed as the program's own, the scripted
// dialogs, the data-entry modes a new user starts with, and an end of the program that throws
// ProgramEnded instead of ending the run.
//
// A fixture derives from it and unloads its windows and closes its own databases in its
// destructor; this one then closes every database still open, takes the hourglass away and
// puts the program folder and settings store back.

#include "program_folder.h"
#include "scripted_dialogs.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// Thrown by the tests' end of the program.
struct ProgramEnded
{
};

class ProgramTest : public ::testing::Test
{
protected:
    ProgramTest();
    ~ProgramTest() override;

    TestProgramFolder folder_;
    QTemporaryDir settings_;
    ScriptedDialogsGuard dlg_;
};
