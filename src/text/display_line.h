// The statements that are text: tag lines (with pretextgosub) and display lines.
#pragma once

// Runs the tag line or display line at the script cursor.
void RunTextStatement();
