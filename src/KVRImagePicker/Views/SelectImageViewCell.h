#pragma once
// A thumbnail of the photo grid: the photo, a veil over a chosen photo and the select
// button with the photo's place in the selection; and the day header with "全选".

#include <functional>
#include <memory>

#include "Platform/UI/CollectionViewCell.h"
#include "Platform/UI/PhotoAlbumLibrary.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

namespace kvr {

// Points a photo's select button at `action` (replacing the target's earlier one) and shows
// the photo's 1-based place in the selection (0: not chosen).
void imagePickerSetUpSelectButton(ui::Button& button, long tag, std::size_t position, const void* target,
                                  std::function<void(ui::Button&)> action);

class SelectImageViewCell : public ui::CollectionViewCell {
public:
    static std::shared_ptr<SelectImageViewCell> create(const ui::Rect& frame = {}) {
        return ui::make<SelectImageViewCell>(frame);
    }
    // The side of a thumbnail: 7 columns (a pad held sideways) or 4.
    static ui::Float sideForColumns(long columns);
    static long columnsForScreen();

    const std::shared_ptr<ui::ImageView>& imgView() const { return imgView_; }
    const std::shared_ptr<ui::View>& layerView() const { return layerView_; }
    const std::shared_ptr<ui::Button>& selectedButton() const { return selectedButton_; }
    ui::PhotoAssetPtr shownAsset;

protected:
    explicit SelectImageViewCell(const ui::Rect& frame) : ui::CollectionViewCell(frame) {}
    void init() override;

private:
    std::shared_ptr<ui::ImageView> imgView_;
    std::shared_ptr<ui::View> layerView_;
    std::shared_ptr<ui::Button> selectedButton_;
};

class HeaderReusableView : public ui::CollectionReusableView {
public:
    static std::shared_ptr<HeaderReusableView> create(const ui::Rect& frame = {}) {
        return ui::make<HeaderReusableView>(frame);
    }
    const std::shared_ptr<ui::Label>& label() const { return label_; }
    const std::shared_ptr<ui::Button>& button() const { return button_; }

protected:
    explicit HeaderReusableView(const ui::Rect& frame) : ui::CollectionReusableView(frame) {}
    void init() override;

private:
    std::shared_ptr<ui::Label> label_;
    std::shared_ptr<ui::Button> button_;
};

}  // namespace kvr
