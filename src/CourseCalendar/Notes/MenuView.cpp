/*
 * Builds a small pop-up list with a dimming view behind it, places both in a host view and scales
 * the list from its top-right corner. The two create methods take the host as a view controller or
 * as a view, and both end in build, which leaves the menu collapsed and the dimming view hidden
 * until showMenuWithAnimation(true). Showing, hiding and clearing find the two views by tag in the
 * key window, so the host must be inside that window for them to work. Row taps and taps outside
 * report through separate callbacks.
 */
#include "CourseCalendar/Notes/MenuView.h"

#include <nlohmann/json.hpp>

#include "Base/BaseHelper/BaseHelper.h"
#include "CourseCalendar/Notes/MenuModel.h"
#include "CourseCalendar/Notes/MenuTableViewCell.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"

namespace kvr {

namespace {

constexpr const char* kMenuCellId = "cell";
// The list hangs this far below the menu's top, under the bubble's point.
constexpr ui::Float kMenuArrowHeight = 12;

std::shared_ptr<ui::View> menuViewInKeyWindow(long tag) {
    auto window = ui::Application::shared().keyWindow();
    return window ? window->viewWithTag(tag) : nullptr;
}

}  // namespace

std::shared_ptr<MenuView> MenuView::createMenuWithFrameBackViewYTargetDataArrayItemsClickBlockBackViewTap(
    const ui::Rect& frame, double backViewY, const std::shared_ptr<ui::ViewController>& target,
    const std::vector<nlohmann::json>& dataArray, ItemsClickBlock itemsClickBlock, BackViewTapBlock backViewTap) {
    return build(frame, backViewY, target, nullptr, dataArray, std::move(itemsClickBlock), std::move(backViewTap));
}

std::shared_ptr<MenuView> MenuView::createMenuWithFrameBackViewYViewTargetDataArrayItemsClickBlockBackViewTap(
    const ui::Rect& frame, double backViewY, const std::shared_ptr<ui::View>& viewTarget,
    const std::vector<nlohmann::json>& dataArray, ItemsClickBlock itemsClickBlock, BackViewTapBlock backViewTap) {
    return build(frame, backViewY, nullptr, viewTarget, dataArray, std::move(itemsClickBlock), std::move(backViewTap));
}

std::shared_ptr<MenuView> MenuView::build(const ui::Rect& frame, double backViewY,
                                          const std::shared_ptr<ui::ViewController>& target,
                                          const std::shared_ptr<ui::View>& viewTarget,
                                          const std::vector<nlohmann::json>& dataArray,
                                          ItemsClickBlock itemsClickBlock, BackViewTapBlock backViewTap) {
    const ui::Rect menuFrame(frame.origin.x, frame.origin.y, frame.size.width, frame.size.height + kMenuArrowHeight);
    auto menu = ui::make<MenuView>(menuFrame);
    menu->setTag(kMenuTag);
    menu->backViewY_ = backViewY;
    // Both host references are weak, so the menu does not keep its host alive. They must be set
    // before setUpUIWithFrame, which calls hostView to size the dimming view and attach it.
    menu->target_ = target;
    menu->viewTarget_ = viewTarget;
    menu->setDataArray(dataArray);
    menu->itemsClickBlock_ = std::move(itemsClickBlock);
    menu->backViewTapBlock_ = std::move(backViewTap);
    menu->setUpUIWithFrame(menuFrame);
    // Collapsed into its top-right corner, where it grows from.
    menu->layer()->setAnchorPoint({1, 0});
    // With the anchor at the top right, position names that corner: x 200, y 60 and width 120 put
    // it at (320, 60), and scaling leaves it fixed.
    menu->layer()->setPosition({frame.origin.x + frame.size.width, frame.origin.y});
    menu->setTransform(ui::AffineTransform::makeScale(0.01, 0.01));
    // Comes after setUpUIWithFrame has put the dimming view in the host, so the menu lies above it
    // and gets its own taps. With no host the menu is returned unattached.
    if (auto host = menu->hostView()) host->addSubview(menu);
    return menu;
}

std::shared_ptr<ui::View> MenuView::hostView() const {
    if (auto t = target_.lock()) return t->view();
    return viewTarget_.lock();
}

void MenuView::setDataArray(const std::vector<nlohmann::json>& dicts) {
    dataArray_.clear();
    for (const auto& dict : dicts) dataArray_.push_back(MenuModel::MenuModelWithDict(dict));
    if (tableView_) tableView_->reloadData();
}

void MenuView::setUpUIWithFrame(const ui::Rect& frame) {
    const ui::Float w = frame.size.width, h = frame.size.height;
    auto background = ui::ImageView::create(ui::Rect(0, 0, w, h));
    background->setImage(BaseHelper::themeImageWithBundleNameImageName("PreviewCourseware", "pop_black_backGround"));
    background->setAlpha(0.6);

    // For a requested height of 80, h is 92 and the list runs from 12 to 89, leaving 3 at the
    // bottom and 2 on either side.
    tableView_ = ui::TableView::create(ui::Rect(2, kMenuArrowHeight, w - 4, h - 15));
    // sharedAs needs an existing owner, which is why build calls this after ui::make and not from
    // a constructor.
    auto self = sharedAs<MenuView>();
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setBounces(false);
    tableView_->setBackgroundColor(ui::Color::clear());
    tableView_->setRowHeight(40);
    tableView_->registerCellFactoryForCellReuseIdentifier(
        [](const std::string& id) -> ui::TableViewCellPtr {
            return MenuTableViewCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, id);
        },
        kMenuCellId);

