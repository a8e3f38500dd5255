#pragma once
// One course package in the tablet replay lists. The rows of a list form one rounded
// white block: separators between rows, rounded top corners on the first row and rounded
// bottom corners on the last.

#include <memory>
#include <string>

#include "Platform/UI/TableViewCell.h"

namespace kvr {

class Glyphet;
class SketchTAVModel;

class AllCoursePlayBackTableViewCellPad : public ui::TableViewCell {
public:
    static std::shared_ptr<AllCoursePlayBackTableViewCellPad> initWithStyleReuseIdentifier(
        ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
        return ui::make<AllCoursePlayBackTableViewCellPad>(style, reuseIdentifier, true);
    }
    static std::shared_ptr<AllCoursePlayBackTableViewCellPad> create() {
        return ui::make<AllCoursePlayBackTableViewCellPad>(ui::TableViewCellStyle::Default, std::string(), false);
    }

    // The row shows the package; it does not keep it.
    void setModel(const std::shared_ptr<SketchTAVModel>& model);
    bool hasLine() const { return hasLine_; }
    void setHasLine(bool on);
    bool hasUpCornerRadius() const { return hasUpCornerRadius_; }
    // YES masks the row to its bounds with the top corners rounded; NO changes nothing.
    void setHasUpCornerRadius(bool on);
    bool hasDownCornerRadius() const { return hasDownCornerRadius_; }
    void setHasDownCornerRadius(bool on);
    ui::Float getTotalHeightWithModel(const std::shared_ptr<SketchTAVModel>& model) const;

    const std::shared_ptr<ui::View>& bgView() const { return bgView_; }
    const std::shared_ptr<Glyphet>& courseLb() const { return courseLb_; }
    const std::shared_ptr<Glyphet>& subTeaLb() const { return subTeaLb_; }
    const std::shared_ptr<Glyphet>& gradeLb() const { return gradeLb_; }
    const std::shared_ptr<Glyphet>& stuLb() const { return stuLb_; }
    const std::shared_ptr<ui::View>& lineView() const { return lineView_; }

    void layoutSubviews() override;
    // A reused row starts without the corners of its former place.
    void prepareForReuse() override;

protected:
    AllCoursePlayBackTableViewCellPad(ui::TableViewCellStyle style, const std::string& reuseIdentifier, bool clip)
        : ui::TableViewCell(style, reuseIdentifier), clip_(clip) {}
    void init() override;

private:
    void initUI();
    void maskCorners(unsigned corners);

    bool clip_;
    bool hasLine_ = false;
    bool hasUpCornerRadius_ = false;
    bool hasDownCornerRadius_ = false;
    std::shared_ptr<ui::View> bgView_;
    std::shared_ptr<Glyphet> courseLb_;
    std::shared_ptr<Glyphet> subTeaLb_;
    std::shared_ptr<Glyphet> gradeLb_;
    std::shared_ptr<Glyphet> stuLb_;
    std::shared_ptr<ui::View> lineView_;
};

}  // namespace kvr
