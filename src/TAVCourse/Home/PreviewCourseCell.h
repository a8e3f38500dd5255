/*
 * Declares the row and the interface through which it reports booking taps. The cell shares
 * ownership of its model and views but holds the delegate weakly, so whoever sets the delegate
 * must keep it alive. The views exist only after init has run, and setModel needs them.
 */
#pragma once
// The course home's row of a course the student can still book: on a white card the
// teacher's round avatar, the title (two lines), a one-line description and "预约", which
// only reports to the delegate.

#include <memory>
#include <string>

#include "Platform/UI/TableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

namespace kvr {

// Declared ahead because the delegate's callback takes the cell by reference before the class is
// defined.
class PreviewCourseCell;
class SketchTAVModel;

class PreviewCourseCellDelegate {
public:
    virtual ~PreviewCourseCellDelegate() = default;
    // Asked before a tap is passed on; an override returning false mutes the callback, which must
    // still be implemented because it is pure virtual.
    virtual bool respondsToPreviewCourseCellReserveBtnClicked() const { return true; }
    virtual void previewCourseCellReserveBtnClicked(PreviewCourseCell& cell, ui::Button& button) = 0;
};

class PreviewCourseCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "PreviewCourseCell";

    static std::shared_ptr<PreviewCourseCell> initWithStyleReuseIdentifier(ui::TableViewCellStyle style,
                                                                          const std::string& reuseIdentifier) {
        return ui::make<PreviewCourseCell>(style, reuseIdentifier);
    }

    const std::shared_ptr<SketchTAVModel>& model() const { return model_; }
    void setModel(const std::shared_ptr<SketchTAVModel>& model);
    // Null when no delegate was set or the last one has been destroyed.
    std::shared_ptr<PreviewCourseCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<PreviewCourseCellDelegate>& delegate) { delegate_ = delegate; }

    void reserveBtnClicked(ui::Button& button);

    const std::shared_ptr<ui::View>& backgroundImageView() const { return backgroundImageView_; }
    const std::shared_ptr<ui::ImageView>& avatarImageView() const { return avatarImageView_; }
    const std::shared_ptr<ui::Label>& courseTitleLbl() const { return courseTitleLbl_; }
    const std::shared_ptr<ui::Label>& descLbl() const { return descLbl_; }
    const std::shared_ptr<ui::Button>& reserveBtn() const { return reserveBtn_; }

    // Leaves the view pointers null; init creates the views.
    PreviewCourseCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
        : TableViewCell(style, reuseIdentifier) {}

protected:
    void init() override;

private:
    void initViews();
    void addConstraints();

    std::shared_ptr<ui::View> backgroundImageView_;
    std::shared_ptr<ui::ImageView> avatarImageView_;
    std::shared_ptr<ui::Label> courseTitleLbl_;
    std::shared_ptr<ui::Label> descLbl_;
    std::shared_ptr<ui::Button> reserveBtn_;
    std::shared_ptr<SketchTAVModel> model_;
    // Weak, so that a delegate which itself holds the cell forms no ownership cycle.
    std::weak_ptr<PreviewCourseCellDelegate> delegate_;
};

}  // namespace kvr