    auto host = hostView();
    const ui::Size hostSize = host ? host->bounds().size : ui::Size{};
    auto backView = ui::View::create(ui::Rect(0, backViewY_, hostSize.width, hostSize.height));
    backView->setBackgroundColor(ui::Color::black());
    backView->setAlpha(0.2);
    backView->setUserInteractionEnabled(true);
    backView->setHidden(true);
    backView->setTag(kBackViewTag);
    // A strong pointer here would let the dimming view's recognizer keep the menu alive for as
    // long as that view exists.
    std::weak_ptr<MenuView> weak = self;
    backView->addGestureRecognizer(ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer&) {
        if (auto menu = weak.lock()) menu->tap();
    }));
    backView_ = backView;
    if (host) host->addSubview(backView);

    addSubview(background);
    addSubview(tableView_);
}

void MenuView::showMenuWithAnimation(bool show) {
    auto menu = menuViewInKeyWindow(kMenuTag);
    auto backView = menuViewInKeyWindow(kBackViewTag);
    // Set outside the animation: on show the view must be visible to fade, and on hide it
    // disappears at once and stops taking taps.
    if (backView) backView->setHidden(!show);
    ui::View::animateWithDurationAnimations(0.25, [menu, backView, show] {
        if (menu) {
            menu->setAlpha(show ? 1 : 0);
            menu->setTransform(show ? ui::AffineTransform::identity() : ui::AffineTransform::makeScale(0.01, 0.01));
        }
        if (backView) backView->setAlpha(show ? 0.1 : 0);
    });
}

void MenuView::hidden() { showMenuWithAnimation(false); }

// Does not wait for the 0.25 seconds of the animation: both views leave their host straight away.
// With neither in the key window it changes nothing.
void MenuView::clearMenu() {
    showMenuWithAnimation(false);
    if (auto menu = menuViewInKeyWindow(kMenuTag)) menu->removeFromSuperview();
    if (auto backView = menuViewInKeyWindow(kBackViewTag)) backView->removeFromSuperview();
}

// The menu starts closing before the callback runs, so the callback need not hide it.
void MenuView::tap() {
    showMenuWithAnimation(false);
    if (backViewTapBlock_) backViewTapBlock_();
}

long MenuView::tableViewNumberOfRowsInSection(ui::TableView&, long) { return static_cast<long>(dataArray_.size()); }

ui::TableViewCellPtr MenuView::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<MenuTableViewCell>(
        tableView.dequeueReusableCellWithIdentifierForIndexPath(kMenuCellId, indexPath));
    if (cell && indexPath.row >= 0 && indexPath.row < static_cast<long>(dataArray_.size()))
        cell->setMenuModel(dataArray_[static_cast<std::size_t>(indexPath.row)]);
    return cell;
}

// Selecting a row does not close the menu; that is left to the callback. The local keep holds the
// menu until the method ends, even if the callback drops its last other owner.
void MenuView::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    auto keep = sharedAs<MenuView>();
    if (indexPath.row >= 0 && indexPath.row < static_cast<long>(dataArray_.size())) {
        // Copied first: the callback may replace or remove the menu.
        auto block = itemsClickBlock_;
        // The number reported starts at 1: row 0 gives 1 and row 2 gives 3.
        if (block) block(dataArray_[static_cast<std::size_t>(indexPath.row)]->itemName(), indexPath.row + 1);
    }
    tableView.deselectRowAtIndexPathAnimated(indexPath, false);
}

}  // namespace kvr
