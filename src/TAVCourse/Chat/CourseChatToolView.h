#pragma once
// A lesson's chat input bar: the emoji key, the text field, the send button and a plus key
// that opens the plus panel. It rides over the system keyboard, the emoji keyboard and the
// plus panel by changing the bottom constraint its owner gave it, holds the owner's list
// still while it moves, shows the lesson's mute state, and checks a line before handing it
// to its delegate. It reports only: the owner sends the line.

#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/TextView.h"
#include "Platform/UI/View.h"
#include "TAVCourse/Chat/CourseChatToolViewRules.h"
#include "TAVCourse/Chat/CourseChatUnreadBubbleView.h"

namespace pf {
struct Notification;
}
namespace ui {
class Button;
class ImageView;
class LayoutConstraint;
class TableView;
}  // namespace ui

namespace kvr {

class CourseChatToolViewDelegate {
public:
    virtual ~CourseChatToolViewDelegate() = default;
    virtual void courseChatToolViewScrollToLast() {}
    virtual void courseChatToolViewScrollToLastWithNeed(bool need) { (void)need; }
    // false with the text for the user when the line cannot go; true with the line as typed.
    virtual void courseChatToolViewSendMsgAndContent(bool success, const std::string& content) {
        (void)success, (void)content;
    }
    // 0 camera, 1 announcement.
    virtual void courseChatToolViewItemDidSelected(long index) { (void)index; }
};

// One item of the bar's plus panel.
struct CourseChatToolViewAddItem {
    std::string title;
    std::string imageName;
};

class CourseChatToolView : public ui::View, public ui::TextViewDelegate, public CourseChatUnreadBubbleViewDelegate {
public:
    static constexpr double kAddViewHeight = 100;

    static std::shared_ptr<CourseChatToolView> initWithCourseId(const std::string& courseId);
    ~CourseChatToolView() override;

    const std::string& courseId() const { return courseId_; }
    std::shared_ptr<CourseChatToolViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<CourseChatToolViewDelegate>& d) { delegate_ = d; }
    std::shared_ptr<ui::TableView> mainTableView() const { return mainTableView_.lock(); }
    void setMainTableView(const std::weak_ptr<ui::TableView>& table) { mainTableView_ = table; }

    // The emoji keyboard and the plus panel; each is a stand-in until the owner plugs one in.
    void setCourseExpressionView(std::shared_ptr<CourseChatToolViewPanel> keyboard) { courseExpressionView_ = std::move(keyboard); }
    std::shared_ptr<CourseChatToolViewPanel> courseExpressionView();
    void setAddView(std::shared_ptr<CourseChatToolViewPanel> panel) { addView_ = std::move(panel); }
    std::shared_ptr<CourseChatToolViewPanel> addView();
    const std::vector<CourseChatToolViewAddItem>& addViewModels();

    const std::shared_ptr<ui::Button>& faceKeyBoardButton() const { return faceKeyBoardButton_; }
    const std::shared_ptr<ui::ImageView>& faceImageView() const { return faceImageView_; }
    const std::shared_ptr<ui::TextView>& contentTextView() const { return contentTextView_; }
    const std::shared_ptr<ui::Button>& sendButton() const { return sendButton_; }
    const std::shared_ptr<ui::Button>& addButton() const { return addButton_; }
    const std::shared_ptr<CourseChatUnreadBubbleView>& chatUnreadBubbleView() const { return chatUnreadBubbleView_; }
    const std::string& lastContent() const { return lastContent_; }
    bool isKeyboardShow() const { return isKeyboardShow_; }
    bool isFaceKeyboard() const { return isFaceKeyboard_; }
    bool keyBoardChange() const { return keyBoardChange_; }
    bool isFullScreen() const { return isFullScreen_; }
    bool isMuted() const { return isMuted_; }

    void setChatUnreadBubbleNumberUI();
    void setIsFullScreen(bool on);
    void setToolViewStateForBlockUsers(bool muted);
    void sendMsg();
    void hideKeyBoard();
    void hideFaceKeyboard();
    void hideAddView();
    bool isKeyboard() const;
    void resetBottomWhenHideKeyBoard(float height);
    void reloadAddViewItemAtIndexWithStatus(long index, bool status);

    // Keys and the panels' reports.
    void showCoruseExpressionView();
    void addBtnShow();
    void faceExpressionBtnClick(long index);
    void faceExpressionDeleteBtnClick();
    void addViewItemDidSelected(long index);
    void courseChatUnreadBubbleClick() override;

    void keyboardWillShow(const pf::Notification& n);
    void keyboardWillHide(const pf::Notification& n);

    void textViewDidChange(ui::TextView& textView) override;
    bool textViewShouldChangeTextInRangeReplacementText(ui::TextView& textView, ui::TextRange range,
                                                        const std::string& text) override;

protected:
    explicit CourseChatToolView(std::string courseId) : courseId_(std::move(courseId)) {}

private:
    void initUI();
    void setFaceImage(const std::string& name);
    void setSendFont(double size);
    void installHorizontal(bool fullScreen);
    // The constants the bar owns in its superview (bottom, full-screen width and height)
    // and its send button's width.
    void applyConstants(double bottom, double width, double height, double sendWidth);
    void endMoving();

    std::string courseId_;
    std::weak_ptr<CourseChatToolViewDelegate> delegate_;
    std::weak_ptr<ui::TableView> mainTableView_;
    std::shared_ptr<ui::Button> faceKeyBoardButton_;
    std::shared_ptr<ui::ImageView> faceImageView_;
    std::shared_ptr<ui::TextView> contentTextView_;
    std::shared_ptr<ui::Button> sendButton_;
    std::shared_ptr<ui::Button> addButton_;
    std::shared_ptr<CourseChatToolViewPanel> courseExpressionView_;
    std::shared_ptr<CourseChatToolViewPanel> addView_;
    std::vector<CourseChatToolViewAddItem> addViewModels_;
    std::shared_ptr<CourseChatUnreadBubbleView> chatUnreadBubbleView_;
    std::string lastContent_;
    std::vector<std::shared_ptr<ui::LayoutConstraint>> constraintsNormal_, constraintsFullScreen_;
    bool isKeyboardShow_ = false;
    bool isFaceKeyboard_ = false;
    bool keyBoardChange_ = false;
    bool isNeedScrollToBottom_ = true;
    bool isFullScreen_ = false;
    bool isMuted_ = false;
    double selfWidth_ = 0;
    bool observing_ = false;
};

}  // namespace kvr
