#include "PublicUIClass/Dialogs/KVRAlertPresenters.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Theme/UIColorCategory.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"

namespace kvr {

void KVRAlertPresenters::fillNetworkPresenter(NetworkPresenter& presenter) {
    presenter.showToast = [](const std::string& text) { BaseHelper::showProgressHudWithText(text); };
    presenter.showAlert = [](const std::string& message, const std::string& buttonTitle,
                             std::function<void()> tapped) {
        // One sign-in alert at a time, however many replies ask for it.
        static std::shared_ptr<KVRAlertView> alert;
        if (alert && alert->isVisible()) return;
        alert = KVRAlertView::initWithMessageCancelButtonItemOtherButtonItems(
            message, KVRAlertButtonItem::itemWithLabelAction(buttonTitle, std::move(tapped)));
        if (!alert) return;
        alert->setCancelBtnTextColor(ThemeColorHelper::currentThemeColor());
        alert->show();
    };
}

void KVRAlertPresenters::fillFreespaceAlertPresenter(FreespaceAlertPresenter& presenter) {
    presenter.showAlert = [](const FreespaceAlert& alertInfo) {
        KVRAlertView::CancelButton cancel = std::string();
        std::optional<std::string> cancelColor;
        std::vector<KVRAlertButtonItemPtr> others;
        std::optional<std::string> otherColor;
        bool haveCancel = false;
        for (const auto& b : alertInfo.buttons) {
            auto item = KVRAlertButtonItem::itemWithLabelAction(b.title, b.action);
            if (b.isCancel && !haveCancel) {
                cancel = item;
                haveCancel = true;
                if (!b.colorHex.empty()) cancelColor = b.colorHex;
            } else {
                others.push_back(item);
                if (!b.colorHex.empty()) otherColor = b.colorHex;
            }
        }
        // Without a cancel entry the first button takes its place.
        if (!haveCancel && !others.empty()) {
            cancel = others.front();
            others.erase(others.begin());
        }
        auto alert = KVRAlertView::initWithTitleMessageCancelButtonItemOtherButtonItems(alertInfo.title, alertInfo.message,
                                                                                       cancel, others);
        if (!alert) return;
        alert->setShowWidth(alertInfo.width);
        if (cancelColor) alert->setCancelBtnTextColor(UIColorCategory::colorWithHexadecimal(*cancelColor));
        if (otherColor) alert->setOtherBtnTextColor(UIColorCategory::colorWithHexadecimal(*otherColor));
        alert->show();
    };
    presenter.showProgress = [](const std::string& text) {
        BaseHelper::showProgressHudDetailsLabelShowLoadingCanHide(text, "", true, false);
    };
    presenter.showToast = [](const std::string& text) { BaseHelper::showProgressHudWithText(text); };
}

}  // namespace kvr
