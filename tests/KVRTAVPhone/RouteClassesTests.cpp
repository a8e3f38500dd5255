// The application's route classes: the keys each reads into its screen and how it shows it.

#include <gtest/gtest.h>

#include "Base/BaseScreenTestSupport.h"
#include "Base/Screens/BaseNavigationController.h"
#include "Base/Screens/BaseViewController.h"
#include "Base/Routing/RouteHelper.h"
#include "BaseDatas/Model/CityModel.h"
#include "BaseDatas/Model/MyCourseModel.h"
#include "BaseDatas/Model/SchoolModel.h"
#include "KVRTAVPhone/Router/KVRRoutes.h"
#include "TAVCourse/Appraisal/AppraiseStudentViewControllerForPad.h"
#include "TAVCourse/Appraisal/AppraiseTeacherViewControllerForPad.h"
#include "TAVCourse/Appraisal/AppraiseTeacherViewControllerForPhone.h"
#include "TAVCourse/Appraisal/CommentFromTeacherViewControllerForPad.h"
#include "TAVCourse/Replay/CoursePlayerViewController.h"
#include "TAVCourse/Classroom/CourseViewController.h"
#include "TAVCourse/Classroom/CourseViewController_iPhone.h"
#include "TAVCourse/PackageDetail/SketchDetailViewController.h"
#include "TAVDatas/Model/CourseTAVModel.h"
#include "TAVLoginPhone/ChooseSchoolViewControllerFor_iPhone.h"
#include "TAVLoginPhone/SearchSchoolViewControllerFor_iPhone.h"
#include "TAVLoginPhone/SelectedGradeOrAreaViewControllerFor_iPhone.h"
#include "TAVUCenter/UploadManager/UploadVideoManagerViewController.h"
#include "UserInformation/MyDetailedInformationViewController.h"

namespace {

using kvr::RouteHelper;
using kvr::RouteParameters;
using kvr::ScreenClassRegistry;

// A caller that listens for the grade or area choice.
class ListeningScreen : public kvr::BaseViewController, public kvr::SelectedGradeOrAreaViewControllerDelegate {
public:
    static std::shared_ptr<ListeningScreen> create() { return ui::make<ListeningScreen>(); }
    KVR_CLASS_NAME(ListeningScreen)
};

// A profile screen of a subclass; notes which school it had when it came back on top.
class ProfileSubclass : public kvr::MyDetailedInformationViewController {
public:
    static std::shared_ptr<ProfileSubclass> create() { return ui::make<ProfileSubclass>(); }
    KVR_CLASS_NAME(ProfileSubclass)
    void viewWillAppear(bool animated) override {
        // The base class runs first, then the school is noted, so the field holds what the screen
        // had at the moment it appeared and not what it was given later.
        MyDetailedInformationViewController::viewWillAppear(animated);
        schoolOnAppearing = schoolModel();
    }
    // Null until the screen first appears with a school. Each appearance overwrites it, so after a
    // return to this screen it tells about the return, not about the first push.
    std::shared_ptr<kvr::SchoolModel> schoolOnAppearing;
};

// Carries the class name CourseView, which differs from its C++ name. The exact-name test
// registers it under that name, a prefix of both classroom route names.
class PlainCourseScreen : public kvr::BaseViewController {
public:
    static std::shared_ptr<PlainCourseScreen> create() { return ui::make<PlainCourseScreen>(); }
    KVR_CLASS_NAME(CourseView)
};

// Gives each test a shown navigation stack with one plain screen, the caller, at its root. Tests
// route from the caller or from a screen pushed above it, then read the result from the stack or
// from the presented screen. A stack size of 1 therefore means that nothing was pushed.
class RouteClasses : public basetest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        kvr::KVRRoutes::registerAll();
        // The second name is the parent class. The entry lets a lookup by the parent's name
        // recognise the subclass, which the chosen-school test depends on.
        ScreenClassRegistry::registerClass("ProfileSubclass", "MyDetailedInformationViewController");
        caller = kvr::BaseViewController::create();
        nav = kvr::BaseNavigationController::initWithRootViewController(caller);
        show(nav);
    }
    void TearDown() override {
        // The registry is reached through static calls and isn't owned by the fixture, so the
        // entry made in SetUp is taken out again here before the base class tears down.
        ScreenClassRegistry::unregisterClass("ProfileSubclass");
        ScreenTest::TearDown();
    }

    // Routes by screen name and then runs the loop for a second, so that the screen change has
    // settled before a test looks at the stack. Without a key block the route gets an empty
    // function. Tests that must look at the screen before the loop runs call RouteHelper directly.
    void route(const std::shared_ptr<ui::ViewController>& from, const std::string& target,
               std::function<void(RouteParameters&)> keys = {}) {
        RouteHelper::navigationToVCWithSelfTargetNameHandlerParameterBlock(from, target, std::move(keys));
        pf::testing::runFor(1);
    }
    // Gives null when the top screen is of another type, so asserting the result checks both that
    // the route changed the stack and that it chose the right class.
    template <class T>
    std::shared_ptr<T> top() const {
        return std::dynamic_pointer_cast<T>(nav->topViewController());
    }
    // Builds a stack without going through the routes. The first screen in the list ends up lowest
    // and the last one on top, and the loop runs once after all of them.
    void pushed(const std::vector<std::shared_ptr<ui::ViewController>>& screens) {
        for (const auto& s : screens) nav->pushViewControllerAnimated(s, false);
        pf::testing::runFor(1);
    }

    std::shared_ptr<kvr::BaseViewController> caller;
    std::shared_ptr<kvr::BaseNavigationController> nav;
};

