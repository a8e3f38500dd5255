#pragma once
// The replay of one lesson, shown modally. What routing sets; the player comes later.

#include <memory>
#include <string>

#include "Base/BaseViewController/BaseViewController.h"

namespace kvr {

class CoursePlayerViewController : public BaseViewController {
public:
    // `isOfflinePlay`: play the downloaded files instead of the server's.
    static std::shared_ptr<CoursePlayerViewController> initWithCourseIsOfflinePlay(const std::string& courseId,
                                                                                  bool isOfflinePlay);

    KVR_CLASS_NAME(CoursePlayerViewController)

    const std::string& courseId() const { return courseId_; }
    bool isOfflinePlay() const { return isOfflinePlay_; }

protected:
    CoursePlayerViewController() = default;

private:
    std::string courseId_;
    bool isOfflinePlay_ = false;
};

}  // namespace kvr
