// The text subsystem's resets.
#include "text/reset.h"

#include "text/click_cursor.h"
#include "text/lookback.h"
#include "text/message_window.h"
#include "text/printer.h"

void ResetTextForPass() {
  textHooks = TextHooks{};
  ResetMessageWindowForPass();
  ResetPrinterForPass();
  ResetLookbackSettings();
}

void ResetTextForStart() {
  textHooks.pageHasText = false;
  // A reset from inside a pretextgosub hook must not leave the first line after *start without its hook.
  textHooks.textStarted = false;
  textHooks.lastTagHook = -1;
  ResetMessageWindowForStart();
  ResetPrinterForStart();
  ResetTextLog();
  ResetClickCursors();
}
