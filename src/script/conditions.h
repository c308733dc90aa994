// The conditions of `if` and `notif`, read here and by the check mode, which reads them without running the line.
#pragma once

// Reads one condition at the cursor and tells whether it holds; `previous` is the result of the condition before
// it in the chain (a lone `!` takes it over).
bool ReadCondition(bool previous);
