// A seam for tests: makes one operating-system call under the DOS file services fail, so that
// a full disk or a failing device can be shown without one. Linking os_call_faults.cpp into a
// test program puts its versions of the calls in place of the program's own.
#pragma once

namespace pelzak {

enum class OsCall { open, read, write, fsync, close, rename };

// The next calls of this kind succeed `skip` times, then one fails with os_error (an errno
// value; 0 makes a read or write move no bytes at all). One fault is armed at a time.
void fail_os_call(OsCall call, int skip, int os_error);
void clear_os_call_failure();

// Clears the armed fault when it goes out of scope.
struct OsCallFailure {
    OsCallFailure(OsCall call, int skip, int os_error) { fail_os_call(call, skip, os_error); }
    ~OsCallFailure() { clear_os_call_failure(); }
    OsCallFailure(const OsCallFailure&) = delete;
    OsCallFailure& operator=(const OsCallFailure&) = delete;
};

}  // namespace pelzak
