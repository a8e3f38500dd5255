#pragma once
// The parent's panel of the sign-in hub: a class code typed or taken from the pasteboard,
// "进入旁听" to listen in on that lesson, a help link and the way back to the password
// panel. It never talks to the server: the hub looks the code up.

#include <memory>
#include <string>

#include "Base/Screens/BaseView.h"
#include "Platform/UI/TextField.h"
#include "TAVLoginPhone/LoginCustomPublicDelegate.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

namespace kvr {

class ClearButtonTextField;
class RVTextFieldScrollView;

class ParentAuditView_iPhone : public BaseView, public ui::TextFieldDelegate {
public:
    static constexpr const char* kWillEnterForegroundNotification = "UIApplicationWillEnterForegroundNotification";
    static constexpr const char* kClassCodePattern = "(听课码)是?\\s?([A-Za-z0-9]{8,})";

    static std::shared_ptr<ParentAuditView_iPhone> initWithFrame(const ui::Rect& frame) {
        return ui::make<ParentAuditView_iPhone>(frame);
    }
    ~ParentAuditView_iPhone() override;

    std::shared_ptr<LoginCustomPublicDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<LoginCustomPublicDelegate>& delegate) { delegate_ = delegate; }
    const std::shared_ptr<RVTextFieldScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ClearButtonTextField>& classCodeField() const { return classCodeField_; }
    const std::shared_ptr<ui::Label>& introduceLabel() const { return introduceLabel_; }
    const std::shared_ptr<ui::Button>& gotoClassBtn() const { return gotoClassBtn_; }
    const std::shared_ptr<ui::Button>& gobackLoginBtn() const { return gobackLoginBtn_; }
    const std::string& classCodeText() const { return classCodeText_; }

    // Takes a class code from the pasteboard, only while the panel is shown.
    void modifyLessonInviteCode();
    void textFieldChanged(ui::TextField& field);
    void updateGotoClassButtonState(const std::string& text);
    // Empties the field for the next code and brings its clear button and the enter button in line.
    void emptyClassCodeField();
    bool verificationParameter();
    void introduceLabelAction();
    void gotoClassAction();
    void gobackButtonAction();

    bool textFieldShouldReturn(ui::TextField& textField) override;

protected:
    explicit ParentAuditView_iPhone(const ui::Rect& frame) : BaseView(frame) {}
    void init() override;

private:
    void initUIViewsWithFrame(const ui::Rect& frame);
    void registerNotify();

    std::weak_ptr<LoginCustomPublicDelegate> delegate_;
    std::shared_ptr<RVTextFieldScrollView> scrollView_;
    std::shared_ptr<ClearButtonTextField> classCodeField_;
    std::shared_ptr<ui::Label> introduceLabel_;
    std::shared_ptr<ui::Button> gotoClassBtn_;
    std::shared_ptr<ui::Button> gobackLoginBtn_;
    std::string classCodeText_;
};

}  // namespace kvr
