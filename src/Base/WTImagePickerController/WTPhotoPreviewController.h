#pragma once
// The web album grid's preview: the ticked photos full screen, one a page, with a tick
// button that asks the grid for the page's state and reports its changes.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Platform/UI/PhotoAlbumLibrary.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/ViewController.h"

namespace ui {
class Button;
}

namespace kvr {

class WTPhotoPreviewController : public ui::ViewController, public ui::ScrollViewDelegate {
public:
    struct Source {
        std::function<std::size_t()> count;
        std::function<ui::PhotoAssetPtr(std::size_t)> photoAtIndex;  // nullptr past the end
        std::function<bool(std::size_t)> isSelected;
        std::function<void(std::size_t, bool)> selectionChanged;
    };
    static std::shared_ptr<WTPhotoPreviewController> create(Source source) {
        auto c = ui::make<WTPhotoPreviewController>();
        c->source_ = std::move(source);
        return c;
    }
    void setSource(Source source) { source_ = std::move(source); }
    std::size_t currentIndex() const { return currentIndex_; }
    void setCurrentIndex(std::size_t index);
    void toggleSelection();
    const std::shared_ptr<ui::Button>& tickButton() const { return tickButton_; }

    void viewDidLoad() override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

protected:
    WTPhotoPreviewController() = default;

private:
    void updateTick();
    Source source_;
    std::size_t currentIndex_ = 0;
    std::shared_ptr<ui::ScrollView> pager_;
    std::shared_ptr<ui::Button> tickButton_;
};

}  // namespace kvr
