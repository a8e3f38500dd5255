/*
 * Hands out one holder, built on first use, whose mutex guards the overlay pointer against use
 * from several threads. Setting null empties it, and the next create call makes a new overlay.
 */
#include "CourseBase/InCourseLoadingViewHelper.h"

#include "CourseBase/InCourseLoadingView.h"

namespace kvr {

std::shared_ptr<InCourseLoadingViewHelper> InCourseLoadingViewHelper::sharedInCourseLoadingViewHelper() {
    static std::once_flag once;
    static std::shared_ptr<InCourseLoadingViewHelper> shared;
    std::call_once(once, [] { shared.reset(new InCourseLoadingViewHelper()); });
    return shared;
}

std::shared_ptr<InCourseLoadingView> InCourseLoadingViewHelper::createInCourseLoadingView() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Test and creation share one lock, so two callers cannot each make an overlay.
    if (!loadingView_) loadingView_ = InCourseLoadingView::create();
    return loadingView_;
}

std::shared_ptr<InCourseLoadingView> InCourseLoadingViewHelper::loadingView() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return loadingView_;
}

void InCourseLoadingViewHelper::setLoadingView(std::shared_ptr<InCourseLoadingView> view) {
    std::lock_guard<std::mutex> lock(mutex_);
    loadingView_ = std::move(view);
}

}  // namespace kvr
