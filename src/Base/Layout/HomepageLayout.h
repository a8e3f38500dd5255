#pragma once
// Layout metrics of the home page's course cells; every metric starts at 0.

#include "Platform/UI/Geometry.h"

namespace kvr {

class HomepageLayout {
public:
    ui::Float previewCourseCell_spacing_avatarImageView_leftNright() const;
    void setPreviewCourseCell_spacing_avatarImageView_leftNright(ui::Float value);
    ui::Float previewCourseCell_spacing_avatarImageView_topNbottom() const;
    void setPreviewCourseCell_spacing_avatarImageView_topNbottom(ui::Float value);
    ui::Float previewCourseCell_spacing_avatarImageView_size_width() const;
    void setPreviewCourseCell_spacing_avatarImageView_size_width(ui::Float value);
    ui::Float previewCourseCell_spacing_courseTitleLbl_top() const;
    void setPreviewCourseCell_spacing_courseTitleLbl_top(ui::Float value);
    ui::Float previewCourseCell_fontSize_courseTitleLbl() const;
    void setPreviewCourseCell_fontSize_courseTitleLbl(ui::Float value);

private:
    ui::Float previewCourseCell_spacing_avatarImageView_leftNright_ = 0;
    ui::Float previewCourseCell_spacing_avatarImageView_topNbottom_ = 0;
    ui::Float previewCourseCell_spacing_avatarImageView_size_width_ = 0;
    ui::Float previewCourseCell_spacing_courseTitleLbl_top_ = 0;
    ui::Float previewCourseCell_fontSize_courseTitleLbl_ = 0;
};

}  // namespace kvr
