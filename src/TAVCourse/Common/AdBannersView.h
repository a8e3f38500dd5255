#pragma once
// The booking and home pages' banner carousel: pictures that turn by themselves with page
// dots, a tap report with the page shown, an optional close button and a fade out and in.
// The pictures are laid out at the carousel's own size, so it is (re)built once that size
// is known.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/View.h"

namespace ui {
class Button;
}

namespace kvr {

class ADScrollView;

// One item of the carousel.
class AdBannersDataModel {
public:
    static std::shared_ptr<AdBannersDataModel> create() { return std::make_shared<AdBannersDataModel>(); }
    const std::string& imageURL() const { return imageURL_; }
    void setImageURL(const std::string& url) { imageURL_ = url; }
    const std::string& routeURL() const { return routeURL_; }
    void setRouteURL(const std::string& url) { routeURL_ = url; }
    const std::string& advertId() const { return advertId_; }
    void setAdvertId(const std::string& id) { advertId_ = id; }

private:
    std::string imageURL_;
    std::string routeURL_;
    std::string advertId_;
};

class AdBannersView : public ui::View {
public:
    using DataList = std::vector<std::shared_ptr<AdBannersDataModel>>;
    using TapAction = std::function<void(std::int64_t index)>;

    // An interval of 0 turns every 3 s.
    static std::shared_ptr<AdBannersView> initWithFrameAdListDurationTimeAllowClose(const ui::Rect& frame,
                                                                                   DataList adList, double durationTime,
                                                                                   bool allowClose);

    // 0: "feature_point" / "feature_point_cur"; 1: "grayDot" / "blueDot".
    void setDotViewStyle(std::int64_t style);
    void setTapActionBlock(TapAction action) { tapActionBlock_ = std::move(action); }
    void setCloseActionBlock(std::function<void()> action) { closeActionBlock_ = std::move(action); }
    void reloadCollectionViewWithDataList(DataList list);
    // Shown only when closing is allowed.
    void updateCloseButtonStatus(bool show);
    void dismissAdBannerView();
    void showAdBannerView();
    void invalidateTimer();

    const DataList& adList() const { return adList_; }
    double durationTime() const { return durationTime_; }
    const std::shared_ptr<ADScrollView>& carousel() const { return carousel_; }
    const std::shared_ptr<ui::Button>& closeButton() const { return closeButton_; }

    void layoutSubviews() override;

    AdBannersView(const ui::Rect& frame, DataList adList, double durationTime, bool allowClose)
        : ui::View(frame), adList_(std::move(adList)), durationTime_(durationTime > 0 ? durationTime : 3),
          allowClose_(allowClose) {}

protected:
    void init() override;

private:
    void rebuildCarousel();

    DataList adList_;
    double durationTime_;
    bool allowClose_;
    bool timerStopped_ = false;
    std::int64_t dotViewStyle_ = 0;
    ui::Size builtSize_{0, 0};
    TapAction tapActionBlock_;
    std::function<void()> closeActionBlock_;
    std::shared_ptr<ADScrollView> carousel_;
    std::shared_ptr<ui::Button> closeButton_;
};

}  // namespace kvr
