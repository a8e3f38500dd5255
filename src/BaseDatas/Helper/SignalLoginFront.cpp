/*
 * Keeps one process-wide front behind a mutex, built on first use, and hands out shared pointers,
 * so a caller's front stays alive after another one is installed.
 */
#include "BaseDatas/Helper/SignalLoginFront.h"

#include <mutex>

namespace kvr {

namespace {

std::mutex& frontMutex() {
    static std::mutex m;
    return m;
}

std::shared_ptr<SignalLoginFront>& frontSlot() {
    static std::shared_ptr<SignalLoginFront> front = std::make_shared<SignalLoginFront>();
    return front;
}

}  // namespace

std::shared_ptr<SignalLoginFront> SignalLoginFront::shared() {
    std::lock_guard<std::mutex> lock(frontMutex());
    return frontSlot();
}

void SignalLoginFront::setShared(std::shared_ptr<SignalLoginFront> front) {
    std::lock_guard<std::mutex> lock(frontMutex());
    frontSlot() = front ? std::move(front) : std::make_shared<SignalLoginFront>();
}

}  // namespace kvr
