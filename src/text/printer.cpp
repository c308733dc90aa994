// The text printer. Until the message window exists, a display line goes to the text log only.
#include "text/printer.h"

#include "app/run_log.h"

TextHooks textHooks;

void PrintText(std::string_view line) { LogDisplayedText(line); }
