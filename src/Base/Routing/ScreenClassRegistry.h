#pragma once
// The screens the system can make or recognise by class name. Names and factories are
// registered by code only (the application at start-up); a name that came from outside
// (a route, a push payload) can only pick one of them, never reach anything else.
//
// Kinds follow the registered parent chain, so "a screen of class X or a subclass" is
// answered by name as the system's code asks it.

#include <functional>
#include <memory>
#include <string>

namespace ui {
class ViewController;
}

namespace kvr {

// Mixed into the system's base controllers: the class name the registry knows them by.
class NamedClass {
public:
    virtual ~NamedClass() = default;
    virtual std::string className() const = 0;
};

// For a class derived from one of the bases: `KVR_CLASS_NAME(MyScreen)` inside the class.
#define KVR_CLASS_NAME(Name) \
    std::string className() const override { return #Name; }

class ScreenClassRegistry {
public:
    using Factory = std::function<std::shared_ptr<ui::ViewController>()>;

    ScreenClassRegistry() = delete;

    // `parent` is the registered base class ("BaseViewController" for most screens); an
    // empty factory registers a class that is only recognised, never made by name.
    static void registerClass(const std::string& name, const std::string& parent, Factory factory = {});
    static void unregisterClass(const std::string& name);
    static bool classExists(const std::string& name);
    // nullptr when no class of that name can be made.
    static std::shared_ptr<ui::ViewController> makeInstance(const std::string& name);

    // The controller's class name: its own for the system's classes, else the platform's.
    static std::string classNameOf(const ui::ViewController& controller);
    // True when `name` is the class of `controller` or one of its registered ancestors.
    static bool isKindOfClass(const ui::ViewController& controller, const std::string& name);
};

}  // namespace kvr
