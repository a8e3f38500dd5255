/*
 * Runs the chat input bar: text entry, hold-to-talk and two panels that share the space below the
 * 44-point strip. A single instance is kept behind a mutex, and setUp picks one of two layouts,
 * configDefaultUI for type 0 and configUI for the rest. Button actions switch modes by hiding and
 * showing controls, while changeChatFrameCompleteBlock grows or shrinks the frame and flips
 * isExpand_ when the animation ends. Text from typing and from the face keyboard meets in
 * growingTextView_ and goes to a weakly held delegate. Keyboard notifications move the whole bar.
 */
#include "PublicUIClass/ChatInput/ChatToolView.h"

#include <any>
#include <mutex>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Overlays/SystemAlertView.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/Screen.h"
#include "PublicUIClass/ChatInput/BaseToolView.h"
#include "PublicUIClass/TextInput/TextEntrySupport.h"

namespace kvr {

namespace {

// Used both for the panels' own height and for how far the bar grows, so the two stay equal.
constexpr ui::Float kPanelHeight = 200;
const ui::Color kBarGrey = ui::Color::rgb255(223, 223, 223);
const ui::Color kPanelButtonGrey = ui::Color::rgb255(241, 241, 241);

std::mutex& toolViewLock() {
    static std::mutex m;
    return m;
}
std::shared_ptr<ChatToolView>& toolViewInstance() {
    static std::shared_ptr<ChatToolView> one;
    return one;
}

// Accepts null because the layouts build different controls: configUI makes no sendBtn_, for
// instance, and a bar without a type has none yet.
void show(const std::shared_ptr<ui::View>& v, bool shown) {
    if (v) v->setHidden(!shown);
}
bool visible(const std::shared_ptr<ui::View>& v) { return v && !v->isHidden(); }

std::shared_ptr<ui::Button> imageButton(const ui::Rect& frame, const std::string& image) {
    auto b = ui::Button::create(frame);
    b->setImageForState(BaseHelper::themeImageWithImageName(image), ui::ControlStateNormal);
    return b;
}

// A radius of 0 leaves the layer's corners as they are.
void border(ui::View& v, const ui::Color& color, ui::Float radius = 0) {
    v.layer()->setBorderWidth(1);
    v.layer()->setBorderColor(color);
    if (radius > 0) v.layer()->setCornerRadius(radius);
}

}  // namespace

// Wraps an action so that a button owned by this view does not own the view in return. Once the
// view is gone the wrapped action does nothing.
template <class F>
std::function<void()> ChatToolView::weakly(F f) {
    std::weak_ptr<ChatToolView> weak = sharedAs<ChatToolView>();
    return [weak, f] {
        if (auto self = weak.lock()) f(*self);
    };
}

// Creates and configures the one bar, or returns nullptr if it already exists.
std::shared_ptr<ChatToolView> ChatToolView::makeInstance(const ui::Rect& frame, std::optional<long> type) {
    std::lock_guard<std::mutex> lock(toolViewLock());
    if (toolViewInstance()) return nullptr;
    toolViewInstance() = ui::make<ChatToolView>(frame);
    // Runs after make has handed over the shared pointer, since setUp takes weak references to the
    // view. The mutex is still held here, so nothing reached from setUp may ask for the shared bar
    // or it would deadlock.
    toolViewInstance()->setUp(type);
    return toolViewInstance();
}

std::shared_ptr<ChatToolView> ChatToolView::sharedChatToolView() {
    {
        // The inner block frees the mutex before create locks it again. The result of create is
        // ignored because it is nullptr when another thread got there first.
        std::lock_guard<std::mutex> lock(toolViewLock());
        if (toolViewInstance()) return toolViewInstance();
    }
    create();
    return toolViewInstance();
}

void ChatToolView::resetSharedChatToolView() {
    std::shared_ptr<ChatToolView> gone;
    {
        std::lock_guard<std::mutex> lock(toolViewLock());
        // Takes the instance out under the lock and cleans it up outside it, so a new bar can be
        // made from then on. The local pointer keeps the old one alive until it has left its
        // superview.
        gone.swap(toolViewInstance());
    }
    if (!gone) return;
    gone->reset();
    gone->removeFromSuperview();
}

std::shared_ptr<ChatToolView> ChatToolView::create() {
    // Without a type no controls are built here, so code that can run in this state has to cope
    // with null members.
    return makeInstance({0, 0, ui::Screen::mainScreen().bounds().size.width, 44}, std::nullopt);
}

std::shared_ptr<ChatToolView> ChatToolView::initWithFrameWithChatType(const ui::Rect& frame, long type) {
    return makeInstance(frame, type);
}

// Observers are registered under this raw pointer and must not outlive the object.
ChatToolView::~ChatToolView() { pf::NotificationCenter::defaultCenter().removeObserver(this); }

void ChatToolView::setUp(std::optional<long> type) {
    setBackgroundColor(kBarGrey);
    if (type) {
        toolType_ = *type;
        if (toolType_ == 0) configDefaultUI();
        else configUI();
    }
    chatToolFrame_ = frame();
    addKeyBoardNoti();
    isExpand_ = false;
}

void ChatToolView::setToolType(long type) {
    // Setting the current type again returns early, which spares the controls and the menu a
    // rebuild.
    if (type == toolType_) return;
    toolType_ = type;
    if (type != 0) configUI();
    else configDefaultUI();
}

std::shared_ptr<ui::Button> ChatToolView::makeVoiceButton(const ui::Rect& frame) {
    auto b = ui::Button::create(frame);
    // Starts hidden because the bar opens in text mode; soundBtnAction brings it up in place of
    // the text box.
    b->setHidden(true);
    b->setTitleForState("按住说话", ui::ControlStateNormal);
    b->setTitleColorForState(ui::Color::black(), ui::ControlStateNormal);
    b->setTitleForState("释放发送", ui::ControlStateHighlighted);
    b->setTitleColorForState(ThemeColorHelper::currentThemeColor(), ui::ControlStateHighlighted);
    std::weak_ptr<ChatToolView> weak = sharedAs<ChatToolView>();
    // Unlike BaseToolView, the codes go straight to report without a method for each phase.
    connectRecordPhases(*b, [weak](int status) {
        auto self = weak.lock();
        if (!self) return;
        if (status == RecordStatusDraggedOut) textEntryConsoleLine("recordDragOutside", __LINE__, "recordDragOutside");
        if (status == RecordStatusDraggedIn) textEntryConsoleLine("recordDragInside", __LINE__, "recordDragInside");
        self->report(status);
    });
    return b;
}

static void onTap(ui::Button& b, std::function<void()> action) {
    b.addTargetActionForControlEvents([action](ui::Control&) { action(); }, ui::ControlEventTouchUpInside);
}

// Lays out the type 0 bar: add button, text box, then one slot on the right. The controls are
// direct subviews here, whereas configUI groups them in toolView_.
void ChatToolView::configDefaultUI() {
    const ui::Float w = frame().size.width;
    border(*this, ui::Color::lightGray());

    addBtn_ = imageButton({0, 0, 44, 44}, "chat_addBtn");
    onTap(*addBtn_, weakly([](ChatToolView& s) { s.addBtnAction(); }));
    addSubview(addBtn_);

    growingTextView_ = ui::TextView::create({44, 5, w - 88, 34});
    growingTextView_->setText("");
    growingTextView_->setBackgroundColor(ui::Color::whiteColor());
    border(*growingTextView_, ui::Color::whiteColor(), 5);
    growingTextView_->setFont(ui::Font::systemFontOfSize(15));
    growingTextView_->setReturnKeyType(ui::ReturnKeyType::Send);
    growingTextView_->setDelegate(sharedAs<ChatToolView>());
    addSubview(growingTextView_);

    voiceBtn_ = makeVoiceButton({44, 1, w - 88, 42});
    voiceBtn_->setBackgroundColor(ui::Color::whiteColor());
    addSubview(voiceBtn_);

    // The box starts at 44, so its width plus 44 is its right edge: 232 + 44 = 276 at a width of
    // 320. The sound, keyboard and send buttons share this slot, with sound alone visible at
    // first.
    const ui::Float right = growingTextView_->frame().size.width + 44;
    soundBtn_ = imageButton({right, 0, 44, 44}, "record_tool_normal");
    onTap(*soundBtn_, weakly([](ChatToolView& s) { s.soundBtnAction(); }));
    addSubview(soundBtn_);

    keyboardBtn_ = imageButton({right, 0, 44, 44}, "chat_keyboard");
    keyboardBtn_->setImageEdgeInsets({9, 9, 9, 9});
    keyboardBtn_->setHidden(true);
    onTap(*keyboardBtn_, weakly([](ChatToolView& s) { s.keyboardBtnAction(); }));
    addSubview(keyboardBtn_);

    sendBtn_ = ui::Button::create({right, 8, 44, 28});
    sendBtn_->setHidden(true);
    sendBtn_->setTitleForState("发送", ui::ControlStateNormal);
    sendBtn_->setTitleColorForState(ui::Color::gray(), ui::ControlStateNormal);
    sendBtn_->titleLabel()->setFont(ui::Font::systemFontOfSize(13));
    sendBtn_->setTitleEdgeInsets({4, 5, 4, 5});
    // Matches the empty box; setSendBtnEnable turns it on once there is text.
    sendBtn_->setEnabled(false);
    onTap(*sendBtn_, weakly([](ChatToolView& s) { s.sendBtnAction(); }));
    addSubview(sendBtn_);

    buildFaceViewContainer();
    addSubview(faceViewContainer_);
    buildMenuView();
    addSubview(menuView_);
}

// Lays out the bar for non-zero types and can run again when the type changes. The strip and the
// face panel are kept, but the menu is rebuilt because its items depend on toolType_.
void ChatToolView::configUI() {
    const ui::Float w = frame().size.width;
    border(*this, kBarGrey);
    if (toolView_) toolView_->removeFromSuperview();
    if (menuView_) {
        // Walks a copy, since removing an item changes the menu's own list of subviews.
        for (auto& item : std::vector<std::shared_ptr<ui::View>>(menuView_->subviews())) item->removeFromSuperview();
        menuView_->removeFromSuperview();
    }
    // Building the strip once keeps text already typed when switching between non-zero types.
    if (!toolView_) {
        toolView_ = ui::View::create({0, 0, w, 44});
        toolView_->setBackgroundColor(kBarGrey);
        emojiBtn_ = imageButton({0, 0, 44, 44}, "circle_face_btn");
        emojiBtn_->setBackgroundColor(ui::Color::clear());
        onTap(*emojiBtn_, weakly([](ChatToolView& s) { s.showEmoji(); }));
        toolView_->addSubview(emojiBtn_);

        addBtn_ = imageButton({44, 0, 44, 44}, "chat_addBtn");
        onTap(*addBtn_, weakly([](ChatToolView& s) { s.addBtnAction(); }));
        toolView_->addSubview(addBtn_);

        // Two 44-point buttons come before the box and one slot follows it: at a width of 320 it
        // spans 88 to 276. The voice button below covers the same stretch.
        growingTextView_ = ui::TextView::create({88, 5, w - 132, 34});
        growingTextView_->setText("");
        border(*growingTextView_, ui::Color::lightGray(), 5);
        growingTextView_->setBackgroundColor(ui::Color::whiteColor());
        growingTextView_->setFont(ui::Font::systemFontOfSize(15));
        growingTextView_->setReturnKeyType(ui::ReturnKeyType::Send);
        growingTextView_->setDelegate(sharedAs<ChatToolView>());
        toolView_->addSubview(growingTextView_);

        voiceBtn_ = makeVoiceButton({addBtn_->frame().maxX(), 5, w - 132, 34});
        voiceBtn_->setBackgroundColor(kBarGrey);
        border(*voiceBtn_, ui::Color::lightGray(), 5);
        toolView_->addSubview(voiceBtn_);

        const ui::Float right = growingTextView_->frame().maxX();
        soundBtn_ = imageButton({right, 0, 44, 44}, "record_tool_normal");
        onTap(*soundBtn_, weakly([](ChatToolView& s) { s.soundBtnAction(); }));
        toolView_->addSubview(soundBtn_);

        keyboardBtn_ = imageButton({right, 0, 44, 44}, "chat_keyboard");
        keyboardBtn_->setImageEdgeInsets({4, 4, 4, 4});
        keyboardBtn_->setHidden(true);
        onTap(*keyboardBtn_, weakly([](ChatToolView& s) { s.keyboardBtnAction(); }));
        toolView_->addSubview(keyboardBtn_);
    }
    addSubview(toolView_);
    buildFaceViewContainer();
    addSubview(faceViewContainer_);
    buildMenuView();
    addSubview(menuView_);
}

std::shared_ptr<ui::Button> ChatToolView::createBtnWithImageWithFrameWithTitle(const std::string& image,
                                                                              const ui::Rect& frame,
                                                                              const std::string& title,
                                                                              std::function<void()> action) {
    auto b = imageButton(frame, image);
    // In the 64-point button the bottom inset of 22 ends the picture at 42, leaving room for the
    // caption from 44 to 64.
    b->setImageEdgeInsets({2, 2, 22, 2});
    auto label = ui::Label::create({0, 44, 44, 20});
    label->setText(title);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(ui::Font::systemFontOfSize(13));
    b->addSubview(label);
    onTap(*b, std::move(action));
    return b;
}

// Makes a fresh menu panel for the current type and replaces menuView_; the caller adds it to the
// bar. The panel is not hidden, it merely lies below the 44-point strip until the bar grows.
void ChatToolView::buildMenuView() {
    const ui::Float w = frame().size.width;
    menuView_ = ui::View::create({0, 44, w, kPanelHeight});
    border(*menuView_, ui::Color::lightGray());
    auto item = [&](ui::Float x, const char* title, const char* image, std::function<void()> action) {
        auto b = createBtnWithImageWithFrameWithTitle(image, {x, 20, 44, 64}, title, std::move(action));
        menuView_->addSubview(b);
        return b;
    };
    auto album = weakly([](ChatToolView& s) { s.choosePicture(); });
    auto camera = weakly([](ChatToolView& s) { s.capturePhoto(); });
    // Clears items of an earlier type, so a pointer is set just when its item is in the new menu.
    faceBtn_ = cameraBtn_ = albumBtn_ = circleBtn_ = voteBtn_ = nullptr;
    if (toolType_ == 0) {
        faceBtn_ = item(20, "表情", "chat_face_normal", weakly([](ChatToolView& s) { s.changeToFaceView(); }));
        // Centres a 44-point item: a width of 320 places the three at 20, 138 and 256.
        cameraBtn_ = item(w / 2 - 22, "相机", "chat_camera_normal", camera);
        albumBtn_ = item(w - 64, "相册", "chat_album_nomal", album);
        return;
    }
    // Items advance by 84, a 44-point button plus a gap of 40. Type 3 stops after two, type 1 gets
    // all four, and other non-zero types get three.
    albumBtn_ = item(20, "图片", "chat_album_nomal", album);
    cameraBtn_ = item(104, "拍照", "chat_camera_normal", camera);
    if (toolType_ == 3) return;
    circleBtn_ = item(188, "动态", "chat_circle_normal", weakly([](ChatToolView& s) { s.circleBtnAction(); }));
    if (toolType_ == 1) voteBtn_ = item(272, "投票", "chat_vote_normal", weakly([](ChatToolView& s) { s.voteBtnAction(); }));
}

void ChatToolView::buildFaceViewContainer() {
    // Built once and reused when the type changes, together with the face keyboard inside it.
    if (faceViewContainer_) return;
    const ui::Float w = frame().size.width;
    faceViewContainer_ = ui::View::create({0, 44, w, kPanelHeight});
    faceViewContainer_->setBackgroundColor(kBarGrey);
    border(*faceViewContainer_, ui::Color::lightGray());
    faceViewContainer_->setHidden(true);
    // The face keyboard is also one per process. If it already exists this returns nullptr, and
    // the shared one is taken over instead: resized, pointed at this bar as its delegate and moved
    // into this panel.
    faceView_ = ChatFaceView::initWithFrame({0, 0, w, 160});
    if (!faceView_) {
        faceView_ = ChatFaceView::sharedChatFaceView();
        faceView_->setFrame({0, 0, w, 160});
    }
    faceView_->setBackgroundColor(ui::Color::clear());
    faceView_->setUserInteractionEnabled(true);
    faceView_->setDelegate(sharedAs<ChatToolView>());
    faceViewContainer_->addSubview(faceView_);

    // Sits below the 160-point keyboard and ends at 195, inside the 200-point panel.
    sendButton_ = ui::Button::create({w - 80, 165, 60, 30});
    sendButton_->setTitleForState("发送", ui::ControlStateNormal);
    sendButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
    setPanelSendButtonEnabled(false);
    onTap(*sendButton_, weakly([](ChatToolView& s) { s.sendFaceText(); }));
    faceViewContainer_->addSubview(sendButton_);
}

// Needs sendButton_, so buildFaceViewContainer must have run first.
void ChatToolView::setPanelSendButtonEnabled(bool enabled) {
    sendButton_->setBackgroundColor(enabled ? ThemeColorHelper::currentThemeColor() : kPanelButtonGrey);
    sendButton_->setTitleColorForState(enabled ? ui::Color::whiteColor() : ui::Color::lightGray(),
                                       ui::ControlStateNormal);
    sendButton_->setEnabled(enabled);
}

// Updates the bar's and the panel's send buttons together. Each is checked for null when the
// closure runs, because sendBtn_ belongs to the type 0 layout and sendButton_ to the face panel.
void ChatToolView::setSendBtnEnable(bool enable) {
    std::weak_ptr<ChatToolView> weak = sharedAs<ChatToolView>();
    ui::View::animateWithDurationAnimations(0.3, [weak, enable] {
        auto self = weak.lock();
        if (!self) return;
        if (self->sendBtn_) {
            self->sendBtn_->setTitleColorForState(enable ? ThemeColorHelper::currentThemeColor() : ui::Color::gray(),
                                                  ui::ControlStateNormal);
            self->sendBtn_->setEnabled(enable);
        }
        if (self->sendButton_) self->setPanelSendButtonEnabled(enable);
    });
}

void ChatToolView::report(int status) {
    if (auto d = delegate_.lock()) d->recordWithStatus(status);
}

void ChatToolView::longGestureAction(ui::GestureRecognizerState state) {
    report(state == ui::GestureRecognizerState::Began ? RecordStatusPressed : RecordStatusReleasedInside);
}

// ---- Panels ----

void ChatToolView::changeChatFrameCompleteBlock(bool isOpen, std::function<void()> completion) {
    // Opening grows the bar upwards by the panel's height; closing takes it back.
    const ui::Float grow = isOpen ? -kPanelHeight : kPanelHeight;
    // The flag describes the present state, so true closes and false opens. Opening from y = 500
    // and height 44 gives y = 300 and height 244; closing reverses this, and the bottom edge stays
    // at 544 in both cases.
    const ui::Rect f = frame();
    const ui::Rect to{f.origin.x, f.origin.y - grow, f.size.width, f.size.height + grow};
    chatToolFrame_ = to;
    std::weak_ptr<ChatToolView> weak = sharedAs<ChatToolView>();
    ui::View::animateWithDurationAnimationsCompletion(
        0.3, [weak, to] { if (auto s = weak.lock()) s->setFrame(to); },
        [weak, isOpen, completion](bool) {
            auto s = weak.lock();
            if (!s) return;
            // Flipped when the animation completes, not at its start, so a call that tests
            // isExpand_ during those 0.3 seconds still sees the old state.
            s->isExpand_ = !isOpen;
            if (isOpen) {
                // The face panel is hidden after closing, so it stays in view while the bar
                // shrinks.
                show(s->faceViewContainer_, false);
                s->showFace_ = false;
            }
            if (completion) completion();
        });
    // The delegate is told here rather than in the completion block, so it can move its own
    // content alongside the bar.
    if (auto d = delegate_.lock()) {
        if (isOpen) d->closeChatToolsView();
        else d->showChatToolsView();
    }
}

void ChatToolView::hiddenChatToolView() {
    // Closing a collapsed bar would push it down another 200 points and shrink it below its strip.
    if (!isExpand_) return;
    if (showFace_) showFaceView(false);
    std::weak_ptr<ChatToolView> weak = sharedAs<ChatToolView>();
    changeChatFrameCompleteBlock(true, [weak] {
        auto s = weak.lock();
        if (s && s->faceView_ && visible(s->faceViewContainer_)) show(s->faceViewContainer_, false);
    });
}

// Clears the text, closes any panel and stops listening to the keyboard. The bar no longer follows
// the keyboard until addKeyBoardNoti is called again.
void ChatToolView::reset() {
    if (growingTextView_) {
        growingTextView_->setText("");
        growingTextView_->resignFirstResponder();
    }
    hiddenChatToolView();
    removeKeyBoardNoti();
}

void ChatToolView::showMoreBtnMnue(bool shown) {
    // The face item exists for type 0 alone, and show skips it when it is null.
    for (const auto& b : {faceBtn_, cameraBtn_, albumBtn_}) show(b, shown);
}

// Swaps the two panels without touching the frame, so it has a visible effect only while the bar
// is expanded.
void ChatToolView::showFaceView(bool on) {
    showFace_ = on;
    show(faceViewContainer_, on);
    show(menuView_, !on);
}

// ---- Mode switches ----

// "+" and the face button: open on `wanted`, swap to it from `other`, or close.
void ChatToolView::togglePanel(const std::shared_ptr<ui::View>& wanted, const std::shared_ptr<ui::View>& other) {
    // Whatever happens to the panels, the bar first leaves typing and voice mode.
    if (growingTextView_) growingTextView_->resignFirstResponder();
    show(voiceBtn_, false);
    show(keyboardBtn_, false);
    show(soundBtn_, true);
    // Visibility alone does not mean open, since the menu is unhidden below a collapsed bar; hence
    // the isExpand_ test. With the menu open, the face button finds the other panel visible and
    // swaps without resizing, while "+" finds the face panel hidden and takes the closing branch.
    if (isExpand_ && visible(other)) {
        show(other, false);
        show(wanted, true);
    } else if (isExpand_) {
        changeChatFrame(true);
        show(wanted, false);
        show(other, false);
    } else {
        changeChatFrame(false);
        show(wanted, true);
        show(other, false);
    }
}

void ChatToolView::addBtnAction() { togglePanel(menuView_, faceViewContainer_); }

void ChatToolView::showEmoji() { togglePanel(faceViewContainer_, menuView_); }

// Switches to hold-to-talk: typing ends, an open panel closes, and the keyboard button takes the
// sound button's place as the way back.
void ChatToolView::soundBtnAction() {
    if (growingTextView_) growingTextView_->resignFirstResponder();
    if (isExpand_) changeChatFrame(true);
    show(keyboardBtn_, true);
    show(soundBtn_, false);
    show(sendBtn_, false);
    show(voiceBtn_, true);
}

// Returns from voice mode to typing. For type 0 the send button takes the right-hand slot; the
// other layout has no such button, so sound returns there.
void ChatToolView::keyboardBtnAction() {
    if (growingTextView_) growingTextView_->becomeFirstResponder();
    if (toolType_ == 0) {
        show(sendBtn_, true);
        show(soundBtn_, false);
    } else {
        show(soundBtn_, true);
    }
    show(keyboardBtn_, false);
    show(voiceBtn_, false);
}

bool ChatToolView::textViewShouldBeginEditing(ui::TextView&) {
    // A panel and the system keyboard are not meant to be open together, so the panel closes
    // before editing starts.
    if (isExpand_) changeChatFrame(true);
    if (toolType_ == 0) {
        show(sendBtn_, true);
        show(soundBtn_, false);
        show(menuView_, false);
        show(faceViewContainer_, false);
    } else {
        show(soundBtn_, true);
    }
    show(keyboardBtn_, false);
    return true;
}

// ---- Text ----

std::string ChatToolView::convertedText() const {
    // Converts the face text first and trims the result. Reads growingTextView_ unchecked, so
    // callers test it beforehand.
    return pf::Text::trimWhitespaceAndNewlines(BaseHelper::changeFaceTextWithHanz(growingTextView_->text()));
}

bool ChatToolView::textViewShouldChangeTextInRangeReplacementText(ui::TextView&, ui::TextRange, const std::string& text) {
    // The return key is labelled as send, so a lone newline sends and is kept out of the text.
    if (text == "\n") {
        sendBtnAction();
        return false;
    }
    return true;
}

void ChatToolView::textViewDidChange(ui::TextView& textView) {
    const std::string text = textView.text();
    // Not while an input method composes: the composition is cut only once committed.
    if (pf::Text::length(text) > kMaxTextLength && !textView.markedTextRange()) {
        BaseHelper::showProgressHudWithText(kOverflowToast);
        textView.setText(pf::Text::prefixOfComposedCharacters(text, kMaxTextLength));
    }
    // Reads the box again because the text may just have been cut. Spaces count as text here;
    // sendBtnAction is what turns a blank message away.
    setSendBtnEnable(!textView.text().empty());
}

// Serves the bar's send button and the return key. The button states are settled first, so they
// apply even when the text turns out blank and an alert is shown.
void ChatToolView::sendBtnAction() {
    if (toolType_ == 0) {
        show(soundBtn_, false);
        show(keyboardBtn_, false);
    } else {
        show(soundBtn_, true);
        show(keyboardBtn_, false);
    }
    if (!growingTextView_) return;
    const std::string text = convertedText();
    if (text.empty()) {
        SystemAlertView::create("警告", "文本信息不能为空", "确定")->show();
        return;
    }
    auto d = delegate_.lock();
    // The box is emptied only if the delegate returns true. With no delegate, or a refusal, the
    // text stays for another try.
    if (d && d->sendText(text)) {
        growingTextView_->setText("");
        setSendBtnEnable(false);
    }
}

// Sends from the face panel under the same rule, clearing on true, but leaves the mode buttons
// alone.
void ChatToolView::sendFaceText() {
    if (!growingTextView_) return;
    auto d = delegate_.lock();
    if (d && d->sendText(convertedText())) {
        growingTextView_->setText("");
        setSendBtnEnable(false);
    }
}

// Receives a picked face, shows the controls that suit text entry and appends the face at the end
// of the text, not at the cursor.
void ChatToolView::addFaceWithText(const std::string& face) {
    if (toolType_ == 0) {
        show(sendBtn_, true);
        setSendBtnEnable(true);
        show(soundBtn_, false);
        show(keyboardBtn_, false);
    } else {
        show(soundBtn_, false);
        show(keyboardBtn_, true);
    }
    show(voiceBtn_, false);
    if (!growingTextView_) return;
    const std::string text = growingTextView_->text();
    // A face is added whole or not at all, because cutting it would leave a broken code such as
    // "[smi". A seven-character "[smile]" needs seven free places; filling the limit exactly is
    // allowed.
    if (pf::Text::length(text) + pf::Text::length(face) > kMaxTextLength) {
        BaseHelper::showProgressHudWithText(kOverflowToast);
        growingTextView_->setText(text);
        return;
    }
    growingTextView_->setText(text + face);
    const ui::Size content = growingTextView_->contentSize();
    const ui::Float boxHeight = growingTextView_->frame().size.height;
    // Scrolls to the last line so the new face is in view: content 60 high in a box of 34 gives an
    // offset of 26.
    if (content.height > boxHeight) growingTextView_->setContentOffset({0, content.height - boxHeight});
    // The text was set by code, so the panel's button is enabled here instead of waiting for
    // textViewDidChange.
    setPanelSendButtonEnabled(true);
}

void ChatToolView::delFace() {
    if (!growingTextView_) return;
    std::string text = growingTextView_->text();
    // Edits the local string in place, which is why it is written back to the box afterwards.
    BaseHelper::deleteFaceText(text);
    growingTextView_->setText(text);
    // While text remains the send buttons keep their state; they are switched off once the last of
    // it is gone.
    if (!text.empty()) return;
    if (toolType_ == 0) setSendBtnEnable(false);
    else setPanelSendButtonEnabled(false);
}

// ---- "More" items ----

void ChatToolView::choosePicture() {
    auto d = delegate_.lock();
    // The delegate is offered the item first, under code 0. Returning true means it has dealt with
    // it; false leads to the default album call. capturePhoto follows the same pattern with code
    // 1.
    if (d && !d->toolViewExpandFunctionType(*this, 0)) d->choosePictureFromAlbum();
}
void ChatToolView::capturePhoto() {
    auto d = delegate_.lock();
    if (d && !d->toolViewExpandFunctionType(*this, 1)) d->capturePhotoFromCamera();
}
void ChatToolView::voteBtnAction() {
    // There is no default action for this item or the next, so the delegate's answer is not used.
    if (auto d = delegate_.lock()) d->toolViewExpandFunctionType(*this, 2);
}
void ChatToolView::circleBtnAction() {
    if (auto d = delegate_.lock()) d->toolViewExpandFunctionType(*this, 3);
}

// ---- Keyboard ----

void ChatToolView::addKeyBoardNoti() {
    // Removing first makes repeated calls harmless; otherwise one notification could run the
    // handler twice.
    removeKeyBoardNoti();
    std::weak_ptr<ChatToolView> weak = sharedAs<ChatToolView>();
    auto handler = [weak](const pf::Notification& n) {
        if (auto self = weak.lock()) self->keyboardEvent(n);
    };
    auto& center = pf::NotificationCenter::defaultCenter();
    center.addObserver(this, ui::KeyboardWillShowNotification, handler);
    center.addObserver(this, ui::KeyboardWillHideNotification, handler);
}

void ChatToolView::removeKeyBoardNoti() {
    auto& center = pf::NotificationCenter::defaultCenter();
    center.removeObserver(this, ui::KeyboardWillShowNotification);
    center.removeObserver(this, ui::KeyboardWillHideNotification);
}

// Moves the bar for both notifications, changing only its y so an expanded height is kept. With a
// screen height of 568 and the keyboard's top at 352, showing puts the bar at 244 and hiding at
// 460.
void ChatToolView::keyboardEvent(const pf::Notification& n) {
    const ui::Rect end = keyboardEndFrame(n);
    // Stays in force when the notification carries no duration or one that is not a double; the
    // pointer form of any_cast gives null on a mismatch instead of throwing.
    double duration = 0.25;
    if (auto it = n.userInfo.find(ui::KeyboardAnimationDurationUserInfoKey); it != n.userInfo.end())
        if (const auto* d = std::any_cast<double>(&it->second)) duration = *d;
    ui::Rect f = frame();
    if (n.name == ui::KeyboardWillShowNotification) {
        showKeyBoard_ = true;
        f.origin.y = end.origin.y - 108;
    } else {
        f.origin.y = ui::Screen::mainScreen().bounds().size.height - 108;
        show(soundBtn_, true);
        show(sendBtn_, false);
        showKeyBoard_ = false;
    }
    // Stores the target at once, while the visible frame gets there over the keyboard's own
    // duration and so moves in step with it.
    chatToolFrame_ = f;
    std::weak_ptr<ChatToolView> weak = sharedAs<ChatToolView>();
    ui::View::animateWithDurationAnimations(duration, [weak, f] {
        if (auto s = weak.lock()) s->setFrame(f);
    });
}

}  // namespace kvr