// Each route starts from the screen the previous one pushed, so the test also shows that a routed
// screen can be the caller of the next route.
TEST_F(RouteClasses, SchoolAndPackageRoutesPushTheirScreenWithTheKeys) {
    auto city = kvr::CityModel::create();
    route(caller, "ChooseSchoolViewControllerFor_iPhone", [&](RouteParameters& p) {
        // The values are stored with their exact type, so the text is wrapped in std::string. A
        // bare literal would be kept as a character pointer and would not be read back as a
        // string.
        p["provinceCode"] = std::string("110000");
        p["cityModel"] = city;
        p["gradeId"] = std::string("g7");
        p["isPerfect"] = true;
    });
    auto choose = top<kvr::ChooseSchoolViewControllerFor_iPhone>();
    ASSERT_TRUE(choose);
    EXPECT_EQ(choose->provinceCode(), "110000");
    // Compares pointers: the screen must hold the very city object that was passed, not an equal
    // one.
    EXPECT_EQ(choose->cityModel(), city);
    EXPECT_EQ(choose->currentGradeId(), "g7");
    EXPECT_TRUE(choose->isPerfectStudentInformationViewControllerFor_iPhone());

    route(choose, "SearchSchoolViewControllerFor_iPhone", [](RouteParameters& p) {
        p["gradeId"] = std::string("g8");
        p["isPerfect"] = true;
    });
    auto search = top<kvr::SearchSchoolViewControllerFor_iPhone>();
    ASSERT_TRUE(search);
    EXPECT_EQ(search->currentGradeId(), "g8");
    EXPECT_TRUE(search->isPerfectStudentInformationViewControllerFor_iPhone());

    route(search, "SketchDetailViewController",
          [](RouteParameters& p) { p["sketchId"] = std::string("sk-1"); });
    auto sketch = top<kvr::SketchDetailViewController>();
    ASSERT_TRUE(sketch);
    EXPECT_EQ(sketch->sketchId(), "sk-1");
    EXPECT_TRUE(ScreenClassRegistry::isKindOfClass(*sketch, "BaseSketchDetailViewController"));
    // The caller, the school chooser, the school search and the package detail make 4; no route
    // replaced the screen it came from.
    EXPECT_EQ(nav->viewControllers().size(), 4u);
}

