#include "Base/Layout/HomepageLayout.h"

namespace kvr {

ui::Float HomepageLayout::previewCourseCell_spacing_avatarImageView_leftNright() const {
    return previewCourseCell_spacing_avatarImageView_leftNright_;
}
void HomepageLayout::setPreviewCourseCell_spacing_avatarImageView_leftNright(ui::Float value) {
    previewCourseCell_spacing_avatarImageView_leftNright_ = value;
}
ui::Float HomepageLayout::previewCourseCell_spacing_avatarImageView_topNbottom() const {
    return previewCourseCell_spacing_avatarImageView_topNbottom_;
}
void HomepageLayout::setPreviewCourseCell_spacing_avatarImageView_topNbottom(ui::Float value) {
    previewCourseCell_spacing_avatarImageView_topNbottom_ = value;
}
ui::Float HomepageLayout::previewCourseCell_spacing_avatarImageView_size_width() const {
    return previewCourseCell_spacing_avatarImageView_size_width_;
}
void HomepageLayout::setPreviewCourseCell_spacing_avatarImageView_size_width(ui::Float value) {
    previewCourseCell_spacing_avatarImageView_size_width_ = value;
}
ui::Float HomepageLayout::previewCourseCell_spacing_courseTitleLbl_top() const {
    return previewCourseCell_spacing_courseTitleLbl_top_;
}
void HomepageLayout::setPreviewCourseCell_spacing_courseTitleLbl_top(ui::Float value) {
    previewCourseCell_spacing_courseTitleLbl_top_ = value;
}
ui::Float HomepageLayout::previewCourseCell_fontSize_courseTitleLbl() const {
    return previewCourseCell_fontSize_courseTitleLbl_;
}
void HomepageLayout::setPreviewCourseCell_fontSize_courseTitleLbl(ui::Float value) {
    previewCourseCell_fontSize_courseTitleLbl_ = value;
}

}  // namespace kvr
