#pragma once
// The course home's banner carousel: the shared endless carousel with a close button on
// top. Only http(s) pictures are loaded; any other address shows the placeholder.

#include <functional>
#include <memory>
#include <vector>

#include "Platform/UI/View.h"
#include <string>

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
    using List = std::vector<std::shared_ptr<AdBannersDataModel>>;
    using TapBlock = std::function<void(std::int64_t index)>;
    using CloseBlock = std::function<void()>;

    // An interval of 0 turns every 3 s.
    static std::shared_ptr<AdBannersView> initWithFrameAdListDurationTimeAllowClose(const ui::Rect& frame,
                                                                                   const List& adList,
                                                                                   double durationTime,
                                                                                   bool allowClose);
    ~AdBannersView() override;

    void setDotViewStyle(std::int64_t style);
    void setTapActionBlock(TapBlock block) { tapActionBlock_ = std::move(block); }
    void setCloseActionBlock(CloseBlock block) { closeActionBlock_ = std::move(block); }
    void reloadCollectionViewWithDataList(const List& list);
    // Shown only when closing is allowed.
    void updateCloseButtonStatus(bool show);
    void dismissAdBannerView();
    void showAdBannerView();
    void invalidateTimer();

    const List& adList() const { return adList_; }
    bool allowClose() const { return allowClose_; }
    const std::shared_ptr<ui::Button>& closeButton() const { return closeButton_; }
    const std::shared_ptr<ADScrollView>& scrollView() const { return scrollView_; }

    // The carousel's picture addresses of the list: web addresses only.
    static std::vector<std::string> pictureAddresses(const List& list);

protected:
    AdBannersView(const ui::Rect& frame, List adList, double durationTime, bool allowClose);
    void init() override;

private:
    List adList_;
    double durationTime_;
    bool allowClose_;
    TapBlock tapActionBlock_;
    CloseBlock closeActionBlock_;
    std::shared_ptr<ADScrollView> scrollView_;
    std::shared_ptr<ui::Button> closeButton_;
};

}  // namespace kvr
