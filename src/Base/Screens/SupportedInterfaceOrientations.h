#pragma once
// The interface orientations the application reports for every window. Full-screen players
// and the classroom switch it between portrait (2) and landscape (24); a phone starts at 2,
// a tablet at 0 (which the application reports as every orientation).

#include <cstdint>
#include <memory>

namespace kvr {

class SupportedInterfaceOrientations {
public:
    static SupportedInterfaceOrientations& sharedInstance();

    std::uint64_t orientationMask() const { return orientationMask_; }
    void setOrientationMask(std::uint64_t mask) { orientationMask_ = mask; }

private:
    SupportedInterfaceOrientations();
    std::uint64_t orientationMask_ = 0;
};

}  // namespace kvr
