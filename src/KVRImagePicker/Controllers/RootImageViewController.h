/*
 * Declares the album list's controller, which serves as its own table's data source and delegate.
 * Its only stored state is the table view; the albums come from DataManager on each call.
 */
#pragma once
// The album list of the album picker ("相册"): one 75-point row per album with photos;
// a tap opens the album in a new photo grid.

#include <memory>

#include "KVRImagePicker/Main/BaseImagePickerViewController.h"
#include "Platform/UI/TableView.h"

namespace ui {
class Font;
}

namespace kvr {

class RootImageViewController : public BaseImagePickerViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate {
public:
    static std::shared_ptr<RootImageViewController> create() { return ui::make<RootImageViewController>(); }

    // Makes the table on the first call and returns the same one afterwards; call it only on an
    // object made through create().
    const std::shared_ptr<ui::TableView>& tableView();
    // Returns whole points, with 0 for width or height standing for unlimited. It uses no
    // controller state.
    static ui::Size getSizeWithStringFontContentWidthContentHight(const std::string& text,
                                                                 const std::shared_ptr<ui::Font>& font,
                                                                 ui::Float width, ui::Float height);

    void viewDidLoad() override;
    // Reloads the rows each time, since the selection counts may have changed while a grid was on
    // top.
    void viewWillAppear(bool animated) override;
    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                        const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

protected:
    RootImageViewController() = default;

private:
    // Null until tableView() is first called, so use the accessor rather than this field.
    std::shared_ptr<ui::TableView> tableView_;
};

}  // namespace kvr
