#pragma once
// Records an uncaught exception or a fatal signal as a text appended to "crash.log" in
// the documents folder. The signal path only makes async-signal-safe calls on a file
// opened when the handlers were installed; afterwards the signal's default action is
// restored and the signal raised again, so the process still ends as it would have. The
// handlers run on a stack of their own, so a stack overflow is recorded too.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace kvr {

// What the handlers know of an uncaught exception.
struct CrashException {
    std::string name;
    std::string reason;
};

class CatchCrash {
public:
    CatchCrash() = delete;

    static constexpr int kMaxEvents = 20;
    static constexpr long kMaxFileBytes = 524288;

    // Handlers for uncaught exceptions (std::terminate) and for SIGHUP, SIGINT, SIGQUIT,
    // SIGABRT, SIGILL, SIGSEGV, SIGFPE and SIGBUS. SIGPIPE is ignored: a peer closing a
    // socket is no crash. Opens the crash file of the current documents folder.
    static void installExceptionHandler();
    // The current thread's call stack, up to 128 frames.
    static std::vector<std::string> backtrace();
    // The machine identifier of the hardware.
    static std::string getDeviceModel();
    static std::string crashFilePath();

    // Records a fatal signal (the first kMaxEvents events of the process), then lets
    // the default action end the process.
    static void signalHandler(int signal);
    // The recording step alone; false when the event count is used up.
    static bool recordSignal(int signal);
    // Records an uncaught exception (within the event count); returns whether it did.
    static bool exceptionHandler(const CrashException& exception);
    // The common writer of the exception path: builds the crash text (no exception:
    // empty name and reason) and appends it to the crash file, starting the file afresh
    // when it is larger than kMaxFileBytes.
    static void uncaughtExceptionHandler(const CrashException* exception, const nlohmann::json* userInfo);
};

}  // namespace kvr
