#include "TAVLoginPhone/LoginCustomPublicDelegate.h"

#include "TAVLoginPhone/LoginFormSupport.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Theme/UIColorCategory.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TextField.h"
#include "PublicUIClass/Panels/SocialSignIn/ThirdLoginCustomView.h"
#include "RVUtils/NSCategory/NSStringCategory.h"

namespace kvr::loginform {

std::shared_ptr<ui::View> leftInputView(const std::string& imageName, ui::Size size) {
    auto holder = ui::View::create({0, 0, size.width, size.height});
    auto image = BaseHelper::themeImageWithImageName(imageName);
    auto imageView = ui::ImageView::create();
    if (image) {
        const ui::Size own = image->size();
        imageView->setFrame({0, (size.height - own.height) / 2, own.width, own.height});
        imageView->setImage(image);
    }
    holder->addSubview(imageView);
    return holder;
}

std::shared_ptr<ui::Button> mainButton(const ui::Rect& frame, const std::string& title) {
    auto button = ui::Button::create(frame);
    button->setTitleForState(title, ui::ControlStateNormal);
    button->setTitleColorForState(ui::Color::whiteColor(), ui::ControlStateNormal);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
    button->layer()->setCornerRadius(4);
    button->setClipsToBounds(true);
    LoginFormSupport::setMainButtonEnabled(*button, false);
    return button;
}

bool isBlank(const std::string& text) { return NSStringCategory::trimWithSpace(text).empty(); }

void forwardThirdLoginResult(const std::shared_ptr<LoginCustomPublicDelegate>& hub,
                             const std::shared_ptr<ThirdLoginParam>& data, const std::optional<std::string>& error) {
    if (error) {
        if (*error != ThirdLoginCustomView::kCancelledText) BaseHelper::showProgressHudWithText(*error);
        return;
    }
    if (hub && data) hub->thirdLoginResponseEeventWithThirdLoginParam(data);
}

}  // namespace kvr::loginform
