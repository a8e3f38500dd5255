#pragma once
// Base of the UI objects with identity (responders, views, layers) and the one way to make
// them: ui::make<T>(args...) constructs through a protected constructor, then calls init()
// so a subclass can build its subviews with shared_from_this() already usable.
//
//   class BadgeView : public ui::View {
//   public:
//       static std::shared_ptr<BadgeView> create(ui::Rect frame) { return ui::make<BadgeView>(frame); }
//   protected:
//       explicit BadgeView(ui::Rect frame) : View(frame) {}
//       void init() override { View::init(); addSubview(label_ = ...); }
//   };
//
// Classes made this way must not be `final` (make derives a private helper from them).

#include <memory>
#include <utility>

namespace ui {

class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    template <class T>
    std::shared_ptr<T> sharedAs() {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }
    template <class T>
    std::shared_ptr<const T> sharedAs() const {
        return std::dynamic_pointer_cast<const T>(shared_from_this());
    }

protected:
    Object() = default;
    // Runs once, right after construction, with the object already owned by a shared_ptr.
    virtual void init() {}

    template <class T, class... A>
    friend std::shared_ptr<T> make(A&&... args);
};

template <class T, class... A>
std::shared_ptr<T> make(A&&... args) {
    struct Made : T {
        explicit Made(A&&... a) : T(std::forward<A>(a)...) {}
    };
    std::shared_ptr<T> object = std::make_shared<Made>(std::forward<A>(args)...);
    static_cast<Object&>(*object).init();
    return object;
}

}  // namespace ui
