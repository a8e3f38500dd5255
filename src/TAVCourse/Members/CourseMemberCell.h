#pragma once
// One member of a lesson: a 60 pt row of the tablet member list (avatar, name, teacher or
// manager badge, muted mark) that also carries the one-item mute menu, and a square tile
// of the phone member grid that only shows.

#include <memory>
#include <string>

#include "Platform/UI/CollectionViewCell.h"
#include "Platform/UI/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace kvr {

class CourseMemberCell;
class ParticipantModel;

class CourseMemberCellDelegate {
public:
    virtual ~CourseMemberCellDelegate() = default;
    virtual void blockUserCell(ui::Object* sender, CourseMemberCell& cell) = 0;
};

// What a row and a tile share: the four views and how a member fills them.
struct CourseMemberCellParts {
    std::shared_ptr<ui::ImageView> logoImageView;
    std::shared_ptr<ui::Label> nameLabel;
    std::shared_ptr<ui::ImageView> blockFlagView;
    std::shared_ptr<ui::ImageView> identityFlagView;

    // Name, avatar (web addresses only; else the placeholder), muted mark and badge.
    void fill(const ParticipantModel& member, bool thumbnail);
    // The address an avatar is loaded from: http(s) only, "" for anything else.
    static std::string avatarAddress(const std::string& address);
};

class CourseMemberCell : public ui::TableViewCell {
public:
    static constexpr const char* kBlockUserAction = "blockUser:";

    static std::shared_ptr<CourseMemberCell> initWithStyleReuseIdentifier(ui::TableViewCellStyle style,
                                                                         const std::string& reuseIdentifier) {
        return ui::make<CourseMemberCell>(style, reuseIdentifier);
    }

    const std::shared_ptr<ui::ImageView>& logoImageView() const { return parts_.logoImageView; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return parts_.nameLabel; }
    const std::shared_ptr<ui::ImageView>& blockFlagView() const { return parts_.blockFlagView; }
    const std::shared_ptr<ui::ImageView>& identityFlagView() const { return parts_.identityFlagView; }
    const std::shared_ptr<ParticipantModel>& model() const { return model_; }
    void setModel(const std::shared_ptr<ParticipantModel>& model);
    std::shared_ptr<CourseMemberCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<CourseMemberCellDelegate>& delegate) { delegate_ = delegate; }

    bool canBecomeFirstResponder() const override { return true; }
    bool canPerformActionWithSender(const std::string& action, ui::Object* sender) const override;
    bool performActionWithSender(const std::string& action, ui::Object* sender) override;
    // The menu item's action.
    void blockUser(ui::Object* sender);
    // Where the list anchors its menu, in the cell's coordinates.
    ui::Rect rectForShowUIMenuController() const;
    void layoutSubviews() override;

protected:
    CourseMemberCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
        : TableViewCell(style, reuseIdentifier) {}
    void init() override;

private:
    CourseMemberCellParts parts_;
    std::shared_ptr<ParticipantModel> model_;
    std::weak_ptr<CourseMemberCellDelegate> delegate_;
};

class CourseMemberCell_iPhone : public ui::CollectionViewCell {
public:
    static std::shared_ptr<CourseMemberCell_iPhone> initWithFrame(const ui::Rect& frame = {}) {
        return ui::make<CourseMemberCell_iPhone>(frame);
    }
    static std::shared_ptr<CourseMemberCell_iPhone> create(const ui::Rect& frame = {}) { return initWithFrame(frame); }

    const std::shared_ptr<ui::ImageView>& logoImageView() const { return parts_.logoImageView; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return parts_.nameLabel; }
    const std::shared_ptr<ui::ImageView>& blockFlagView() const { return parts_.blockFlagView; }
    const std::shared_ptr<ui::ImageView>& identityFlagView() const { return parts_.identityFlagView; }
    void bindData(const std::shared_ptr<ParticipantModel>& member);
    void layoutSubviews() override;

protected:
    explicit CourseMemberCell_iPhone(const ui::Rect& frame) : CollectionViewCell(frame) {}
    void init() override;

private:
    CourseMemberCellParts parts_;
};

}  // namespace kvr
