#pragma once
// Asks the server for pop-up notices, shows at most one the user has not dealt with and
// carries out what the user taps: cancel, open the link in the app's web screen, or open
// it outside the app (http and https links only). Every notice dealt with is recorded in
// the user's database, so it is not offered again.

#include <memory>
#include <mutex>

#include "PublicUIClass/Panels/Notices/BannersComboView.h"

namespace ui {
class Image;
class ViewController;
}  // namespace ui

namespace kvr {

class CommonNoticeModel;

class BannersComboViewHelper : public BannerComboViewDelegate,
                               public std::enable_shared_from_this<BannersComboViewHelper> {
public:
    static BannersComboViewHelper& sharedBannersComboViewHelper();

    // Fetches and shows a notice of any kind; pages open from `target`.
    void alertNoticViewWithTargetVC(const std::shared_ptr<ui::ViewController>& target);
    // Fetches and shows an upgrade notice only; `target` may be null.
    void alertUpgradeNoticViewWithTargetVC(const std::shared_ptr<ui::ViewController>& target);

    // Shows the chosen notice (none shows nothing): its picture is downloaded first.
    void showNotice(const std::shared_ptr<CommonNoticeModel>& notice);

    const std::shared_ptr<ui::ViewController>& targetVC() const { return targetVC_; }

    void didSelectButtonWithIndexNoticeMode(long index, const std::shared_ptr<CommonNoticeModel>& notice) override;
    bool respondsToDidClosePopViewWithMode() const override { return true; }
    void didClosePopViewWithMode(const std::shared_ptr<CommonNoticeModel>& notice) override;
    bool respondsToDidSelectBackgroundImage() const override { return true; }
    void didSelectBackgroundImage(const std::shared_ptr<CommonNoticeModel>& notice) override;

    BannersComboViewHelper(const BannersComboViewHelper&) = delete;
    BannersComboViewHelper& operator=(const BannersComboViewHelper&) = delete;

private:
    BannersComboViewHelper() = default;
    void requestNotice(const std::shared_ptr<ui::ViewController>& target, bool onlyUpgrade);
    void showComboView(const std::shared_ptr<CommonNoticeModel>& notice, const std::shared_ptr<ui::Image>& image);
    void recordHaveClickWithNoticeMode(const std::shared_ptr<CommonNoticeModel>& notice);
    // Opens an address already passed by the link rule in the web screen from the target
    // (pushed on a phone, or always when `alwaysPush`; presented in its own stack on a
    // tablet).
    void openInAppLink(const std::string& address, bool alwaysPush);

    std::shared_ptr<ui::ViewController> targetVC_;
};

}  // namespace kvr
