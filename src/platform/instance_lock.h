// The single-instance lock: an flock'ed file that one windowed engine per user session holds for its whole run;
// and the locks on the folders a run keeps a player's files in, so two runs never write into one folder.
#pragma once

#include <string>

enum class InstanceLockResult { Acquired, HeldByAnother, Unavailable };

// Locks the file `name` in $XDG_RUNTIME_DIR (else the temporary directory root, $TMPDIR or /tmp).
// Unavailable: the file could not be opened (for instance another user's file in /tmp); the run goes on unlocked.
InstanceLockResult AcquireInstanceLock(const char* name);
// Gives the lock up; the process exit gives it up as well.
void ReleaseInstanceLock();

// Locks the folder itself (flock on the folder, nothing is created in it) until the process ends. Locking a
// folder this process already holds is Acquired again; Unavailable when the folder cannot be opened or locked.
InstanceLockResult LockSaveLocation(const std::string& folder);
