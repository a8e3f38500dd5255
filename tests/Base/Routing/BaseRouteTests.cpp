/*
 * Checks how a screen name and a set of parameters turn into a push, a present, a pop or a named
 * operation. The fixture registers a screen factory and a route class, then shows a navigation
 * controller whose root is the calling screen. Tests send names through RouteHelper and read the
 * outcome from the navigation stack, from the count of screens made and from a static call log.
 * Registrations and the log outlive a single test, so the fixture clears the log before each test
 * and removes its registrations after it.
 */
#include <gtest/gtest.h>

#include "Base/Routing/BaseRoute.h"
#include "Base/Screens/BaseNavigationController.h"
#include "Base/Screens/BaseViewController.h"
#include "Base/Routing/RouteHelper.h"
#include "Base/BaseScreenTestSupport.h"

namespace {

using kvr::BaseRoute;
using kvr::RouteHelper;
using kvr::RouteParameters;
using kvr::ScreenClassRegistry;

// A screen with nothing of its own; its distinct type lets a test tell by a cast that the routed
// screen is on top.
class TargetScreen : public kvr::BaseViewController {
public:
    static std::shared_ptr<TargetScreen> create() { return ui::make<TargetScreen>(); }
    KVR_CLASS_NAME(TargetScreen)
};

// A route class with one named operation and a key of its own.
class RouterForSpecialScreen : public BaseRoute {
public:
    explicit RouterForSpecialScreen(const RouteParameters& p) : BaseRoute(p) {
        // The parameters are read when the operation runs, not when it is registered, so the log
        // entry shows that the caller's value reached the route object.
        registerCustomFunction("refreshCaller", [this] { calls.push_back("refreshCaller:" + stringValue(parameters(), "schoolName")); });
    }
    void navigationToViewControllerAction() override {
        // Only the function type reaches the registered operations. Every other type is logged as
        // the class's own navigation, which shows the tests which way a call went.
        if (navigationType() == kvr::RouteNavigationFunction) {
            invokeCustomFunctionWithName(functionName());
        } else {
            calls.push_back("own navigation");
        }
    }
    // Static because the registered factory creates the route object and the tests never hold it.
    static inline std::vector<std::string> calls;
};

class RouteTest : public basetest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        made = 0;
        // The factory captures the fixture, so it must be unregistered before the fixture goes
        // away. It counts each creation, which reveals screens that are made but never shown.
        ScreenClassRegistry::registerClass("TargetScreen", "BaseViewController", [this] {
            ++made;
            return TargetScreen::create();
        });
        BaseRoute::registerRouteClass("SpecialScreen", [](const RouteParameters& p) {
            return std::make_unique<RouterForSpecialScreen>(p);
        });
        RouterForSpecialScreen::calls.clear();
        caller = kvr::BaseViewController::create();
        // With the caller as root, a stack of 1 means nothing was pushed and 2 means one push.
        nav = kvr::BaseNavigationController::initWithRootViewController(caller);
        show(nav);
    }
    void TearDown() override {
        ScreenClassRegistry::unregisterClass("TargetScreen");
        BaseRoute::unregisterRouteClass("SpecialScreen");
        ScreenTest::TearDown();
    }
    int made = 0;
    std::shared_ptr<kvr::BaseViewController> caller;
    std::shared_ptr<kvr::BaseNavigationController> nav;
};

// One table covers the default, both explicit forms and an unknown number. An unknown type neither
// pushes nor presents.
TEST_F(RouteTest, NavigationTypeDecidesPushPresentOrPop) {
    struct Case {
        std::string name;
        // nullopt leaves the key out of the parameters, which is a different case from an explicit
        // 0.
        std::optional<std::uint64_t> type;  // set by the caller's callback
        size_t stack;
        bool presented;
    };
    const std::vector<Case> cases = {
        {"default", std::nullopt, 2, false},
        {"zero becomes push", 0, 2, false},
        {"present", 2, 1, true},
        {"unknown type", 3, 1, false},
    };
    for (const auto& c : cases) {
        // Takes off the screen pushed by the case before, so that each case starts with a stack of
        // 1.
        nav->popToRootViewControllerAnimated(false);
        pf::testing::runFor(1);
        RouteHelper::navigationToVCWithSelfTargetNameHandlerParameterBlock(caller, "TargetScreen",
                                                                            [&](RouteParameters& p) {
                                                                                // Stores the plain integer, not the optional around
                                                                                // it, because the typed reads depend on the stored
                                                                                // type.
                                                                                if (c.type) p["navigationType"] = *c.type;
                                                                            });
        pf::testing::runFor(1);
        EXPECT_EQ(nav->viewControllers().size(), c.stack) << c.name;
        EXPECT_EQ(nav->presentedViewController() != nullptr, c.presented) << c.name;
        if (c.stack == 2) {
            EXPECT_TRUE(std::dynamic_pointer_cast<TargetScreen>(nav->topViewController())) << c.name;
        }
        if (nav->presentedViewController()) {
            // A screen left presented would make the next case's check fail.
            nav->dismissViewControllerAnimatedCompletion(false);
            pf::testing::runFor(1);
        }
    }
}