TEST_F(RouteClasses, TheUploadManagerIsPushed) {
    route(caller, "UploadVideoManagerViewController");
    auto manager = top<kvr::UploadVideoManagerViewController>();
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->title(), "上传管理");
}

TEST_F(RouteClasses, MissingKeysReadAsEmptyFalseAndZero) {
    // A wrong type reads like a missing key.
    route(caller, "ChooseSchoolViewControllerFor_iPhone",
          [](RouteParameters& p) { p["cityModel"] = std::string("not a city"); });
    auto choose = top<kvr::ChooseSchoolViewControllerFor_iPhone>();
    ASSERT_TRUE(choose);
    EXPECT_EQ(choose->provinceCode(), "");
    EXPECT_EQ(choose->cityModel(), nullptr);
    EXPECT_EQ(choose->currentGradeId(), "");
    EXPECT_FALSE(choose->isPerfectStudentInformationViewControllerFor_iPhone());

    route(choose, "SelectedGradeOrAreaViewControllerFor_iPhone");
    auto list = top<kvr::SelectedGradeOrAreaViewControllerFor_iPhone>();
    ASSERT_TRUE(list);
    // No key was passed, so the number falls back to 0. The test below passes 2 and reads 2 back,
    // which shows that this 0 is not a fixed value.
    EXPECT_EQ(list->selectedInfoType(), 0);
    // The caller does not listen for the choice.
    EXPECT_EQ(list->delegate(), nullptr);
}

TEST_F(RouteClasses, GradeOrAreaListTellsTheCallerAndHoldsItWeakly) {
    auto listener = ListeningScreen::create();
    pushed({listener});
    route(listener, "SelectedGradeOrAreaViewControllerFor_iPhone",
          [](RouteParameters& p) { p["selectedInfoType"] = std::int64_t{2}; });
    auto list = top<kvr::SelectedGradeOrAreaViewControllerFor_iPhone>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->selectedInfoType(), 2);
    // The list holds the listener through the delegate interface, so the listener is cast to that
    // interface before the two pointers are compared.
    EXPECT_EQ(list->delegate(), std::static_pointer_cast<kvr::SelectedGradeOrAreaViewControllerDelegate>(listener));

    // Takes the listener out of the stack but keeps the list in it. The local pointer is then the
    // listener's remaining owner, so the reset below destroys it. Had the list kept a strong
    // reference, its delegate would still be set.
    nav->setViewControllersAnimated({caller, list}, false);
    pf::testing::runFor(1);
    listener.reset();
    EXPECT_EQ(list->delegate(), nullptr);
}

// Runs one classroom route for each status. Only 0 gives no comment: 1, 2 and also -1 count as
// appraised, so the rule is "not zero", not "greater than zero".
TEST_F(RouteClasses, ClassroomIsAppraisedUnlessEvaluateStatusIsZero) {
    struct Case {
        std::int64_t evaluateStatus;
        bool hasComment;
    };
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, true}, Case{-1, true}}) {
        // Removes the classroom left by the previous case, so that the top screen read below comes
        // from this case's route.
        nav->popToRootViewControllerAnimated(false);
        pf::testing::runFor(1);
        auto listed = kvr::CourseTAVModel::create();
        listed->setCourseId(std::string("c-42"));
        listed->setEvaluateStatus(c.evaluateStatus);
        // Read at once: without a signed-in user the classroom's entry fails and it closes
        // as soon as the main queue runs.
        RouteHelper::navigationToVCWithSelfTargetNameHandlerParameterBlock(
            caller, "CourseViewController_iPhone", [&](RouteParameters& p) {
                p["model"] = listed;
                p["inviteCode"] = std::string("ABC123");
            });
        auto room = top<kvr::CourseViewController_iPhone>();
        ASSERT_TRUE(room) << c.evaluateStatus;
        EXPECT_EQ(room->hasComment(), c.hasComment) << c.evaluateStatus;
        ASSERT_TRUE(room->course());
        EXPECT_EQ(room->course()->courseId(), std::optional<std::string>("c-42"));
        EXPECT_EQ(room->inviteCode(), "ABC123");
    }
}

