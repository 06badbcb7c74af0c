#pragma once

// Asks every shown top-level window of the process to close, as a window
// manager's close button does (WM_DELETE_WINDOW). Returns how many were asked.
int CloseWindowsOf(const char* display, long long pid);

// How many shown top-level windows the process has.
int CountShownWindowsOf(const char* display, long long pid);
