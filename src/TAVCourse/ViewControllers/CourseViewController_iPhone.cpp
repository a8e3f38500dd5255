/*
 * Builds the phone classroom on the same core as the tablet one, with its own margins, tips and
 * record fields. A factory stores the lesson before returning the screen, and initUI sets up the
 * shared views before the phone's own controls. The remaining overrides are hooks through which
 * the core gets phone behaviour.
 */
#include "TAVCourse/ViewControllers/CourseViewController_iPhone.h"

#include <nlohmann/json.hpp>

#include "Base/Helper/BaseHelper.h"
#include "BaseDatas/Model/MyCourseModel.h"
#include "Platform/UI/View.h"
#include "TAVCourse/Views/CoursePowerButton.h"

namespace kvr {

namespace {
// Width kept on the right for the side tools.
constexpr ui::Float kCourseViewControllerPhoneSideWidth = 60;
}  // namespace

std::shared_ptr<CourseViewController_iPhone> CourseViewController_iPhone::initWithCourseAndHasComment(
    std::shared_ptr<MyCourseModel> course, bool hasComment) {
    return initWithCourseAndHasCommentRoomId(std::move(course), hasComment, "");
}

std::shared_ptr<CourseViewController_iPhone> CourseViewController_iPhone::initWithCourseAndHasCommentRoomId(
    std::shared_ptr<MyCourseModel> course, bool hasComment, const std::string& roomId) {
    auto screen = ui::make<CourseViewController_iPhone>();
    screen->storeCourse(std::move(course), hasComment, roomId);
    return screen;
}

// Must run while this class's members and overrides are still alive, which they no longer are once
// the base destructor starts.
CourseViewController_iPhone::~CourseViewController_iPhone() { teardown(); }

void CourseViewController_iPhone::initUI() {
    view()->setBackgroundColor(ui::Color::whiteColor());
    buildSharedViews();
    initPowerButton();
    initCountDownView();
    initChatView();
    initInputToolView();
    initAnnounceBtn();
}

void CourseViewController_iPhone::setNeedRotateToVertical(bool on) { needRotateToVertical_ = on; }
void CourseViewController_iPhone::setToolView() {}
void CourseViewController_iPhone::resetToolView() {}
std::shared_ptr<SideToolViewController> CourseViewController_iPhone::sideToolViewController() {
    return sideToolViewController_;
}

void CourseViewController_iPhone::viewDidLayoutSubviews() {
    CourseViewControllerCore::viewDidLayoutSubviews();
    // Keeps 60 on the right for the side tools; the 0 means no strip is reserved at the top.
    layoutSharedViews(kCourseViewControllerPhoneSideWidth, 0);
}

void CourseViewController_iPhone::showTips(const std::string& text) {
    BaseHelper::showProgressHudInViewText(view(), text);
}

// The key is written even when no code was set, with an empty string as its value, and replaces an
// inviteCode already in the object.
void CourseViewController_iPhone::fillExtraFields(nlohmann::json& fields) const { fields["inviteCode"] = inviteCode_; }

void CourseViewController_iPhone::closeTwinSteps() {
    // The button may not exist yet when closing starts, hence the check.
    if (powerButton_) powerButton_->clear();
}

}  // namespace kvr
