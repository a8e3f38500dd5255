#pragma once
// One page of the remote image browsing view: the picture of an address, fitted, on the
// light grey background, with the loading and failure pictures of the theme.

#include <memory>
#include <string>

#include "Platform/UI/CollectionViewCell.h"

namespace ui {
class ImageView;
}

namespace kvr {

class ImageBrowsingCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kIdentifier = "ImageBrowsingCell";

    static std::shared_ptr<ImageBrowsingCell> create(const ui::Rect& frame = {}) {
        return ui::make<ImageBrowsingCell>(frame);
    }

    const std::string& downloadImageURL() const { return downloadImageURL_; }
    // Starts the load.
    void setDownloadImageURL(const std::string& url);
    const std::shared_ptr<ui::ImageView>& browsingImageView() const { return browsingImageView_; }
    void layoutSubviews() override;

protected:
    explicit ImageBrowsingCell(const ui::Rect& frame) : ui::CollectionViewCell(frame) {}
    void init() override;

private:
    std::string downloadImageURL_;
    std::shared_ptr<ui::ImageView> browsingImageView_;
};

}  // namespace kvr
