#pragma once
// A line edit that keeps out of what the user types, pastes or drops the
// characters a schedule file cannot hold (IsUnwritableCharacter): TAB, CR and
// LF, which would split a row or a field, and what Windows-1252 lacks, which
// would be saved as "?". What is shown is what is saved.

class QLineEdit;

// Makes the edit (a line edit, or a grid's cell editor) drop unwritable
// characters where the user types, pastes or drops them; text set by code
// keeps them. It takes the edit's validator slot.
void DropUnwritableCharacters(QLineEdit* edit);
