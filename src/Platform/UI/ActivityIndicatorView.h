#pragma once
// A spinner of twelve spokes whose bright spoke steps round on the clock while animating.
// With hidesWhenStopped (the default) it is hidden whenever it is not animating.

#include <memory>
#include <optional>

#include "Platform/UI/View.h"

namespace pf {
class Timer;
}

namespace ui {

enum class ActivityIndicatorViewStyle { WhiteLarge, White, Gray, Medium, Large };

class ActivityIndicatorView : public View {
public:
    static std::shared_ptr<ActivityIndicatorView> create(const Rect& frame = {}) {
        return make<ActivityIndicatorView>(frame, ActivityIndicatorViewStyle::White);
    }
    static std::shared_ptr<ActivityIndicatorView> initWithActivityIndicatorStyle(ActivityIndicatorViewStyle style) {
        return make<ActivityIndicatorView>(Rect{}, style);
    }
    ~ActivityIndicatorView() override;

    ActivityIndicatorViewStyle activityIndicatorViewStyle() const { return style_; }
    // Also sets the colour the style implies and resizes to its size.
    void setActivityIndicatorViewStyle(ActivityIndicatorViewStyle style);
    Color color() const { return color_; }
    void setColor(Color c);
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool on);
    // The bright spoke, 0..11 (advances twelve times a second).
    int step() const { return step_; }

    Size sizeThatFits(Size) const override { return styleSize(); }
    Size intrinsicContentSize() const override { return styleSize(); }
    void drawRect(GraphicsContext& ctx, const Rect& rect) override;

    static constexpr int kSpokes = 12;

protected:
    ActivityIndicatorView(const Rect& frame, ActivityIndicatorViewStyle style);

private:
    Size styleSize() const;

    ActivityIndicatorViewStyle style_;
    Color color_;
    bool animating_ = false;
    bool hidesWhenStopped_ = true;
    int step_ = 0;
    std::shared_ptr<pf::Timer> timer_;
};

using ActivityIndicatorViewPtr = std::shared_ptr<ActivityIndicatorView>;

}  // namespace ui
