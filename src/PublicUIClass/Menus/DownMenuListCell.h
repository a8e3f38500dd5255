#pragma once
// One row of the pull-down option list: the option's name coloured by whether it is the
// current choice of its header, with an orange tick on phones.

#include <memory>
#include <string>

#include "Platform/UI/TableViewCell.h"

namespace ui {
class ImageView;
}

namespace kvr {

class DownMenuListCell : public ui::TableViewCell {
public:
    static std::shared_ptr<DownMenuListCell> initWithStyleReuseIdentifier(ui::TableViewCellStyle style,
                                                                          const std::string& reuseIdentifier);

    // The current choice of its header (answers in place of the row's selected state).
    bool isSelected() const { return isSelected_; }
    void setIsSelected(bool selected);

    const std::shared_ptr<ui::ImageView>& selectImageView() const { return selectImageView_; }

protected:
    DownMenuListCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
        : ui::TableViewCell(style, reuseIdentifier) {}
    void init() override;

private:
    void configCellView();

    bool isSelected_ = false;
    std::shared_ptr<ui::ImageView> selectImageView_;
};

}  // namespace kvr