// The pop route builds its target although it is never shown, so a screen's creation must be
// expected even when only going back.
TEST_F(RouteTest, PopCreatesTheTargetButOnlyPops) {
    RouteHelper::navigationToVCWithSelfTargetName(caller, "TargetScreen");
    pf::testing::runFor(1);
    auto top = std::dynamic_pointer_cast<kvr::BaseViewController>(nav->topViewController());
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    // Forgets the creation made by the first push, so the 1 below belongs to the pop alone.
    made = 0;
    // The caller is now the pushed screen, and popping it brings the stack from 2 back to 1.
    RouteHelper::navigationToVCWithSelfTargetNameNavigationType(top, "TargetScreen", kvr::RouteNavigationPop);
    pf::testing::runFor(1);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

// Names must match a registered one exactly. A space, a path prefix or a suffix around a known
// name makes it unknown, and the factory is not run.
TEST_F(RouteTest, NamesOutsideTheRegistryDoNothing) {
    for (std::string name : {"NoSuchScreen", "", "Target Screen", "../TargetScreen", "a/b", "TargetScreen;rm"}) {
        RouteHelper::navigationToVCWithSelfTargetName(caller, name);
        pf::testing::runFor(1);
        EXPECT_EQ(nav->viewControllers().size(), 1u) << name;
    }
    EXPECT_EQ(made, 0);
    // The caller's "object" never replaces the routed name.
    RouteHelper::navigationToVCWithSelfTargetNameHandlerParameterBlock(
        caller, "NoSuchScreen", [](RouteParameters& p) { p["object"] = std::string("TargetScreen"); });
    EXPECT_EQ(made, 0);
}

// Runs four calls against the special route class and compares the whole log at the end, so both
// the order and the absence of entries count.
TEST_F(RouteTest, RouteClassAndNamedOperations) {
    // A function name sets type 8; the route class's own operation runs.
    RouteHelper::navigationToVCWithSelfTargetNameFunctionNameHandlerParameterBlock(
        caller, "SpecialScreen", "refreshCaller",
        [](RouteParameters& p) { p["schoolName"] = std::string("一中"); });
    // An operation the route class lacks, and an empty name, only write a console line.
    RouteHelper::navigationToVCWithSelfTargetNameFunctionName(caller, "SpecialScreen", "deleteEverything");
    // The callback runs after the function name and may overwrite type 8.
    RouteHelper::navigationToVCWithSelfTargetNameFunctionNameHandlerParameterBlock(
        caller, "SpecialScreen", "refreshCaller", [](RouteParameters& p) { p["navigationType"] = std::uint64_t{1}; });
    RouteHelper::navigationToVCWithSelfTargetNameFunctionName(caller, "SpecialScreen", "");
    // Four calls leave three entries: the unknown operation adds none, while the overwritten type
    // and the empty function name each end in the class's own navigation.
    EXPECT_EQ(RouterForSpecialScreen::calls,
              (std::vector<std::string>{"refreshCaller:一中", "own navigation", "own navigation"}));

    // The generic route never calls operations on screens; lookup of route classes is exact.
    RouteHelper::navigationToVCWithSelfTargetNameFunctionName(caller, "TargetScreen", "popViewController");
    pf::testing::runFor(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    // The screen was made once for the route and then dropped without being pushed.
    EXPECT_EQ(made, 1);
}

// A missing key or a value of another type gives the empty result of the read: an empty string, 0,
// false or null. Integer reads accept both an int and an unsigned 64-bit value, but a float such
// as 1.5 gives 0 and is not rounded.
TEST(RouteValues, TypedReadsFallBackOnOtherTypes) {
    RouteParameters p{{"s", std::string("x")}, {"n", std::uint64_t{8}}, {"b", true}, {"i", 3}, {"bad", 1.5f}};
    EXPECT_EQ(BaseRoute::stringValue(p, "s"), "x");
    EXPECT_EQ(BaseRoute::stringValue(p, "n"), "");
    EXPECT_EQ(BaseRoute::stringValue(p, "missing"), "");
    EXPECT_EQ(BaseRoute::integerValue(p, "n"), 8);
    EXPECT_EQ(BaseRoute::integerValue(p, "i"), 3);
    EXPECT_EQ(BaseRoute::integerValue(p, "bad"), 0);
    EXPECT_TRUE(BaseRoute::boolValue(p, "b"));
    EXPECT_FALSE(BaseRoute::boolValue(p, "missing"));
    EXPECT_EQ(BaseRoute::objectValue<ui::ViewController>(p, "s"), nullptr);
}

}  // namespace
