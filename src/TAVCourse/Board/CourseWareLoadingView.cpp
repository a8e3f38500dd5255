/*
 * Lays out a picture as high as the view with the loading text beside it. The text depends on the
 * playback flag and its font size on the bundle, while the picture is shown in either mode.
 */
#include "TAVCourse/Board/CourseWareLoadingView.h"

#include <algorithm>
#include <string>

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/Foundation/Device.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"

namespace kvr {

namespace {
const char* const kCourseWareLoadingText = "课件加载中...";
}  // namespace

// CourseWareLoadError asks this too, so the texts of both views grow together.
bool CourseWareLoadingView::isLargeBundle() { return pf::Device::bundleName() == "KVRHD"; }

void CourseWareLoadingView::init() {
    View::init();
    logoView_ = ui::ImageView::create();
    logoView_->setImage(BaseHelper::themeImageWithImageName("course_loading"));
    addSubview(logoView_);
    contentLabel_ = ui::Label::create();
    contentLabel_->setText(kCourseWareLoadingText);
    contentLabel_->setTextColor(ui::Color::rgb255(221, 221, 221));
    contentLabel_->setFont(ui::Font::systemFontOfSize(isLargeBundle() ? 20 : 14));
    addSubview(contentLabel_);
}

// Empties the label instead of hiding it; leaving playback puts the text back.
void CourseWareLoadingView::setIsPlayback(bool isPlayback) {
    isPlayback_ = isPlayback;
    contentLabel_->setText(isPlayback ? "" : kCourseWareLoadingText);
}

void CourseWareLoadingView::layoutSubviews() {
    View::layoutSubviews();
    const ui::Size size = bounds().size;
    // Square fallback for a missing picture or one of zero height, which could not be divided by.
    ui::Float logoWidth = size.height;
    if (auto image = logoView_->image(); image && image->size().height > 0) {
        logoWidth = size.height * image->size().width / image->size().height;
    }
    logoView_->setFrame({0, 0, logoWidth, size.height});
    // In a 200 x 40 view a square picture takes 40, so the label starts at 50 and is 150 wide. The
    // clamp keeps the width from going negative in a narrow view.
    contentLabel_->setFrame({logoWidth + 10, 0, std::max<ui::Float>(0, size.width - logoWidth - 10), size.height});
}

}  // namespace kvr
