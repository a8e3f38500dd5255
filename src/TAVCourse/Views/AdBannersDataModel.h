/*
 * Plain record of three strings, all empty until set. The carousel takes only the picture address
 * from it and reports a tap by index, so a tap handler finds the route through the item's place in
 * the list.
 */
#pragma once
// One item of the course home's banner carousel.

#include <memory>
#include <string>

namespace kvr {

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

}  // namespace kvr
