#pragma once
// Crash reports. When the process dies of SIGSEGV, SIGBUS, SIGFPE, SIGILL or SIGABRT, a signal handler
// (on an alternate stack, so a stack overflow is reported too: the installing thread's, and that of every
// thread the platform layers start, each of which carries its own) writes one text
// report - the signal, the crashing thread, the backtrace and the memory map - into the private
// temporary folder, then lets the process die of the original signal. The file is named
// "YYYYMMDDhhmmssmmm_<program>.dmp" after the local time of the crash, mode 0600.
// Nothing is written while a debugger is attached: the crash goes to the debugger.

class CCrashHandler {
public:
    // Installs the handler for the whole process; main() calls it once, early. Everything the handler
    // needs (folder, program name, time-zone offset, the backtrace machinery) is prepared here, because
    // the handler itself may only make async-signal-safe calls. Later calls do nothing.
    static void Install();
    // Restores the signal actions that were in place before Install.
    static void Uninstall();

private:
    CCrashHandler() = delete;
};
