// --trace FILE: every statement the interpreter runs, as FILE:LINE: TEXT (UTF-8), so an author can follow how a
// run reached its end.
#pragma once

#include <string>

// Opens the trace ("-" for standard output); false when it cannot be written.
bool OpenTrace(const std::string& path);
bool TraceOpen();
// Writes the statement at the script cursor when there is one there (blanks, separators, comments and label
// lines are passed over without a line).
void TraceStatement();
void CloseTrace();
