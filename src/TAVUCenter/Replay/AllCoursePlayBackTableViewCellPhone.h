#pragma once
// One course package in the phone replay lists: a white rounded card with the title and
// "subject/teacher" on the first line, the grade and the student on the second.

#include <memory>
#include <string>

#include "Platform/UI/TableViewCell.h"

namespace kvr {

class Glyphet;
class SketchTAVModel;

class AllCoursePlayBackTableViewCellPhone : public ui::TableViewCell {
public:
    // The lists' rows: clear background and a corner radius of 10.
    static std::shared_ptr<AllCoursePlayBackTableViewCellPhone> initWithStyleReuseIdentifier(
        ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
        return ui::make<AllCoursePlayBackTableViewCellPhone>(style, reuseIdentifier, true);
    }
    static std::shared_ptr<AllCoursePlayBackTableViewCellPhone> create() {
        return ui::make<AllCoursePlayBackTableViewCellPhone>(ui::TableViewCellStyle::Default, std::string(), false);
    }

    // The row shows the package; it does not keep it.
    void setModel(const std::shared_ptr<SketchTAVModel>& model);
    static ui::Float getTotalHeightWithModel(const std::shared_ptr<SketchTAVModel>& model);

    const std::shared_ptr<ui::View>& bgView() const { return bgView_; }
    const std::shared_ptr<Glyphet>& courseLb() const { return courseLb_; }
    const std::shared_ptr<Glyphet>& subTeaLb() const { return subTeaLb_; }
    const std::shared_ptr<Glyphet>& gradeLb() const { return gradeLb_; }
    const std::shared_ptr<Glyphet>& stuLb() const { return stuLb_; }

    void layoutSubviews() override;

protected:
    AllCoursePlayBackTableViewCellPhone(ui::TableViewCellStyle style, const std::string& reuseIdentifier, bool card)
        : ui::TableViewCell(style, reuseIdentifier), card_(card) {}
    void init() override;

private:
    bool card_;
    std::shared_ptr<ui::View> bgView_;
    std::shared_ptr<Glyphet> courseLb_;
    std::shared_ptr<Glyphet> subTeaLb_;
    std::shared_ptr<Glyphet> gradeLb_;
    std::shared_ptr<Glyphet> stuLb_;
};

}  // namespace kvr
