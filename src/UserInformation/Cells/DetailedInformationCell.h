#pragma once
// A profile or settings row: title at the left, a value text or a round icon at the right,
// and on a tablet an arrow the cell draws itself.

#include <memory>
#include <string>

#include "Platform/UI/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace kvr {

class DetailedInformationCellModel;

class DetailedInformationCell : public ui::TableViewCell {
public:
    static std::shared_ptr<DetailedInformationCell> initWithStyleReuseIdentifier(ui::TableViewCellStyle style,
                                                                                 const std::string& reuseIdentifier) {
        return ui::make<DetailedInformationCell>(style, reuseIdentifier);
    }

    // The width the rows lay out in: the screen's, less the tablet's 430 beside the content.
    static ui::Float contentWidth();

    const std::shared_ptr<ui::Label>& titleLabel();
    const std::shared_ptr<ui::Label>& detailLabel();
    const std::shared_ptr<ui::ImageView>& iconImgView();
    const std::shared_ptr<ui::ImageView>& arrowImgView();

    // The profile screens' binding: texts, which side shows, the icon and the accessory.
    void bindModel(const DetailedInformationCellModel& model);

    void layoutSubviews() override;

protected:
    DetailedInformationCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
        : ui::TableViewCell(style, reuseIdentifier) {}
    void init() override;

private:
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> detailLabel_;
    std::shared_ptr<ui::ImageView> iconImgView_;
    std::shared_ptr<ui::ImageView> arrowImgView_;
};

}  // namespace kvr
