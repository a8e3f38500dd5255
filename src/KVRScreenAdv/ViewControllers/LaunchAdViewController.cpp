#include "KVRScreenAdv/ViewControllers/LaunchAdViewController.h"

namespace kvr {

std::shared_ptr<LaunchAdViewController> LaunchAdViewController::showWithAdFrameSetAdImageShowFinish(
    const ui::Rect&, SetAdImage setAdImage, ShowFinish showFinish) {
    auto screen = ui::make<LaunchAdViewController>();
    screen->showFinishBlock_ = std::move(showFinish);
    if (setAdImage) setAdImage(*screen);
    return screen;
}

void LaunchAdViewController::setNoDataDuration(long) {}

void LaunchAdViewController::setImageUrlDurationSkipTypeOptionsCompletedClick(const std::string& url, long, long,
                                                                              long, Completed completed, Click) {
    if (completed) completed(nullptr, url);
}

void LaunchAdViewController::setupAdImgViewAndSkipButton() {}

void LaunchAdViewController::remove() {
    if (auto finish = std::move(showFinishBlock_)) finish();
}

}  // namespace kvr
