// The key-report settings of the button wait.
#include "interaction/key_reports.h"

KeyReports keyReports;

void ResetKeyReports() { keyReports = KeyReports{}; }
