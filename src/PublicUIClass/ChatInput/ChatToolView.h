#pragma once
// The chat input bar of a conversation screen: text box, hold-to-talk button, a face panel
// and a "more" panel of attachments, riding on the keyboard and growing up by 200 points to
// show a panel. Type 0 is the default layout, types 1 to 3 the tool-row layout. One per
// process.

#include <functional>
#include <memory>
#include <string>

#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/TextView.h"
#include "Platform/UI/View.h"
#include "PublicUIClass/ChatInput/ChatFaceView.h"

namespace pf {
struct Notification;
}

namespace ui {
class Button;
}

namespace kvr {

class ChatToolView;

class ChatToolsViewDelegate {
public:
    virtual ~ChatToolsViewDelegate() = default;
    // Answer false for "not implemented" (the text then stays in the box).
    virtual bool sendText(const std::string& text) { (void)text; return false; }
    virtual void recordWithStatus(int status) { (void)status; }
    // 0 album, 1 camera, 2 vote, 3 post. Answer false for "not implemented": album and
    // camera then fall back to the two operations below.
    virtual bool toolViewExpandFunctionType(ChatToolView& bar, int type) { (void)bar, (void)type; return false; }
    virtual void choosePictureFromAlbum() {}
    virtual void capturePhotoFromCamera() {}
    virtual void showChatToolsView() {}
    virtual void closeChatToolsView() {}
};

class ChatToolView : public ui::View, public ui::TextViewDelegate, public ChatFaceViewDelegate {
public:
    // In UTF-16 units of the typed text (faces as "[name]").
    static constexpr std::size_t kMaxTextLength = 150;
    static constexpr const char* kOverflowToast = "消息内容不能超过150字";

    static std::shared_ptr<ChatToolView> sharedChatToolView();
    // The bar at (0, 0, screen width, 44) without a layout; nullptr once the bar exists.
    static std::shared_ptr<ChatToolView> create();
    // Keeps the frame and builds the type's layout; nullptr once the bar exists.
    static std::shared_ptr<ChatToolView> initWithFrameWithChatType(const ui::Rect& frame, long type);
    // Forgets the process's bar (taken off its window), so the next sharedChatToolView makes
    // a new one (tests: each starts from the bar as a process first sees it).
    static void resetSharedChatToolView();
    ~ChatToolView() override;

    std::shared_ptr<ChatToolsViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ChatToolsViewDelegate>& d) { delegate_ = d; }

    long toolType() const { return toolType_; }
    void setToolType(long type);
    void configDefaultUI();
    void configUI();
    void setSendBtnEnable(bool enable);
    // YES closes the open area, NO opens it.
    void changeChatFrameCompleteBlock(bool isOpen, std::function<void()> completion);
    void changeChatFrame(bool isOpen) { changeChatFrameCompleteBlock(isOpen, nullptr); }
    void hiddenChatToolView();
    void reset();
    void addKeyBoardNoti();
    void removeKeyBoardNoti();
    void showMoreBtnMnue(bool show);
    void showFaceView(bool show);
    void longGestureAction(ui::GestureRecognizerState state);

    bool getExpendStatus() const { return isExpand_; }
    bool showKeyBoard() const { return showKeyBoard_; }
    ui::Rect chatToolFrame() const { return chatToolFrame_; }

    const std::shared_ptr<ui::Button>& addBtn() const { return addBtn_; }
    const std::shared_ptr<ui::TextView>& growingTextView() const { return growingTextView_; }
    const std::shared_ptr<ui::Button>& voiceBtn() const { return voiceBtn_; }
    const std::shared_ptr<ui::Button>& sendBtn() const { return sendBtn_; }
    const std::shared_ptr<ui::Button>& emojiBtn() const { return emojiBtn_; }
    const std::shared_ptr<ui::Button>& keyboardBtn() const { return keyboardBtn_; }
    const std::shared_ptr<ui::Button>& soundBtn() const { return soundBtn_; }
    const std::shared_ptr<ChatFaceView>& faceView() const { return faceView_; }
    const std::shared_ptr<ui::View>& toolView() const { return toolView_; }
    const std::shared_ptr<ui::View>& menuView() const { return menuView_; }
    const std::shared_ptr<ui::View>& faceViewContainer() const { return faceViewContainer_; }
    const std::shared_ptr<ui::Button>& sendButton() const { return sendButton_; }

    // ChatFaceViewDelegate
    void addFaceWithText(const std::string& text) override;
    void delFace() override;
    // Text-view delegate
    bool textViewShouldBeginEditing(ui::TextView& textView) override;
    bool textViewShouldChangeTextInRangeReplacementText(ui::TextView& textView, ui::TextRange range,
                                                        const std::string& text) override;
    void textViewDidChange(ui::TextView& textView) override;

    // Control handlers.
    void addBtnAction();
    void showEmoji();
    void soundBtnAction();
    void keyboardBtnAction();
    void sendBtnAction();
    void sendFaceText();
    void changeToFaceView() { showFaceView(true); }
    void capturePhoto();
    void choosePicture();
    void circleBtnAction();
    void voteBtnAction();
    void keyboardEvent(const pf::Notification& notification);

protected:
    explicit ChatToolView(const ui::Rect& frame) : ui::View(frame) {}

private:
    static std::shared_ptr<ChatToolView> makeInstance(const ui::Rect& frame, std::optional<long> type);
    void setUp(std::optional<long> type);
    std::shared_ptr<ui::Button> createBtnWithImageWithFrameWithTitle(const std::string& image, const ui::Rect& frame,
                                                                     const std::string& title,
                                                                     std::function<void()> action);
    void togglePanel(const std::shared_ptr<ui::View>& wanted, const std::shared_ptr<ui::View>& other);
    void buildMenuView();
    void buildFaceViewContainer();
    std::shared_ptr<ui::Button> makeVoiceButton(const ui::Rect& frame);
    void setPanelSendButtonEnabled(bool enabled);
    std::string convertedText() const;
    void report(int status);
    template <class F>
    std::function<void()> weakly(F f);

    std::weak_ptr<ChatToolsViewDelegate> delegate_;
    std::shared_ptr<ui::Button> addBtn_, voiceBtn_, sendBtn_, emojiBtn_, keyboardBtn_, soundBtn_;
    std::shared_ptr<ui::TextView> growingTextView_;
    std::shared_ptr<ChatFaceView> faceView_;
    std::shared_ptr<ui::View> toolView_, menuView_, faceViewContainer_;
    std::shared_ptr<ui::Button> faceBtn_, cameraBtn_, albumBtn_, circleBtn_, voteBtn_, sendButton_;
    ui::Rect chatToolFrame_{};
    long toolType_ = 0;
    bool showKeyBoard_ = false;
    bool isExpand_ = false;
    bool showFace_ = false;
};

}  // namespace kvr
