#include "TAVCourse/Appraisal/AppraisalScreenSupport.h"

#include <nlohmann/json.hpp>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Platform/UI/ViewController.h"
#include "TAVDatas/Model/EvaluateParam.h"
#include "TAVDatas/Module/TAVScheduleModuleData.h"

namespace kvr::AppraisalScreenSupport {

void commitEvaluate(const std::shared_ptr<ui::ViewController>& screen, const std::shared_ptr<EvaluateParam>& param,
                    const std::shared_ptr<ui::Button>& submit, std::function<void()> stored) {
    // One appraisal at a time: taps while a send is out do nothing.
    if (submit && !submit->isEnabled()) return;
    if (submit) submit->setEnabled(false);
    std::weak_ptr<ui::ViewController> weak = screen;
    std::weak_ptr<ui::Button> weakSubmit = submit;
    TAVScheduleModuleData::sharedTAVScheduleModuleData()->commitEvaluateWithContentStartSuccessFailure(
        param, [screen] { BaseHelper::showProgressLoadingInView(screen->view()); },
        [screen, stored = std::move(stored)](const nlohmann::json& alert) {
            BaseHelper::hideProgressHudInView(screen->view());
            if (alert.is_string()) BaseHelper::showProgressHudWithText(alert.get<std::string>());
            pf::NotificationCenter::defaultCenter().postNotificationName(kCommentOverNotification);
            if (stored) stored();
        },
        [weak, weakSubmit](const std::string& text) {
            if (auto button = weakSubmit.lock()) button->setEnabled(true);
            showRequestFailure(weak, text);
        });
}

void showRequestFailure(const std::weak_ptr<ui::ViewController>& screen, const std::string& text) {
    auto me = screen.lock();
    if (!me) return;
    BaseHelper::hideProgressHudInView(me->view());
    BaseHelper::showProgressHudWithText(text);
}

void styleSubmitButton(ui::Button& button) {
    button.setTitleColorForState(ThemeColorHelper::currentThemeColor(), ui::ControlStateNormal);
    button.setTitleColorForState(ui::Color::rgb255(0xdd, 0xdd, 0xdd), ui::ControlStateDisabled);
}

void stopObservingKeyboard(const void* screen, bool& observed) {
    if (!observed) return;
    observed = false;
    pf::NotificationCenter::defaultCenter().removeObserver(screen);
}

}  // namespace kvr::AppraisalScreenSupport
