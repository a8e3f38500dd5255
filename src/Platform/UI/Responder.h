#pragma once
// The responder chain: touches travel from the hit view up through its owners
// (view -> its view controller -> superview ... -> window -> application).

#include <memory>
#include <set>
#include <string>

#include "Platform/UI/Object.h"

namespace ui {

class Touch;
class Event;

using TouchSet = std::set<std::shared_ptr<Touch>>;

class Responder : public Object {
public:
    // The next object of the chain, or nullptr at its end.
    virtual std::shared_ptr<Responder> nextResponder() const { return nullptr; }

    // Each default passes the touches on to the next responder.
    virtual void touchesBeganWithEvent(const TouchSet& touches, Event* event);
    virtual void touchesMovedWithEvent(const TouchSet& touches, Event* event);
    virtual void touchesEndedWithEvent(const TouchSet& touches, Event* event);
    virtual void touchesCancelledWithEvent(const TouchSet& touches, Event* event);

    // One first responder for the whole process (the one taking typing).
    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool becomeFirstResponder();
    virtual bool canResignFirstResponder() const { return true; }
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;
    static std::shared_ptr<Responder> currentFirstResponder();
    // Resigns the first responder even when it would refuse (endEditing with force).
    static bool forceResignCurrentFirstResponder();

    // Named actions of the edit menu ("copy:", "blockUser:"); the base has none.
    virtual bool canPerformActionWithSender(const std::string& action, Object* sender) const {
        (void)action, (void)sender;
        return false;
    }
    // Runs the named action; false when this responder has no such action.
    virtual bool performActionWithSender(const std::string& action, Object* sender) {
        (void)action, (void)sender;
        return false;
    }

protected:
    Responder() = default;
};

}  // namespace ui
