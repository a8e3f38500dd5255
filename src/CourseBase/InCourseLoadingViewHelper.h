#pragma once
// The process-wide holder of the entry overlay: the classroom and its lesson clock take the
// same overlay from it; the classroom drops it at teardown so the next lesson gets a new one.

#include <memory>
#include <mutex>

namespace kvr {

class InCourseLoadingView;

class InCourseLoadingViewHelper {
public:
    static std::shared_ptr<InCourseLoadingViewHelper> sharedInCourseLoadingViewHelper();

    // The held overlay; made and held first when none is.
    std::shared_ptr<InCourseLoadingView> createInCourseLoadingView();
    std::shared_ptr<InCourseLoadingView> loadingView() const;
    void setLoadingView(std::shared_ptr<InCourseLoadingView> view);

    InCourseLoadingViewHelper(const InCourseLoadingViewHelper&) = delete;
    InCourseLoadingViewHelper& operator=(const InCourseLoadingViewHelper&) = delete;

private:
    InCourseLoadingViewHelper() = default;
    mutable std::mutex mutex_;
    std::shared_ptr<InCourseLoadingView> loadingView_;
};

}  // namespace kvr
