#pragma once
// One banner of the carousel: its picture's address, the link its owner opens on a tap,
// the advert's id, and the picture shown while the address loads. An empty text is a
// field the server left out.

#include <memory>
#include <string>

namespace ui {
class Image;
}

namespace kvr {

class AdBannersDataModel {
public:
    static std::shared_ptr<AdBannersDataModel> create() { return std::make_shared<AdBannersDataModel>(); }

    const std::string& advertId() const { return advertId_; }
    void setAdvertId(const std::string& id) { advertId_ = id; }
    const std::string& imageURL() const { return imageURL_; }
    void setImageURL(const std::string& url) { imageURL_ = url; }
    // Never read by the carousel.
    const std::string& routeURL() const { return routeURL_; }
    void setRouteURL(const std::string& url) { routeURL_ = url; }
    const std::shared_ptr<ui::Image>& placeImage() const { return placeImage_; }
    void setPlaceImage(std::shared_ptr<ui::Image> image) { placeImage_ = std::move(image); }

private:
    std::string advertId_;
    std::string imageURL_;
    std::string routeURL_;
    std::shared_ptr<ui::Image> placeImage_;
};

}  // namespace kvr
