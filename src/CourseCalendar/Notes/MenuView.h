#pragma once
// A small pop-up list hanging from its top-right corner over a dimming backdrop. The menu
// and the backdrop live in the host's view tree and are found again by tag in the key
// window (99999 the menu, 88888 the backdrop); the class operations act on whichever are
// there and do nothing when they are not.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Platform/UI/TableView.h"

namespace ui {
class ViewController;
}

namespace kvr {

class MenuModel;

class MenuView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr long kMenuTag = 99999;
    static constexpr long kBackViewTag = 88888;

    // Entry name, entry number counted from 1.
    using ItemsClickBlock = std::function<void(const std::string& itemName, long index)>;
    using BackViewTapBlock = std::function<void()>;

    // Builds the menu (collapsed) and its backdrop in the host screen's root view.
    static std::shared_ptr<MenuView> createMenuWithFrameBackViewYTargetDataArrayItemsClickBlockBackViewTap(
        const ui::Rect& frame, double backViewY, const std::shared_ptr<ui::ViewController>& target,
        const std::vector<nlohmann::json>& dataArray, ItemsClickBlock itemsClickBlock, BackViewTapBlock backViewTap);
    // The same in a host view.
    static std::shared_ptr<MenuView> createMenuWithFrameBackViewYViewTargetDataArrayItemsClickBlockBackViewTap(
        const ui::Rect& frame, double backViewY, const std::shared_ptr<ui::View>& viewTarget,
        const std::vector<nlohmann::json>& dataArray, ItemsClickBlock itemsClickBlock, BackViewTapBlock backViewTap);

    static void showMenuWithAnimation(bool show);
    static void hidden();
    static void clearMenu();

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    std::shared_ptr<ui::View> backView() const { return backView_.lock(); }
    const std::vector<std::shared_ptr<MenuModel>>& dataArray() const { return dataArray_; }
    // One entry per dictionary, in order, replacing the former list.
    void setDataArray(const std::vector<nlohmann::json>& dicts);
    std::shared_ptr<ui::ViewController> target() const { return target_.lock(); }
    std::shared_ptr<ui::View> viewTarget() const { return viewTarget_.lock(); }
    double backViewY() const { return backViewY_; }

    void setUpUIWithFrame(const ui::Rect& frame);
    void tap();

    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

protected:
    explicit MenuView(const ui::Rect& frame) : ui::View(frame) {}

private:
    static std::shared_ptr<MenuView> build(const ui::Rect& frame, double backViewY,
                                           const std::shared_ptr<ui::ViewController>& target,
                                           const std::shared_ptr<ui::View>& viewTarget,
                                           const std::vector<nlohmann::json>& dataArray,
                                           ItemsClickBlock itemsClickBlock, BackViewTapBlock backViewTap);
    std::shared_ptr<ui::View> hostView() const;

    std::shared_ptr<ui::TableView> tableView_;
    // The host's tree owns the backdrop and the menu.
    std::weak_ptr<ui::View> backView_;
    std::vector<std::shared_ptr<MenuModel>> dataArray_;
    std::weak_ptr<ui::ViewController> target_;
    std::weak_ptr<ui::View> viewTarget_;
    double backViewY_ = 0;
    ItemsClickBlock itemsClickBlock_;
    BackViewTapBlock backViewTapBlock_;
};

}  // namespace kvr
