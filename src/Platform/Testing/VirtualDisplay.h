#pragma once
// A virtual X display of the test's own (Xvfb on a free display number), and a scope that
// points the process at it, for tests of the real window. Where Xvfb cannot start the
// display is empty and whyNot() tells why, so the test can skip with that reason.

#include <sys/types.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pf::testing {

class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    const std::string& display() const { return display_; }
    const std::string& whyNot() const { return why_; }

private:
    pid_t pid_ = -1;
    std::string display_, why_;
};

// Points the process at `display` for one scope (x11 through SDL), then restores.
class DisplayEnvironment {
public:
    explicit DisplayEnvironment(const std::string& display);
    ~DisplayEnvironment();
    DisplayEnvironment(const DisplayEnvironment&) = delete;
    DisplayEnvironment& operator=(const DisplayEnvironment&) = delete;

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

}  // namespace pf::testing
