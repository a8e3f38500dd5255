#pragma once
// One row of a classroom side column: a person (avatar, caption) or a tool (two icons).
// The tap action takes the row's new selected state, which lives here, and so does what a
// person row shows: a reloaded table builds its cells again from the items.

#include <functional>
#include <memory>
#include <optional>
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

    // What the side bar last applied to this person row; unset: the row's first look.
    struct RowState {
        std::optional<std::string> avatarUrl;
        std::optional<bool> assistantVisible;
        std::optional<bool> speakerVisible;
        std::optional<bool> speaking;
        // The dimming covers: which call set them last and with what.
        enum class Covers { Unset, Both, Assistant, NoAssistant };
        Covers covers = Covers::Unset;
        bool coversHidden = false;
    };
    RowState& rowState() { return rowState_; }
    const RowState& rowState() const { return rowState_; }

private:
    Avatar avatarImage_;
    std::string desc_;
    Action actionBlock_;
    std::shared_ptr<ui::Image> normalImage_, selectedImage_;
    bool isSpeaker_ = false;
    bool isSelected_ = false;
    RowState rowState_;
};

}  // namespace kvr
