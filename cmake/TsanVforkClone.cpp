// Linked into every program of the ThreadSanitizer build (LUMADESK_SANITIZE_THREAD, scripts/tsan).
//
// QProcess starts a child with clone(CLONE_VM | CLONE_VFORK): the child borrows the parent's memory until
// it calls exec, and the parent waits until then. ThreadSanitizer's clone() wrapper (clang 14 and 16) does
// its after-fork bookkeeping in the child as well, and with the memory shared that bookkeeping lands in
// the parent's own thread state: the parent then stops in a failed runtime check ("CHECK failed ...
// !thr->slot") as clone() returns, whatever the program's threads do. The runtime treats vfork() as fork()
// for the same reason; this wrapper does that for a vfork-like clone(): the child gets its own copy of the
// memory and the parent still waits until the child has called exec (CLONE_VFORK). QProcess reports start
// failures through a pipe, not through the shared memory, so it behaves as it does without the sanitizer.
//
// The program's own clone() takes the place of the runtime's weak one; every call still goes on to the
// runtime's wrapper, so its fork handling and race checking stay in force.

#include <linux/sched.h>
#include <sys/types.h>

extern "C" int __interceptor_clone(int (*fn)(void*), void* stack, int flags, void* arg, pid_t* parentTid,
                                   void* tls, pid_t* childTid);

extern "C" int clone(int (*fn)(void*), void* stack, int flags, void* arg, pid_t* parentTid, void* tls,
                     pid_t* childTid) {
    if ((flags & CLONE_VM) && (flags & CLONE_VFORK)) {
        flags &= ~CLONE_VM;
    }
    return __interceptor_clone(fn, stack, flags, arg, parentTid, tls, childTid);
}
