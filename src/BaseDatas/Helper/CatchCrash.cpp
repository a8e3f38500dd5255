#include "BaseDatas/Helper/CatchCrash.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <mutex>
#include <nlohmann/json.hpp>
#include <typeinfo>

#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/FileManager.h"
#include "RVUtils/NSCategory/NSDateCategory.h"

namespace kvr {

using nlohmann::json;

namespace {

constexpr int kMaxFrames = 128;
// Room for the signal path (backtrace and writes) when the thread's own stack is spent.
constexpr std::size_t kAlternateStackBytes = 256 * 1024;
const int kSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGABRT, SIGILL, SIGSEGV, SIGFPE, SIGBUS};

std::atomic<int> gEventCount{0};
std::atomic<int> gCrashFd{-1};
// Prepared when the handlers are installed, only read by the signal handler.
std::string gSignalHead;  // "versionInfo:\n targetName: ...\nversion: ...\ntime: "
std::string gSignalTail;  // "\nphoneVersion: ...\nphoneModel: ...\n" + the empty reason and name
long gUtcOffset = 0;      // seconds east of UTC when installed

// ---- async-signal-safe pieces ----

void writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n <= 0) return;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}
void writeText(int fd, const char* text) { writeAll(fd, text, std::strlen(text)); }

// Digits of a non-negative number, zero-padded to `width`, into `out` (no terminator).
std::size_t formatNumber(char* out, long value, int width) {
    char digits[24];
    int n = 0;
    if (value < 0) value = 0;
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0 && n < 23);
    while (n < width && n < 23) digits[n++] = '0';
    for (int i = 0; i < n; ++i) out[i] = digits[n - 1 - i];
    return std::size_t(n);
}

// "yyyy-MM-dd HH:mm:ss" of the wall clock, local time by the offset found at install.
// pf::Clock may take locks, so the signal path reads the system clock itself.
std::size_t formatNow(char* out) {
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    long long t = static_cast<long long>(ts.tv_sec) + gUtcOffset;
    long long days = t / 86400;
    long secs = static_cast<long>(t % 86400);
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    // Civil date from days since 1970-01-01.
    long long z = days + 719468;
    long long era = (z >= 0 ? z : z - 146096) / 146097;
    long long doe = z - era * 146097;
    long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long y = yoe + era * 400;
    long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long long mp = (5 * doy + 2) / 153;
    long long d = doy - (153 * mp + 2) / 5 + 1;
    long long m = mp < 10 ? mp + 3 : mp - 9;
    if (m <= 2) ++y;
    std::size_t n = 0;
    n += formatNumber(out + n, long(y), 4);
    out[n++] = '-';
    n += formatNumber(out + n, long(m), 2);
    out[n++] = '-';
    n += formatNumber(out + n, long(d), 2);
    out[n++] = ' ';
    n += formatNumber(out + n, secs / 3600, 2);
    out[n++] = ':';
    n += formatNumber(out + n, (secs / 60) % 60, 2);
    out[n++] = ':';
    n += formatNumber(out + n, secs % 60, 2);
    return n;
}

// A file larger than the limit starts afresh before the next text.
void startAfreshWhenFull(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > CatchCrash::kMaxFileBytes) {
        if (::ftruncate(fd, 0) != 0) return;
    }
}

// ---- ordinary pieces ----

std::string describe(const json& value, int indent) {
    std::string pad(std::size_t(indent) * 4, ' ');
    if (value.is_object()) {
        std::string out = "{\n";
        for (auto it = value.begin(); it != value.end(); ++it)
            out += pad + "    " + it.key() + " = " + describe(it.value(), indent + 1) + ";\n";
        return out + pad + "}";
    }
    if (value.is_array()) {
        std::string out = "(\n";
        for (std::size_t i = 0; i < value.size(); ++i)
            out += pad + "    " + describe(value[i], indent + 1) + (i + 1 < value.size() ? ",\n" : "\n");
        return out + pad + ")";
    }
    if (value.is_string()) return "\"" + value.get<std::string>() + "\"";
    return value.dump();
}

std::string headerText(const std::string& time) {
    return "targetName: " + pf::Device::bundleName() + "\nversion: " + pf::Device::appBuild() + "\ntime: " + time +
           "\nphoneVersion: " + pf::Device::systemVersion() + "\nphoneModel: " + CatchCrash::getDeviceModel() + "\n";
}

std::string demangle(const char* name) {
    int status = 0;
    char* text = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string out = (status == 0 && text) ? text : name;
    std::free(text);
    return out;
}

[[noreturn]] void terminateHandler() {
    CrashException crash{"unknown", ""};
    if (auto current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            crash.name = demangle(typeid(e).name());
            crash.reason = e.what();
        } catch (...) {
        }
    }
    CatchCrash::exceptionHandler(crash);
    // The text is written; abort must not be recorded a second time as SIGABRT.
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

std::mutex gWriteMutex;

}  // namespace

