#pragma once
// How the sign-in panels report to the hub, and the pieces the panels' forms share.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UI/Geometry.h"

namespace ui {
class Button;
class TextField;
class View;
}  // namespace ui

namespace kvr {

class ThirdLoginParam;

// Login types of loginResponseEeventWithAccountAndPasswordLoginType.
inline constexpr std::int64_t kLoginTypeVerifyCode = 0;
inline constexpr std::int64_t kLoginTypePassword = 1;

class LoginCustomPublicDelegate {
public:
    virtual ~LoginCustomPublicDelegate() = default;
    // 0 password recovery, 1 registration, 2 SMS panel, 3 password panel, 4 parent panel,
    // 5 the class-code help page.
    virtual void sideNavigationPushVCWithPushVCType(std::int64_t type) = 0;
    virtual void loginResponseEeventWithAccountAndPasswordLoginType(const std::string& account,
                                                                    const std::string& password,
                                                                    std::int64_t loginType) = 0;
    virtual void thirdLoginResponseEeventWithThirdLoginParam(const std::shared_ptr<ThirdLoginParam>& param) = 0;
    virtual void parentAuditWithClassCode(const std::string& classCode) = 0;
};

// Shared by the forms of the sign-in panels.
namespace loginform {

// Field caps and the main button's look are LoginFormSupport's.
// A `size` view with the themed image flush left, centred vertically.
std::shared_ptr<ui::View> leftInputView(const std::string& imageName, ui::Size size);
// "登 录"-style main button, white title, corner radius 4, disabled.
std::shared_ptr<ui::Button> mainButton(const ui::Rect& frame, const std::string& title);
// Blank after trimming white space and line breaks.
bool isBlank(const std::string& text);
// A social sign-in row's answer: a cancelled authorisation says nothing, another error is
// a toast, an account goes to the hub.
void forwardThirdLoginResult(const std::shared_ptr<LoginCustomPublicDelegate>& hub,
                             const std::shared_ptr<ThirdLoginParam>& data, const std::optional<std::string>& error);

}  // namespace loginform

}  // namespace kvr