TEST_F(RouteClasses, RouteClassLookupIsByExactName) {
    // A name that only begins like the classroom routes gets the generic route, and the
    // screen registered under that very name.
    ScreenClassRegistry::registerClass("CourseView", "BaseViewController", [] { return PlainCourseScreen::create(); });
    // Passes a lesson just as a classroom route would get one. The screen must still be pushed,
    // and nothing presented, because the name doesn't match a classroom route exactly.
    route(caller, "CourseView", [](RouteParameters& p) { p["model"] = kvr::CourseTAVModel::create(); });
    EXPECT_TRUE(top<PlainCourseScreen>());
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    // The checks above are EXPECTs, which don't leave the test when they fail, so this line is
    // still reached and the name does not stay registered for later tests.
    ScreenClassRegistry::unregisterClass("CourseView");
}

TEST_F(RouteClasses, TabletClassroomIsPresentedWithTheLessonAndTheAssistantsChoice) {
    // The course home passes a flag, the calendar a number.
    struct Case {
        // Held as std::any so that one table can carry both a bool and a 64-bit integer, each
        // reaching the route with its own type.
        std::any assistantOnline;
        std::int64_t evaluateStatus;
        bool online;
    };
    // In each row the online flag is the opposite of whether the status is non-zero. For example,
    // {false, 2, false} expects a comment but no assistant, so a screen that mixed up the two
    // values would fail.
    const Case cases[] = {{true, 0, true}, {false, 2, false}, {std::int64_t{1}, 0, true}, {std::int64_t{0}, 1, false}};
    for (const auto& c : cases) {
        auto listed = kvr::CourseTAVModel::create();
        listed->setCourseId(std::string("c-43"));
        listed->setEvaluateStatus(c.evaluateStatus);
        // Read at once: without a signed-in user the entry fails and the screen goes.
        RouteHelper::navigationToVCWithSelfTargetNameHandlerParameterBlock(
            caller, "CourseViewController", [&](RouteParameters& p) {
                p["model"] = listed;
                p["assistantOnline"] = c.assistantOnline;
                // Converted to an unsigned 64-bit value before it is stored, since the parameter
                // keeps the type it is given and not just the number.
                p["navigationType"] = std::uint64_t{kvr::RouteNavigationPresent};
            });
        auto room = std::dynamic_pointer_cast<kvr::CourseViewController>(caller->presentedViewController());
        ASSERT_TRUE(room);
        EXPECT_TRUE(ScreenClassRegistry::isKindOfClass(*room, "BaseViewController"));
        ASSERT_TRUE(room->courseModel());
        EXPECT_EQ(room->courseModel()->courseId(), std::optional<std::string>("c-43"));
        EXPECT_EQ(room->hasComment(), c.evaluateStatus != 0);
        EXPECT_EQ(room->assistantOnline(), c.online);
        EXPECT_EQ(nav->viewControllers().size(), 1u);
        // Closes the classroom and lets the dismissal finish, so the caller has nothing presented
        // when the next case, or the route without a lesson, begins.
        room->close();
        pf::testing::runFor(1);
        EXPECT_EQ(caller->presentedViewController(), nullptr);
    }
    // No lesson: nothing is shown.
    route(caller, "CourseViewController");
    EXPECT_EQ(caller->presentedViewController(), nullptr);
}

