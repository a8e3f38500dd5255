/*
 * Creates five buttons that share one tap path: a handler carries its button's type code to
 * report(), which passes the tap to the delegate if there still is one. setOneForOne changes which
 * buttons are shown, while layoutSubviews places them all, hidden or not.
 */
#include "TAVCourse/Classroom/CourseFullScreenToolView.h"

#include <algorithm>
#include <string>

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/UI/Button.h"

namespace kvr {

void CourseFullScreenToolView::init() {
    View::init();
    std::weak_ptr<CourseFullScreenToolView> weak = sharedAs<CourseFullScreenToolView>();
    // The reference captures serve only while init runs. The tap handler outlives it, so it copies
    // the type and a weak pointer; a strong one would tie the view to its own buttons in a cycle.
    auto make = [&](long type, const std::string& image, const std::string& selected) {
        auto button = ui::Button::create();
        if (!image.empty())
            button->setImageForState(BaseHelper::themeImageWithImageName(image), ui::ControlStateNormal);
        if (!selected.empty()) {
            auto picture = BaseHelper::themeImageWithImageName(selected);
            button->setImageForState(picture, ui::ControlStateHighlighted);
            button->setImageForState(picture, ui::ControlStateSelected);
        }
        if (type != kToolEmpty) button->setImageEdgeInsets({2, 2, 2, 2});
        button->addTargetActionForControlEvents(
            [weak, type](ui::Control& sender) {
                auto self = weak.lock();
                auto* tapped = dynamic_cast<ui::Button*>(&sender);
                if (self && tapped) self->report(*tapped, type);
            },
            ui::ControlEventTouchUpInside);
        addSubview(button);
        return button;
    };
    // Added first so that it lies beneath the others: it covers the whole strip and gets the taps
    // they do not take.
    buttonEmpty_ = make(kToolEmpty, "", "");
    buttonNormalScreen_ = make(kToolNormalScreen, "course_tool_normalscreen", "");
    buttonClose_ = make(kToolClose, "course_tool_close", "");
    buttonClose_->setHidden(true);
    buttonShowCamera_ = make(kToolCamera, "course_tool_camera", "course_tool_camera_selected");
    buttonShowChart_ = make(kToolChat, "course_tool_chat", "course_tool_chat_selected");
}

void CourseFullScreenToolView::layoutSubviews() {
    View::layoutSubviews();
    const ui::Size size = bounds().size;
    buttonEmpty_->setFrame(bounds());
    // Leaves 10 above and below: a strip 70 high gives 50, and one under 20 gives 0 instead of a
    // negative size.
    const ui::Float side = std::max<ui::Float>(0, size.height - 20);
    buttonNormalScreen_->setFrame({10, 10, side, side});
    // The two can share one spot because setOneForOne shows one and hides the other.
    buttonClose_->setFrame(buttonNormalScreen_->frame());
    buttonShowChart_->setFrame({size.width - 10 - 50, 10, 50, side});
    buttonShowCamera_->setFrame({size.width - 10 - 100, 10, 50, side});
    // Circles at any size: the radius follows the width on every pass.
    for (const auto& button : {buttonNormalScreen_, buttonClose_, buttonShowCamera_, buttonShowChart_}) {
        button->layer()->setCornerRadius(button->frame().size.width / 2);
        button->setClipsToBounds(true);
    }
}

void CourseFullScreenToolView::setOneForOne(bool on) {
    oneForOne_ = on;
    buttonNormalScreen_->setHidden(on);
    buttonShowCamera_->setHidden(!on);
    buttonClose_->setHidden(!on);
}

void CourseFullScreenToolView::report(ui::Button& sender, long type) {
    if (auto delegate = delegate_.lock()) delegate->courseFullScreenToolViewOperationActionAndType(sender, type);
}

}  // namespace kvr
