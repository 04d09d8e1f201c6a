#pragma once
// Every window of the program, created once at start-up in the design's
// order; each unit's header declares its window's reference (Form1 in
// editor/Unit1.h ... Form6 in app/Unit6.h, Form7 in output/Unit7.h), valid from here to the end.

class TApplication;

// Makes Form1, Form2, Form3 and Form5 through the application (the first
// is the main window), then the splash window Form6, not yet shown.
void CreateForms(TApplication &application);