TEST_F(RouteClasses, AppraisalsArePushedOnAPhoneAndFormSheetsOnATablet) {
    auto lesson = kvr::MyCourseModel::create();
    lesson->setCourseId(std::string("c-19"));
    route(caller, "AppraiseTeacherViewControllerForPhone", [&](RouteParameters& p) {
        p["model"] = lesson;
        p["hasComment"] = true;
    });
    auto phone = top<kvr::AppraiseTeacherViewControllerForPhone>();
    ASSERT_TRUE(phone);
    EXPECT_EQ(phone->model(), lesson);
    EXPECT_TRUE(phone->hasComment());
    nav->popToRootViewControllerAnimated(false);
    pf::testing::runFor(1);

    // Returns the screen inside a presented form sheet. It gives null when nothing is presented,
    // when the presented screen is not a navigation controller, or when the style differs, so the
    // assertion after each cast covers all of these.
    const auto sheet = [&]() -> std::shared_ptr<ui::ViewController> {
        auto presented = std::dynamic_pointer_cast<kvr::BaseNavigationController>(caller->presentedViewController());
        if (!presented || presented->modalPresentationStyle() != ui::ModalPresentationStyle::FormSheet) return nullptr;
        return presented->topViewController();
    };
    // Dismisses the sheet and waits, so that the next route finds the caller free and its result
    // can't be confused with the previous sheet.
    const auto close = [&] {
        caller->dismissViewControllerAnimatedCompletion(false);
        pf::testing::runFor(1);
    };
    // The tablet screen reads the lesson from "courseModel", while the phone screen above reads it
    // from "model". The two keys are not interchangeable in these calls.
    route(caller, "AppraiseTeacherViewControllerForPad", [&](RouteParameters& p) {
        p["courseModel"] = lesson;
        p["hasComment"] = false;
    });
    auto pad = std::dynamic_pointer_cast<kvr::AppraiseTeacherViewControllerForPad>(sheet());
    ASSERT_TRUE(pad);
    EXPECT_EQ(pad->courseModel(), lesson);
    EXPECT_FALSE(pad->hasComment());
    close();
    // This form is opened with a lesson id and a user id in place of a lesson object.
    route(caller, "AppraiseStudentViewControllerForPad", [](RouteParameters& p) {
        p["courseId"] = std::string("c-19");
        p["targetUid"] = std::string("40001");
    });
    auto student = std::dynamic_pointer_cast<kvr::AppraiseStudentViewControllerForPad>(sheet());
    ASSERT_TRUE(student);
    EXPECT_EQ(student->courseId(), "c-19");
    EXPECT_EQ(student->targetUid(), "40001");
    close();
    route(caller, "CommentFromTeacherViewControllerForPad",
          [](RouteParameters& p) { p["courseId"] = std::string("c-19"); });
    auto both = std::dynamic_pointer_cast<kvr::CommentFromTeacherViewControllerForPad>(sheet());
    ASSERT_TRUE(both);
    EXPECT_EQ(both->courseId(), "c-19");
    close();
    // Without the lesson nothing opens.
    route(caller, "AppraiseTeacherViewControllerForPad");
    route(caller, "CommentFromTeacherViewControllerForPad");
    EXPECT_EQ(caller->presentedViewController(), nullptr);
    pf::testing::runFor(3);
}

TEST_F(RouteClasses, PlayerIsPresentedModally) {
    route(caller, "CoursePlayerViewController", [](RouteParameters& p) {
        p["courseId"] = std::string("c-7");
        p["isOfflinePlay"] = true;
    });
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    // The player is looked up on the navigation controller, whereas the tablet classroom and the
    // form sheets are looked up on the caller. The stack size of 1 shows that it was not pushed as
    // well.
    auto player = std::dynamic_pointer_cast<kvr::CoursePlayerViewController>(nav->presentedViewController());
    ASSERT_TRUE(player);
    EXPECT_EQ(player->courseId(), "c-7");
    EXPECT_TRUE(player->isOfflinePlay());
    nav->dismissViewControllerAnimatedCompletion(false);
    pf::testing::runFor(1);

    // Even a push type from the caller does not change how the player is shown.
    route(caller, "CoursePlayerViewController",
          [](RouteParameters& p) { p["navigationType"] = std::uint64_t{kvr::RouteNavigationPush}; });
    player = std::dynamic_pointer_cast<kvr::CoursePlayerViewController>(nav->presentedViewController());
    ASSERT_TRUE(player);
    // This call passed only the navigation type, so the course id reads as empty and offline play
    // as false. Nothing is carried over from the first player.
    EXPECT_EQ(player->courseId(), "");
    EXPECT_FALSE(player->isOfflinePlay());
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    nav->dismissViewControllerAnimatedCompletion(false);
    pf::testing::runFor(1);
}

