#pragma once
// Where the areas are connected: the slots of the one table of upward calls
// (app/upcalls.h) are filled here and nowhere else.

// Fills every slot with the procedure its comment names (main.cpp, before the main
// window is made; tests that run the program's windows).
void WireProgram();

// The program's shared state as at start, every slot back to its default (tests,
// before each case).
void ResetProgramState();
