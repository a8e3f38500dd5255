/*
 * Carries an announcement from the editor's text to the lesson. An editor calls updateCounter on
 * each change and keeps the length it returns, then hands text and length to publish, which checks
 * them, stores the text on the server and, once it is accepted, sends the chat line.
 * confirmLeaving guards the way out. The class holds no state, so length and text have to belong
 * together when they are passed in.
 */
#include "TAVCourse/Chat/SendAnnouncementPublisher.h"

#include <nlohmann/json.hpp>

#include "Base/BaseHelper/BaseHelper.h"
#include "BaseDatas/Module/ScheduleMoreModuleData.h"
#include "DataTransfer/CourseChat.h"
#include "DataTransfer/CourseChatHandler.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TextView.h"
#include "PublicUIClass/Dialogs/KVRAlertButtonItem.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "RVUtils/NSCategory/NSStringCategory.h"

namespace kvr {

namespace {
const ui::Color kSendAnnouncementGrey = ui::Color{0.761, 0.761, 0.757, 1};
}

std::string SendAnnouncementPublisher::emptyCounterText() { return "0/" + std::to_string(kLimit); }

std::int64_t SendAnnouncementPublisher::updateCounter(const ui::TextView& input, ui::Label& counter, double fontSize) {
    const auto length = static_cast<std::int64_t>(pf::Text::length(input.text()));
    const std::string text = std::to_string(length) + "/" + std::to_string(kLimit);
    counter.setText(text);
    const auto modes = ui::TextInputMode::activeInputModes();
    // While pinyin is being composed, its letters count in the length though they will shrink to a
    // few characters, so the warning colour waits until the composition ends.
    const bool composing =
        !modes.empty() && modes.front().primaryLanguage() == "zh-Hans" && input.markedTextRange().has_value();
    if (composing || length <= kLimit) {
        counter.setTextColor(kSendAnnouncementGrey);
    } else {
        auto font = ui::Font::systemFontOfSize(fontSize);
        // Colours the number found in the text: at 34 units the 34 of "34/30" turns red. This
        // branch runs from 31 up, so the number cannot be mistaken for the limit after the slash.
        counter.setAttributedText(BaseHelper::setSourceStringTargetStringForFontColorCustomFontCustomColor(
            text, std::to_string(length), font, ui::Color::rgb255(255, 0, 0), font, kSendAnnouncementGrey));
    }
    return length;
}

// Length is tested first, so 31 spaces bring up the message about length, not the one about
// blanks.
bool SendAnnouncementPublisher::textMayBePublished(const std::string& text, std::int64_t length) {
    if (length > kLimit) {
        BaseHelper::showProgressHudWithText("字数超出限制,请修改后提交");
        return false;
    }
    if (NSStringCategory::trimWithSpace(text).empty()) {
        BaseHelper::showProgressHudWithText("输入内容不能全为空格");
        return false;
    }
    return true;
}

void SendAnnouncementPublisher::publish(const std::string& courseId, const std::string& text, std::int64_t length,
                                        const std::shared_ptr<ui::View>& overlayIn, std::function<void()> published) {
    if (!textMayBePublished(text, length)) return;
    // The request may outlast the editor; the callbacks hold its view weakly and skip the overlay
    // when it is gone.
    std::weak_ptr<ui::View> weak = overlayIn;
    ScheduleMoreModuleData::sharedScheduleMoreModuleData()->sendCourseNoticeWithCourseIdContent(
        courseId, text,
        [weak] {
            if (auto view = weak.lock()) BaseHelper::showProgressLoadingInView(view);
        },
        [weak, text, published](std::int64_t, const nlohmann::json&) {
            // The overlay goes first, because the published callback may close the view it lies
            // in.
            if (auto view = weak.lock()) BaseHelper::hideProgressHudInView(view);
            // The others load the stored announcement; the line only tells them to.
            CourseChatHandler::shareCourseChatHandler()->sendMessageWithTypeAndContent(
                CourseChat::kTypeAnnouncement, text, [](bool accepted) {
                    // A refused chat line is only logged: the text is already stored, so the
                    // published callback runs all the same.
                    if (!accepted) std::fprintf(stderr, "公告已保存, 课堂消息未发出\n");
                });
            if (published) published();
        },
        [weak](const std::string& message) {
            // A failure does not run the published callback, so the editor can stay open with its
            // text for another try.
            if (auto view = weak.lock()) BaseHelper::hideProgressHudInView(view);
            BaseHelper::showProgressHudWithText(message);
        });
}

std::shared_ptr<KVRAlertView> SendAnnouncementPublisher::confirmLeaving(const std::string& text,
                                                                      std::function<void()> leave) {
    // Blank is judged after trimming, so a text of spaces alone leaves without a question. The
    // leave callback is called unchecked here and must not be empty.
    if (NSStringCategory::trimWithSpace(text).empty()) {
        leave();
        return nullptr;
    }
    // The cancel button carries no action; leaving hangs on the confirm button, which takes over
    // the callback.
    auto alert = KVRAlertView::initWithMessageCancelButtonItemOtherButtonItems(
        "确定放弃编辑？", KVRAlertButtonItem::itemWithLabel("取消"),
        {KVRAlertButtonItem::itemWithLabelAction("确定", std::move(leave))});
    alert->setMsgTextFont(ui::Font::systemFontOfSize(17));
    alert->setCancelBtnTextColor(ui::Color::rgb255(228, 126, 17));
    alert->setShowWidth(300);
    alert->setBtnsTextFont(ui::Font::systemFontOfSize(17));
    alert->show();
    return alert;
}

}  // namespace kvr
