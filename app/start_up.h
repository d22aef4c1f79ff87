// Tanzo's start and end: the application object with its version data and
// menu bar, the two menu commands, the calculator window, the event loop.
//
// ProgramMain is the whole run of the executable. The steps below it work on
// the QApplication that exists (the program's, or a test's), so tests run the
// same start-up as the program.
#pragma once

#include <exception>
#include <string>

namespace tanzo {

// The whole run: makes the QApplication (the command line is ignored), runs
// StartApplication and FinishApplication, and returns the exit status: the
// event loop's, or 1 when start-up failed.
int ProgramMain(int argc, char** argv);

// Start-up and the event loop on the existing QApplication. An exception from
// start-up is reported and gives the status 1.
int StartApplication();

// High-DPI and dark-mode support (Qt 6 follows the display's scale and the
// platform's palette by itself; the switches record the wish). Called before
// the QApplication exists.
void SetApplicationSwitches();
// The program's icon for every window (the sizes drawn in resources/), then
// the application object with its version data, then the menu handlers.
void SetUpApplication();
void SetProgramIcon();
void CreateAppObject();
void RegisterMenuHandlers();
// Opens the calculator window.
void OpenMainWindow();
// The end of a run: closes and destroys every window, then the application
// object. Safe to call when start-up never ran.
void FinishApplication();

// The report of an exception that escaped start-up or the event loop.
std::string UnhandledExceptionMessage(const std::exception_ptr& error);

}  // namespace tanzo
