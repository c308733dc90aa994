// The single-instance lock: an flock'ed file that one engine per user session holds for its whole run.
#pragma once

enum class InstanceLockResult { Acquired, HeldByAnother, Unavailable };

// Locks the file `name` in $XDG_RUNTIME_DIR (else the temporary directory root, $TMPDIR or /tmp).
// Unavailable: the file could not be opened (for instance another user's file in /tmp); the run goes on unlocked.
InstanceLockResult AcquireInstanceLock(const char* name);
// Gives the lock up; the process exit gives it up as well.
void ReleaseInstanceLock();
