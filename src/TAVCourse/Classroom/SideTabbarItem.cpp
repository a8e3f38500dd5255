/*
 * Builds tab items around one of two callbacks: one gets the selected state, the other also a
 * rectangle in the coordinates of a given view. Each factory fills just one of them, and the tab
 * bar uses whichever is set.
 */
#include "TAVCourse/Classroom/SideTabbarItem.h"

#include <cstdio>

namespace kvr {

namespace {

void sideTabbarItemMissingAction() { std::fprintf(stderr, "TabbarActionBlock is nil!\n"); }

}  // namespace

std::shared_ptr<SideTabbarItem> SideTabbarItem::initWithTitleAndImageAndSelectImageAndActionBlock(
    const std::string& title, std::shared_ptr<ui::Image> image, std::shared_ptr<ui::Image> selectedImage,
    ActionBlock action) {
    std::shared_ptr<SideTabbarItem> item(new SideTabbarItem());
    item->title_ = title;
    item->image_ = std::move(image);
    item->selectedImage_ = std::move(selectedImage);
    // An empty callback is replaced by one that logs to stderr, so the tab bar still finds
    // something to call.
    item->actionBlock_ = action ? std::move(action) : ActionBlock([](bool) { sideTabbarItemMissingAction(); });
    return item;
}

std::shared_ptr<SideTabbarItem> SideTabbarItem::initWithTitleAndImageAndSelectImageAndActionWithFrameBlockToView(
    const std::string& title, std::shared_ptr<ui::Image> image, std::shared_ptr<ui::Image> selectedImage,
    ActionWithFrameBlock action, std::shared_ptr<ui::View> toView) {
    std::shared_ptr<SideTabbarItem> item(new SideTabbarItem());
    item->title_ = title;
    item->image_ = std::move(image);
    item->selectedImage_ = std::move(selectedImage);
    item->actionWithFrameBlock_ =
        action ? std::move(action) : ActionWithFrameBlock([](bool, ui::Rect) { sideTabbarItemMissingAction(); });
    // The tab bar runs the frame callback only if this view is non-null.
    item->toView_ = std::move(toView);
    return item;
}

}  // namespace kvr
