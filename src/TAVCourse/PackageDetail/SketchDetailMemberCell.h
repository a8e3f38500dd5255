#pragma once
// The first row of the package detail: the package title and the two people that matter
// to the signed-in user, each a round avatar and a name; students and teachers also get
// "联系辅导员". A student sees the teacher and the counsellor, a teacher the student and
// the counsellor, everyone else the student and the teacher.

#include <memory>
#include <string>

#include "Platform/UI/TableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

namespace kvr {

class RealLineView;
class SketchTAVModel;

class SketchMemberCellDelegate {
public:
    virtual ~SketchMemberCellDelegate() = default;
    virtual void courseMemberCellBtnClicked(ui::Button& button) = 0;
};

class SketchDetailMemberCell : public ui::TableViewCell {
public:
    static std::shared_ptr<SketchDetailMemberCell> initWithStyleReuseIdentifier(ui::TableViewCellStyle style,
                                                                               const std::string& reuseIdentifier) {
        return ui::make<SketchDetailMemberCell>(style, reuseIdentifier);
    }

    static ui::Float getCellHeight();
    // Only http(s) addresses of the server are loaded; anything else shows the placeholder.
    static std::string webAvatarAddress(const std::optional<std::string>& address);

    // No package changes nothing.
    void setCellValue(const std::shared_ptr<SketchTAVModel>& model);
    void contactButtonClicked(ui::Button& button);

    std::shared_ptr<SketchMemberCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<SketchMemberCellDelegate> delegate) { delegate_ = std::move(delegate); }

    ui::Float paddingLeft() const { return paddingLeft_; }
    ui::Float paddingTop() const { return paddingTop_; }
    ui::Float imageWidth() const { return imageWidth_; }
    ui::Float imagePaddingTop() const { return imagePaddingTop_; }
    const std::shared_ptr<ui::Label>& titleLB() const { return titleLB_; }
    const std::shared_ptr<RealLineView>& lineView() const { return lineView_; }
    const std::shared_ptr<ui::ImageView>& teacherImageView() const { return teacherImageView_; }
    const std::shared_ptr<ui::Label>& teacherLB() const { return teacherLB_; }
    const std::shared_ptr<ui::ImageView>& assintImageView() const { return assintImageView_; }
    const std::shared_ptr<ui::Label>& assintLB() const { return assintLB_; }
    const std::shared_ptr<ui::Button>& contactBtn() const { return contactBtn_; }

    void layoutSubviews() override;

protected:
    SketchDetailMemberCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
        : TableViewCell(style, reuseIdentifier) {}
    void init() override;

private:
    void initUI();

    ui::Float paddingLeft_ = 10;
    ui::Float paddingTop_ = 10;
    ui::Float imageWidth_ = 40;
    ui::Float imagePaddingTop_ = 25;
    std::weak_ptr<SketchMemberCellDelegate> delegate_;
    std::shared_ptr<ui::Label> titleLB_;
    std::shared_ptr<RealLineView> lineView_;
    std::shared_ptr<ui::ImageView> teacherImageView_;
    std::shared_ptr<ui::Label> teacherLB_;
    std::shared_ptr<ui::ImageView> assintImageView_;
    std::shared_ptr<ui::Label> assintLB_;
    std::shared_ptr<ui::Button> contactBtn_;
};

}  // namespace kvr
