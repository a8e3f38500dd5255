// The phone classroom's ✕ while the bars are hidden: a finger on its spot brings the bars
// back and is the ✕'s at once (a plain tap, a held one, one that slides a little, and after
// the bars hid by themselves), and a tap on the ✕ once they show is the ✕'s too.

#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Button.h"
#include "PublicUIClass/Dialogs/KVRFullAlertView.h"
#include "TAVCourse/PhoneLayout/PhoneLayoutFixture.h"

namespace phonelayouttest {
namespace {

class ClassroomHiddenClose : public PhoneLayoutTest {
protected:
    void leave(classroomtest::ClassroomSide& side) {
        auto& screen = phone(side);
        if (screen.fullAlertView() && screen.fullAlertView()->isVisible()) screen.fullAlertView()->dismiss();
        screen.close();
        signOutAllSides();
    }
    // The ✕'s spot in the window, as a finger finds it.
    static ui::Point crossSpot(classroomtest::ClassroomSide& side) {
        auto close = phone(side).buttonClose();
        const ui::Rect b = close->bounds();
        return close->convertPointToView({b.midX(), b.midY()}, side.window.get());
    }
    // The ✕ acted: the room closed, or asks first while the class runs; the bars stay.
    static void crossActed(classroomtest::ClassroomSide& side) {
        auto& screen = phone(side);
        const bool asked = screen.fullAlertView() && screen.fullAlertView()->isVisible();
        EXPECT_TRUE(screen.isClosed() || asked);
        if (asked) {
            EXPECT_FALSE(screen.buttonClose()->isHidden());
            EXPECT_FALSE(screen.isTopViewHide());
        }
    }
};

TEST_F(ClassroomHiddenClose, AFingerOnTheHiddenCrossSpotShowsTheBarsAndIsTheCrosss) {
    struct Case {
        const char* name;
        bool hiddenByItself;  // the bars hid on their own after a tap on the board showed them
        double hold;          // between the finger's down and up
        ui::Float slide;      // how far it moves meanwhile
    };
    const Case cases[] = {
        {"a tap", false, 0, 0},
        {"a tap held a little", false, 0.4, 0},
        {"a tap that slides a little", false, 0.1, 4},
        {"after the bars hid by themselves", true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& side = enterPhone();
        auto& screen = phone(side);
        auto close = screen.buttonClose();
        tapBoard(side);
        ASSERT_TRUE(close->isHidden());
        pf::testing::runFor(0.6);
        if (c.hiddenByItself) {
            tapBoard(side);
            ASSERT_FALSE(close->isHidden());
            ASSERT_TRUE(pf::testing::runUntil([&] { return close->isHidden() && screen.isTopViewHide(); }, 10));
        }
        const ui::Point spot = crossSpot(side);
        if (c.hold == 0 && c.slide == 0) {
            pf::testing::tap(*side.window, spot);
        } else {
            auto finger = pf::testing::touchDown(*side.window, spot);
            pf::testing::runFor(c.hold);
            if (c.slide != 0) pf::testing::touchMove(finger, {spot.x + c.slide, spot.y + c.slide / 2});
            pf::testing::touchUp(finger);
        }
        crossActed(side);
        EXPECT_FALSE(close->isHidden());
        leave(side);
    }
}

TEST_F(ClassroomHiddenClose, ATapOnTheCrossOnceTheBarsShowIsTheCrosss) {
    struct Case {
        const char* name;
        double pause;  // between the tap on the board that showed the bars and the one on the ✕
    };
    for (const Case c : {Case{"at once", 0.05}, Case{"soon", 0.3}, Case{"after a moment", 0.6}, Case{"later", 1.8}}) {
        SCOPED_TRACE(c.name);
        auto& side = enterPhone();
        auto& screen = phone(side);
        auto close = screen.buttonClose();
        tapBoard(side);
        ASSERT_TRUE(close->isHidden());
        pf::testing::runFor(0.6);
        tapBoard(side);
        ASSERT_FALSE(close->isHidden());
        EXPECT_FALSE(screen.isClosed());
        pf::testing::runFor(c.pause);
        pf::testing::tap(*side.window, crossSpot(side));
        crossActed(side);
        leave(side);
    }
}

}  // namespace
}  // namespace phonelayouttest
