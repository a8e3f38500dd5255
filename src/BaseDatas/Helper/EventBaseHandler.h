#pragma once
// Base of event handlers made of a test (whether the event applies) and an action.

#include <stdexcept>
#include <string>

namespace kvr {

// Raised by a handler class that does not provide one of the two steps.
class EventHandlerNotImplemented : public std::logic_error {
public:
    EventHandlerNotImplemented(std::string name, const std::string& reason)
        : std::logic_error(reason), name_(std::move(name)) {}
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

class EventBaseHandler {
public:
    virtual ~EventBaseHandler() = default;

    const std::string& Desc() const { return desc_; }
    void setDesc(std::string desc) { desc_ = std::move(desc); }

    // Whether the event applies; subclasses must override.
    virtual bool Handler();
    // The action; subclasses must override.
    virtual void Repository();
    // Runs the action when the test answers true; answers the test.
    bool Execute();

private:
    std::string desc_;
};

}  // namespace kvr
