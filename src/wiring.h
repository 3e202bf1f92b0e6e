#pragma once
// Where the areas are connected upwards: the slots of the one table of upward calls
// (app/upcalls.h) are filled here and nowhere else. Calls downwards are plain calls.

// Fills every slot with the procedure its comment names (main.cpp, before the main
// window is made; tests that run the program's windows).
void WireProgram();

// The program's shared state as at start, every slot back to its default (tests,
// before each case).
void ResetProgramState();
