#pragma once
// A row with a round avatar, a name, a coloured role badge, a second line and a check
// mark: the user centre's header and the account manager's role rows.

#include <memory>
#include <string>

#include "Platform/UI/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace kvr {

class ChangeAccountCell : public ui::TableViewCell {
public:
    static std::shared_ptr<ChangeAccountCell> initWithStyleReuseIdentifier(ui::TableViewCellStyle style,
                                                                           const std::string& reuseIdentifier) {
        return ui::make<ChangeAccountCell>(style, reuseIdentifier);
    }

    bool isComplete() const { return isComplete_; }
    void setIsComplete(bool on) { isComplete_ = on; }
    bool isSelected() const { return isSelected_; }
    void setIsSelected(bool on) {
        isSelected_ = on;
        setNeedsLayout();
    }

    const std::shared_ptr<ui::ImageView>& headImageView();
    const std::shared_ptr<ui::Label>& nameLabel();
    const std::shared_ptr<ui::Label>& roleLabel();
    const std::shared_ptr<ui::Label>& schoolLabel();
    const std::shared_ptr<ui::ImageView>& selecedImageView();
    const std::shared_ptr<ui::Label>& completeInfoLabel();

    void layoutSubviews() override;

protected:
    ChangeAccountCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
        : ui::TableViewCell(style, reuseIdentifier) {}
    void init() override;

private:
    bool isComplete_ = false;
    bool isSelected_ = false;
    std::shared_ptr<ui::ImageView> headImageView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> roleLabel_;
    std::shared_ptr<ui::Label> schoolLabel_;
    std::shared_ptr<ui::ImageView> selecedImageView_;
    std::shared_ptr<ui::Label> completeInfoLabel_;
};

}  // namespace kvr
