/*
 * Supplies the frame, the bar item, the edit reporting and the save that the single-field editors
 * share. An editor builds its field with makeField(), connects it with reportEditsOf() and submits
 * through sendSave(). Callbacks hold the screen weakly, so a reply that arrives after it has gone
 * does nothing.
 */
#include "UserInformation/Editors/ProfileFieldEditor.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Layout/UIViewCategory.h"
#include "Base/Screens/BaseSplitViewController.h"
#include "BaseDatas/Model/EditUserParams.h"
#include "BaseDatas/Module/UserModuleData.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"

namespace kvr {

ui::Float ProfileFieldEditor::contentWidth() {
    const ui::Float W = ui::Screen::mainScreen().bounds().size.width;
    return isPadDevice() ? BaseSplitViewController::detailColumnWidth() : W;
}

std::shared_ptr<ClearButtonTextField> ProfileFieldEditor::makeField(ui::Float phoneHeight) {
    const ui::Float W = contentWidth();
    const bool pad = isPadDevice();
    // A tablet insets the field by 30 on both sides, so a content width of 600 gives a field of
    // 540; a phone uses the full width.
    auto field = ClearButtonTextField::initWithFrame(pad ? ui::Rect{30, 30, W - 60, 48} : ui::Rect{0, 15, W, phoneHeight});
    field->setBackgroundColor(ui::Color::whiteColor());
    if (pad) {
        field->layer()->setCornerRadius(5);
        field->setClipsToBounds(true);
    } else {
        field->layer()->setBorderColor(ui::Color::fromHex("dddddd"));
        // The values run top, right, bottom, left: lines above and below, none at the sides, where
        // the field meets the screen edge.
        UIViewCategory::setBorderWithTopRightBottomLeft(*field, 0.5, 0, 0.5, 0);
    }
    return field;
}

void ProfileFieldEditor::addDoneItem(std::function<void(ProfileFieldEditor&)> action) {
    std::weak_ptr<ProfileFieldEditor> weak = sharedAs<ProfileFieldEditor>();
    // The cast yields null if the view is no button, and itemBtn_ is also null before this call,
    // so users of itemBtn() test it.
    navItemIsLeftAndNavTextAndViewBlockAndAction(
        false, "完成", [this](ui::Button& b) { itemBtn_ = std::dynamic_pointer_cast<ui::Button>(b.sharedView()); },
        [weak, action] {
            if (auto self = weak.lock()) action(*self);
        });
}

void ProfileFieldEditor::reportEditsOf(ClearButtonTextField& field) {
    std::weak_ptr<ProfileFieldEditor> weak = sharedAs<ProfileFieldEditor>();
    field.addTargetActionForControlEvents(
        [weak](ui::Control& c) {
            auto self = weak.lock();
            // Needs both a living screen and a control that really is a text field; otherwise the
            // event is dropped.
            if (auto f = dynamic_cast<ui::TextField*>(&c); self && f) self->textFielDidChange(*f);
        },
        ui::ControlEventEditingChanged);
}

void ProfileFieldEditor::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // Asks for the field without building it, so a screen that never made one passes through here
    // unharmed.
    if (auto field = editedField()) field->resignFirstResponder();
}

void ProfileFieldEditor::sendSave(const std::shared_ptr<EditUserParams>& params, const std::string& handedBack,
                                  std::function<void(ProfileFieldEditor&)> onFailure) {
    if (auto field = editedField()) field->resignFirstResponder();
    BaseHelper::showProgressLoadingInView(view());
    std::weak_ptr<ProfileFieldEditor> weak = sharedAs<ProfileFieldEditor>();
    // The text to hand back is copied into the callback, so the opener gets what was sent even if
    // the field has changed since.
    UserModuleData::sharedUserModuleData()->requestSaveUserInfoStartSuccessFailure(
        params, nullptr,
        [weak, handedBack](const std::string& message) {
            // The strong pointer also keeps the screen alive through the finish block and the pop
            // below.
            auto self = weak.lock();
            if (!self) return;
            BaseHelper::hideProgressHudInView(self->view());
            BaseHelper::showProgressHudWithText(message);
            // Runs before the pop, so the opener has the new text by the time it comes back into
            // view.
            if (self->finishBlock_) self->finishBlock_(handedBack);
            if (auto nav = self->navigationController()) nav->popViewControllerAnimated(true);
        },
        [weak, onFailure](const std::string& message) {
            auto self = weak.lock();
            if (!self) return;
            BaseHelper::hideProgressHudInView(self->view());
            if (!message.empty()) BaseHelper::showProgressHudInViewFailTextResponseType(self->view(), message, 0);
            // Comes last and is optional; editors use it to restore the colours of their controls.
            if (onFailure) onFailure(*self);
        });
}

}  // namespace kvr
