/*
 * Passes unhandled touches up the responder chain and keeps the process's single first responder.
 * The slot is weak, so it empties by itself when its object is destroyed. Taking it first asks the
 * current holder to resign, and a refusal leaves everything as it was.
 */
#include "Platform/UI/Responder.h"

namespace ui {

namespace {
std::weak_ptr<Responder>& firstResponderSlot() {
    static std::weak_ptr<Responder> slot;
    return slot;
}
// While set, resignFirstResponder skips canResignFirstResponder but still goes through the virtual
// call, so a subclass can do its usual work on resigning.
bool& forcingFlag() {
    static bool forcing = false;
    return forcing;
}
}  // namespace

void Responder::touchesBeganWithEvent(const TouchSet& touches, Event* event) {
    if (auto next = nextResponder()) next->touchesBeganWithEvent(touches, event);
}
void Responder::touchesMovedWithEvent(const TouchSet& touches, Event* event) {
    if (auto next = nextResponder()) next->touchesMovedWithEvent(touches, event);
}
void Responder::touchesEndedWithEvent(const TouchSet& touches, Event* event) {
    if (auto next = nextResponder()) next->touchesEndedWithEvent(touches, event);
}
void Responder::touchesCancelledWithEvent(const TouchSet& touches, Event* event) {
    if (auto next = nextResponder()) next->touchesCancelledWithEvent(touches, event);
}

bool Responder::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    if (auto current = firstResponderSlot().lock()) {
        // The holder must give way before the slot is overwritten, otherwise it would lose the
        // role without being told.
        if (!current->resignFirstResponder()) return false;
    }
    firstResponderSlot() = sharedAs<Responder>();
    return true;
}

bool Responder::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    if (!forcingFlag() && !canResignFirstResponder()) return false;
    firstResponderSlot().reset();
    return true;
}

bool Responder::isFirstResponder() const { return firstResponderSlot().lock().get() == this; }

std::shared_ptr<Responder> Responder::currentFirstResponder() { return firstResponderSlot().lock(); }

bool Responder::forceResignCurrentFirstResponder() {
    auto current = firstResponderSlot().lock();
    if (!current) return true;
    // The former value is put back rather than false, so a forced resign nested inside another
    // does not end the outer one.
    bool wasForcing = forcingFlag();
    forcingFlag() = true;
    current->resignFirstResponder();
    forcingFlag() = wasForcing;
    // A subclass that still kept the slot loses it here.
    if (firstResponderSlot().lock() == current) firstResponderSlot().reset();
    return true;
}

}  // namespace ui
