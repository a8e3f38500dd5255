#pragma once
// Test helpers: drive the main queue on the virtual clock, wait for background work,
// and give each test a fresh home folder.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Foundation/Clock.h"

namespace pf::testing {

// Virtual clock: runs every main-queue task due within `seconds`, moving the clock to
// each task's due time in order, and leaves the clock `seconds` later.
// Real clock: pumps the main queue for `seconds` of real time.
void runFor(TimeInterval seconds);
// Runs what is ready on the main queue now (no time passes).
void drainMain();
// Pumps the main queue (real time, up to `timeoutSeconds`) until `done` is true.
// Background queues keep running meanwhile. Returns `done()`. Without a time-out it waits
// 10 s times waitScale().
bool runUntil(const std::function<bool()>& done, TimeInterval timeoutSeconds = -1);
// How many times longer the default wait of runUntil is: KVR_TEST_WAIT_SCALE (1-100), else 6
// under the thread sanitizer, 2 under the address sanitizer, else 1.
double waitScale();

// A folder under the test output folder, made empty.
std::string freshDirectory(const std::string& name);
// Where tests may leave files a person can look at (PNG renders, logs).
std::string outputDirectory();
// Removes this process's fresh folders (the test main does it after a passing run).
void removeProcessFiles();
// A file as Debian's ffmpeg command line writes it: runs `ffmpeg ARGUMENTS 'PATH'` (its
// inputs, codecs and container in `arguments`) and returns the file's bytes; empty, with
// ffmpeg's words in `why`, when it cannot make the file.
std::vector<std::uint8_t> ffmpegMakes(const std::string& arguments, const std::string& path, std::string* why);

// The bytes of a text, for tests of byte-level code.
inline std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// While one lives, runFor on the virtual clock also waits (real time) for the background
// work `busy` reports, e.g. a loopback server's requests in flight, and lets its answers
// reach the main queue, before and after moving the clock: a pause in a test still
// covers the replies it covered on the real clock, without its idle seconds. Replies are
// handled before the pause's timers fire. `activity`, when given, is a figure that
// changes whenever such work was done (a request log's length): work that began and
// ended unseen between two looks still gets its answer handled.
class BackgroundWorkScope {
public:
    explicit BackgroundWorkScope(std::function<bool()> busy, std::function<std::size_t()> activity = {});
    ~BackgroundWorkScope();
    BackgroundWorkScope(const BackgroundWorkScope&) = delete;
    BackgroundWorkScope& operator=(const BackgroundWorkScope&) = delete;
};

// Puts the clock on virtual time for one scope (default: 2026-12-15 10:00:00 UTC).
class VirtualClockScope {
public:
    explicit VirtualClockScope(TimeInterval epochSeconds = 1797328800.0);
    ~VirtualClockScope();
    VirtualClockScope(const VirtualClockScope&) = delete;
    VirtualClockScope& operator=(const VirtualClockScope&) = delete;
};

}  // namespace pf::testing
