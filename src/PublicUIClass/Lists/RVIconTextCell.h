#pragma once
// A row for a person or a conversation: circular avatar with an unread badge or a red
// flag, bold title, grey time at the top right, grey emoji subtitle, right arrow, an
// optional bottom line and a follow button made on first request. Positions are fixed at
// creation from the main screen's width and the height given.

#include <any>
#include <memory>
#include <string>

#include "Platform/UI/TableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

namespace kvr {

class Glyphet;
class NumberCircle;
class RVIconTextCell;
class RVIconTextCellModel;

class RVIconTextCellDelegate {
public:
    virtual ~RVIconTextCellDelegate() = default;
    // Optional: the follow button of the cell was tapped.
    virtual void rightButtonActionWithSelf(RVIconTextCell& cell) { (void)cell; }
};

class RVIconTextCell : public ui::TableViewCell {
public:
    // A cell's subtitle: takes no touches, the system font of 14, no links, in `colour`.
    static std::shared_ptr<Glyphet> makeSubtitleLabel(const ui::Rect& frame, const ui::Color& colour);
    static std::shared_ptr<RVIconTextCell> initWithStyleReuseIdentifierCellHeight(ui::TableViewCellStyle style,
                                                                                 const std::string& reuseIdentifier,
                                                                                 ui::Float cellHeight) {
        return ui::make<RVIconTextCell>(style, reuseIdentifier, cellHeight, false);
    }
    static std::shared_ptr<RVIconTextCell> initWithStyleReuseIdentifierCellHeightHaveLine(
        ui::TableViewCellStyle style, const std::string& reuseIdentifier, ui::Float cellHeight, bool haveLine) {
        return ui::make<RVIconTextCell>(style, reuseIdentifier, cellHeight, haveLine);
    }

    // Anything but an icon-text model is ignored. Every model sets the badge, the title,
    // the subtitle, the time and the icon again, so a reused cell shows nothing of an
    // earlier row.
    virtual void setModel(const std::shared_ptr<RVIconTextCellModel>& model);
    const std::shared_ptr<RVIconTextCellModel>& model() const { return model_; }

    const std::shared_ptr<ui::Button>& rightButton();
    void setRightButton(std::shared_ptr<ui::Button> button) { rightButton_ = std::move(button); }

    void updateTimeLabelAfterTitlePosition();
    void updateLabelTitleWidthAfterTimeSet();

    std::shared_ptr<RVIconTextCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<RVIconTextCellDelegate>& delegate) { delegate_ = delegate; }

    ui::Float cellHeight() const { return cellHeight_; }
    bool haveLine() const { return haveLine_; }

    std::shared_ptr<ui::ImageView> iconImgView;
    // Set to none to show the unread count instead of the flag.
    std::shared_ptr<ui::ImageView> flagImgView;
    std::shared_ptr<NumberCircle> numberView;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> timeLabel;
    std::shared_ptr<Glyphet> subTitleLabel;
    std::shared_ptr<ui::View> lineView;
    std::shared_ptr<ui::ImageView> arrowImgView;
    std::any data;

protected:
    RVIconTextCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier, ui::Float cellHeight,
                   bool haveLine)
        : TableViewCell(style, reuseIdentifier), cellHeight_(cellHeight), haveLine_(haveLine) {}
    void init() override;

private:
    ui::Float cellHeight_;
    bool haveLine_;
    std::shared_ptr<RVIconTextCellModel> model_;
    std::shared_ptr<ui::Button> rightButton_;
    std::weak_ptr<RVIconTextCellDelegate> delegate_;
};

}  // namespace kvr
