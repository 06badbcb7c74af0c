#pragma once

class StringGrid;

// Assistive technology reads a StringGrid as a table: the heading row's cells
// are its column headers, the first column's cells its row headers, and every
// shown column's cells are cells with their spoken text, the row's details as
// their description and the current cell as the focused one.

// Makes the accessibility framework build the table for every StringGrid;
// once, before the first grid is shown.
void InstallStringGridAccessibility();

// The current cell moved while the grid has the focus: a screen reader reads it.
void NotifyCurrentCellFocused(StringGrid* grid);

// The cells' texts changed: a screen reader reads them again.
void NotifyCellsChanged(StringGrid* grid);
