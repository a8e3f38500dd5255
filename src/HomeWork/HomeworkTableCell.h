#pragma once
// One row of the homework list: a card with the homework's title, its date and the other
// party's name, and its state in the signed-in user's words.

#include <memory>
#include <string>

#include "Platform/UI/Color.h"
#include "Platform/UI/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace kvr {

class HomeWorkModel;

class HomeworkTableCell : public ui::TableViewCell {
public:
    static std::shared_ptr<HomeworkTableCell> initWithStyleReuseIdentifier(ui::TableViewCellStyle style,
                                                                          const std::string& reuseIdentifier) {
        return ui::make<HomeworkTableCell>(style, reuseIdentifier);
    }

    const std::shared_ptr<HomeWorkModel>& homeWorkModel() const { return homeWorkModel_; }
    // None keeps the texts shown.
    void setHomeWorkModel(std::shared_ptr<HomeWorkModel> model);

    const std::shared_ptr<ui::View>& containView();
    const std::shared_ptr<ui::Label>& titleLabel();
    const std::shared_ptr<ui::Label>& dateLabel();
    const std::shared_ptr<ui::Label>& statusLabel();
    // Tablet only.
    const std::shared_ptr<ui::ImageView>& rarrowImageView();

    // The state text and its colour for a homework state, in a student's or another role's words.
    struct StateLook {
        std::string text;
        ui::Color colour;
    };
    static StateLook stateLook(std::int64_t homeworkType, bool student);

protected:
    HomeworkTableCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
        : ui::TableViewCell(style, reuseIdentifier) {}
    void init() override;

private:
    void initUI();

    std::shared_ptr<HomeWorkModel> homeWorkModel_;
    std::shared_ptr<ui::View> containView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> dateLabel_;
    std::shared_ptr<ui::Label> statusLabel_;
    std::shared_ptr<ui::ImageView> rarrowImageView_;
};

}  // namespace kvr
