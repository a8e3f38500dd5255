/*
 * Stacks transparent layers over a page picture that the view itself holds as its image. init
 * builds the layers once, and layoutSubviews stretches them to the view's bounds, so drawings and
 * picture cover the same area.
 */
#include "TAVCourse/Board/CourseWareImageView.h"

#include "Platform/UI/Color.h"

namespace kvr {

void CourseWareImageView::init() {
    ImageView::init();
    setBackgroundColor(ui::Color::clear());
    mainImage_ = ui::ImageView::create();
    doodleContainer_ = ui::View::create();
    doodleStudert_ = ui::ImageView::create();
    doodleTeacher_ = ui::ImageView::create();
    for (auto& layer : {mainImage_, doodleStudert_, doodleTeacher_}) layer->setBackgroundColor(ui::Color::clear());
    doodleContainer_->setBackgroundColor(ui::Color::clear());
    // Order of adding is order of stacking: the container has to follow mainImage_ to lie above
    // it.
    addSubview(mainImage_);
    addSubview(doodleContainer_);
    doodleContainer_->addSubview(doodleStudert_);
    doodleContainer_->addSubview(doodleTeacher_);
}

void CourseWareImageView::layoutSubviews() {
    ImageView::layoutSubviews();
    const ui::Rect all = bounds();
    mainImage_->setFrame(all);
    doodleContainer_->setFrame(all);
    doodleStudert_->setFrame({0, 0, all.size.width, all.size.height});
    doodleTeacher_->setFrame({0, 0, all.size.width, all.size.height});
}

// Hides the two drawing layers alone; the page picture stays visible.
void CourseWareImageView::setDoodleImageHidden(bool hidden) {
    doodleStudert_->setHidden(hidden);
    doodleTeacher_->setHidden(hidden);
}

}  // namespace kvr