std::string CatchCrash::crashFilePath() { return pf::AppFolders::documents() + "/crash.log"; }

std::string CatchCrash::getDeviceModel() { return pf::Device::model(); }

std::vector<std::string> CatchCrash::backtrace() {
    void* frames[kMaxFrames];
    int n = ::backtrace(frames, kMaxFrames);
    std::vector<std::string> out;
    char** symbols = ::backtrace_symbols(frames, n);
    if (!symbols) return out;
    for (int i = 0; i < n; ++i) out.emplace_back(symbols[i]);
    std::free(symbols);
    return out;
}

void CatchCrash::installExceptionHandler() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (::localtime_r(&now, &local)) gUtcOffset = local.tm_gmtoff;
    gSignalHead = "versionInfo:\n targetName: " + pf::Device::bundleName() + "\nversion: " + pf::Device::appBuild() +
                  "\ntime: ";
    gSignalTail = "\nphoneVersion: " + pf::Device::systemVersion() + "\nphoneModel: " + getDeviceModel() +
                  "\n\nExceptionreason：\nExceptionname：\nExceptionstack：{\n    UncaughtExceptionHandlerSignalKey = ";
    // The first backtrace may load the unwinder; do it here, not in a signal handler.
    void* frames[4];
    (void)::backtrace(frames, 4);

    int fd = ::open(crashFilePath().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    int old = gCrashFd.exchange(fd);
    if (old >= 0) ::close(old);

    std::set_terminate(terminateHandler);
    // A stack overflow leaves no stack to run the handler on: it gets one of its own
    // (for the installing thread, the one that runs the app).
    static std::vector<char> alternateStack(kAlternateStackBytes);
    stack_t stack{};
    stack.ss_sp = alternateStack.data();
    stack.ss_size = alternateStack.size();
    stack.ss_flags = 0;
    ::sigaltstack(&stack, nullptr);
    for (int sig : kSignals) {
        struct sigaction action {};
        action.sa_handler = &CatchCrash::signalHandler;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_ONSTACK;
        ::sigaction(sig, &action, nullptr);
    }
    std::signal(SIGPIPE, SIG_IGN);
}

bool CatchCrash::recordSignal(int signal) {
    if (gEventCount.fetch_add(1) >= kMaxEvents) return false;
    char number[24];
    std::size_t numberLength = formatNumber(number, signal, 1);
    writeText(STDERR_FILENO, "signalHandler[行号:");
    char line[24];
    writeAll(STDERR_FILENO, line, formatNumber(line, __LINE__, 1));
    writeText(STDERR_FILENO, "] signalHandler Exception Invoked: {UncaughtExceptionHandlerSignalKey = ");
    writeAll(STDERR_FILENO, number, numberLength);
    writeText(STDERR_FILENO, ";}\n");

    int fd = gCrashFd.load();
    if (fd < 0) return true;
    startAfreshWhenFull(fd);
    char time[32];
    writeAll(fd, gSignalHead.data(), gSignalHead.size());
    writeAll(fd, time, formatNow(time));
    writeAll(fd, gSignalTail.data(), gSignalTail.size());
    writeAll(fd, number, numberLength);
    writeText(fd, ";\n    SingalExceptionHandlerAddressesKey = (\n");
    void* frames[kMaxFrames];
    int n = ::backtrace(frames, kMaxFrames);
    ::backtrace_symbols_fd(frames, n, fd);
    writeText(fd, "    );\n}");
    ::fsync(fd);
    return true;
}

void CatchCrash::signalHandler(int signal) {
    recordSignal(signal);
    // The default action ends the process once this handler returns.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

bool CatchCrash::exceptionHandler(const CrashException& exception) {
    if (gEventCount.fetch_add(1) >= kMaxEvents) return false;
    json info = json::object();
    info["ExceptionHandlerAddressesKey"] = backtrace();
    std::fprintf(stderr, "Exception Invoked: %s\n", describe(info, 0).c_str());
    uncaughtExceptionHandler(&exception, &info);
    return true;
}

void CatchCrash::uncaughtExceptionHandler(const CrashException* exception, const json* userInfo) {
    json info = userInfo && userInfo->is_object() ? *userInfo : json::object();
    std::string text = "versionInfo:\n " + headerText(NSDateCategory::NowString()) +
                       "\nExceptionreason：" + (exception ? exception->reason : "") +
                       "\nExceptionname：" + (exception ? exception->name : "") +
                       "\nExceptionstack：" + describe(info, 0);
    // Written at once rather than on a queue: the process is about to end.
    std::lock_guard<std::mutex> lock(gWriteMutex);
    int fd = gCrashFd.load();
    bool own = false;
    if (fd < 0) {
        fd = ::open(crashFilePath().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        own = true;
    }
    if (fd < 0) return;
    startAfreshWhenFull(fd);
    writeAll(fd, text.data(), text.size());
    ::fsync(fd);
    if (own) ::close(fd);
}

}  // namespace kvr
