#pragma once
// Where the areas are connected upwards: the slots of the one table of upward calls
// (app/upcalls.h) are filled here and nowhere else. Calls downwards are plain calls.

// Fills every slot with the procedure its comment names (main.cpp, before the main
// window is made; tests that run the program's windows).
void WireProgram();

// The program's run-time state as at start, every slot back to its default: each area
// resets what it keeps (its own Reset...State). Windows are not touched, except the
// wizard's steps, which are unloaded. Run by the program's end after its windows are
// gone, and by tests before each case.
void ResetProgramState();

// The program's end: every window and control destroyed while the application object
// still lives, then ResetProgramState. Run by the application object's destructor,
// and by the tests after each case.
void EndProgram();
