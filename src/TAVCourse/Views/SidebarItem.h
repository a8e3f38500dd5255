#pragma once
// One row of a classroom side column: a person (avatar, caption) or a tool (two icons).
// The tap action takes the row's new selected state, which lives here.

#include <functional>
#include <memory>
#include <string>
#include <variant>

namespace ui {
class Image;
}

namespace kvr {

class SidebarItem {
public:
    // Person rows: the avatar's address (or nothing); the exit row: its icon.
    using Avatar = std::variant<std::monostate, std::string, std::shared_ptr<ui::Image>>;
    using Action = std::function<void(bool)>;

    static std::shared_ptr<SidebarItem> initWithAvatarImageAndDescAndAction(Avatar avatar, std::string desc,
                                                                          Action action);
    static std::shared_ptr<SidebarItem> initWithNomalImageAndSelectedImageAndAction(
        std::shared_ptr<ui::Image> normal, std::shared_ptr<ui::Image> selected, Action action);

    const Avatar& avatarImage() const { return avatarImage_; }
    void setAvatarImage(Avatar avatar) { avatarImage_ = std::move(avatar); }
    // The avatar as an address ("" when it is none or an image), or as an image.
    std::string avatarUrl() const;
    std::shared_ptr<ui::Image> avatarPicture() const;
    const std::string& desc() const { return desc_; }
    void setDesc(std::string desc) { desc_ = std::move(desc); }
    const Action& actionBlock() const { return actionBlock_; }
    void setActionBlock(Action action) { actionBlock_ = std::move(action); }
    const std::shared_ptr<ui::Image>& normalImage() const { return normalImage_; }
    const std::shared_ptr<ui::Image>& selectedImage() const { return selectedImage_; }
    bool isSpeaker() const { return isSpeaker_; }
    void setIsSpeaker(bool on) { isSpeaker_ = on; }
    bool isSelected() const { return isSelected_; }
    void setIsSelected(bool on) { isSelected_ = on; }

private:
    Avatar avatarImage_;
    std::string desc_;
    Action actionBlock_;
    std::shared_ptr<ui::Image> normalImage_, selectedImage_;
    bool isSpeaker_ = false;
    bool isSelected_ = false;
};

}  // namespace kvr
