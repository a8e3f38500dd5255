#pragma once
// The launch advertisement: the root screen of the window while an ad is shown on start-up.

#include <functional>
#include <memory>
#include <string>

#include "Platform/UI/Geometry.h"
#include "Platform/UI/ViewController.h"

namespace ui {
class Image;
}

namespace kvr {

class LaunchAdViewController : public ui::ViewController {
public:
    using SetAdImage = std::function<void(LaunchAdViewController& screen)>;
    using ShowFinish = std::function<void()>;
    using Completed = std::function<void(const std::shared_ptr<ui::Image>& image, const std::string& url)>;
    using Click = std::function<void()>;

    // Creates the screen, makes it the window's root at once, then calls `setAdImage`.
    static std::shared_ptr<LaunchAdViewController> showWithAdFrameSetAdImageShowFinish(
        const ui::Rect& adFrame, SetAdImage setAdImage, ShowFinish showFinish);

    void setNoDataDuration(long seconds);
    void setImageUrlDurationSkipTypeOptionsCompletedClick(const std::string& url, long duration, long skipType,
                                                          long options, Completed completed, Click click);
    // Shows the ad image and the skip button with its countdown.
    void setupAdImgViewAndSkipButton();
    // Ends the ad with a short transition; the finish callback runs once.
    void remove();

protected:
    LaunchAdViewController() = default;

private:
    ShowFinish showFinishBlock_;
};

}  // namespace kvr
