#pragma once
// The tablet's "全部课程回放", the root of its own stack in the tablet user centre's detail
// pane: the phone screen's browse and search modes without a back item, its rows forming
// one rounded block per list, and the tablet package detail pushed in the pane.

#include <memory>

#include "TAVUCenter/Replay/BaseAllCoursePlayBackViewController.h"

namespace kvr {

class AllCoursePlayBackTableViewCellPad;

class AllCoursePlayBackViewControllerPad : public BaseAllCoursePlayBackViewController {
public:
    static std::shared_ptr<AllCoursePlayBackViewControllerPad> create() {
        return ui::make<AllCoursePlayBackViewControllerPad>();
    }
    KVR_CLASS_NAME(AllCoursePlayBackViewControllerPad)

    // A row made once, never shown, that measures the row heights.
    const std::shared_ptr<AllCoursePlayBackTableViewCellPad>& staticCell();
    const std::shared_ptr<ui::View>& topLineView() const { return topLineView_; }

    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& tableView, ui::TableViewCell& cell,
                                                   const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPath& indexPath) override;

protected:
    AllCoursePlayBackViewControllerPad() = default;

    ui::TableViewStyle courseListStyle() const override { return ui::TableViewStyle::Plain; }
    ui::Rect filterBarFrame() override;
    ui::Float tipFontSize() const override { return 16; }
    void setBrowseBarItems(bool atLoad) override;
    void clearBarItemsForSearch() override;
    void addTopDecoration() override;
    void layoutLists() override;
    void openSketchDetail(const std::shared_ptr<SketchTAVModel>& sketch) override;
    long packageIndexAt(const ui::IndexPath& indexPath) const override { return indexPath.row; }

private:
    std::shared_ptr<AllCoursePlayBackTableViewCellPad> staticCell_;
    std::shared_ptr<ui::View> topLineView_;
};

}  // namespace kvr
