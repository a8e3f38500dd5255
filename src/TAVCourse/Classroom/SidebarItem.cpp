/*
 * Builds items for two kinds of row and reads the avatar back out of its variant. Each factory
 * fills only its own fields, so a tool item starts without an avatar and a person item has no
 * icons.
 */
#include "TAVCourse/Classroom/SidebarItem.h"

namespace kvr {

std::shared_ptr<SidebarItem> SidebarItem::initWithAvatarImageAndDescAndAction(Avatar avatar, std::string desc,
                                                                              Action action) {
    auto item = std::make_shared<SidebarItem>();
    item->avatarImage_ = std::move(avatar);
    item->desc_ = std::move(desc);
    item->actionBlock_ = std::move(action);
    return item;
}

std::shared_ptr<SidebarItem> SidebarItem::initWithNomalImageAndSelectedImageAndAction(
    std::shared_ptr<ui::Image> normal, std::shared_ptr<ui::Image> selected, Action action) {
    auto item = std::make_shared<SidebarItem>();
    item->normalImage_ = std::move(normal);
    item->selectedImage_ = std::move(selected);
    item->actionBlock_ = std::move(action);
    return item;
}

// get_if yields null when the variant holds another kind, so an item with a picture gives an empty
// address here instead of throwing.
std::string SidebarItem::avatarUrl() const {
    const auto* url = std::get_if<std::string>(&avatarImage_);
    return url ? *url : std::string();
}

std::shared_ptr<ui::Image> SidebarItem::avatarPicture() const {
    const auto* image = std::get_if<std::shared_ptr<ui::Image>>(&avatarImage_);
    return image ? *image : nullptr;
}

}  // namespace kvr
