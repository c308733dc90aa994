// The statements that are text: tag lines (with pretextgosub) and display lines.
#pragma once

// Runs the tag line or display line at the script cursor.
void RunTextStatement();
// Reads the display line at the cursor as it would be expanded, without printing it, and leaves the cursor where
// the printer would; for the check mode, which walks a script without running it.
void SkimDisplayLine(bool textgosubActive);