TEST_F(RouteClasses, ChosenSchoolGoesBackToTheFirstProfileScreen) {
    auto profile = ProfileSubclass::create();
    auto later = kvr::MyDetailedInformationViewController::create();
    auto picker = kvr::BaseViewController::create();
    // Makes a stack of five: the caller, the profile subclass, a plain screen, a second profile
    // screen and the picker. Two screens match the target, so the test can tell which one is
    // chosen.
    pushed({profile, kvr::BaseViewController::create(), later, picker});
    auto school = kvr::SchoolModel::create();
    school->setSchoolName("一中");

    // The call that takes a function name returns to a screen already on the stack. The lowest
    // match wins, even though it is a subclass of the named target and the other profile is nearer
    // to the picker.
    RouteHelper::navigationToVCWithSelfTargetNameFunctionNameHandlerParameterBlock(
        picker, "MyDetailedInformationViewController", "anyName", [&](RouteParameters& p) { p["schoolModel"] = school; });
    pf::testing::runFor(1);

    // Three screens are popped, from five down to the caller and the profile. The local pointer
    // keeps the second profile alive, so it can still be checked below for having received no
    // school.
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(nav->topViewController(), profile);
    EXPECT_EQ(profile->schoolModel(), school);
    // Filled before it was shown again.
    EXPECT_EQ(profile->schoolOnAppearing, school);
    EXPECT_EQ(later->schoolModel(), nullptr);
}

TEST_F(RouteClasses, ProfileRouteWithoutAProfileOnTheStackOrWithAnotherType) {
    auto picker = kvr::BaseViewController::create();
    pushed({picker});
    auto school = kvr::SchoolModel::create();
    RouteHelper::navigationToVCWithSelfTargetNameFunctionNameHandlerParameterBlock(
        picker, "MyDetailedInformationViewController", "fill", [&](RouteParameters& p) { p["schoolModel"] = school; });
    pf::testing::runFor(1);
    // With no profile to return to, the stack keeps its two screens, the caller and the picker.
    // This call does not fall back to pushing a new profile.
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(nav->topViewController(), picker);

    // Any other type pushes a new profile screen, which is not given the school.
    route(picker, "MyDetailedInformationViewController", [&](RouteParameters& p) { p["schoolModel"] = school; });
    auto pushedProfile = top<kvr::MyDetailedInformationViewController>();
    ASSERT_TRUE(pushedProfile);
    EXPECT_EQ(pushedProfile->schoolModel(), nullptr);
    // The caller, the picker and the new profile make 3. The push succeeds even though the school
    // passed along is not taken over.
    EXPECT_EQ(nav->viewControllers().size(), 3u);
}

// Uses a screen that was put on no stack and tries each target in both call forms. The fixture's
// own stack must stay at 1, which shows that a route doesn't borrow a navigation controller its
// caller isn't in.
TEST_F(RouteClasses, CallerWithoutNavigationControllerGetsNothing) {
    auto alone = kvr::BaseViewController::create();
    for (std::string target : {"ChooseSchoolViewControllerFor_iPhone", "SketchDetailViewController",
                               "CourseViewController_iPhone", "MyDetailedInformationViewController"}) {
        route(alone, target);
        RouteHelper::navigationToVCWithSelfTargetNameFunctionName(alone, target, "fill");
        pf::testing::runFor(1);
        EXPECT_EQ(nav->viewControllers().size(), 1u) << target;
        EXPECT_EQ(alone->presentedViewController(), nullptr) << target;
    }
}

}  // namespace
