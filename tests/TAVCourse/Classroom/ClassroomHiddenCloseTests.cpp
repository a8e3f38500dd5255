// The phone classroom's ✕ while the bars are hidden: a finger on its spot brings the bars
// back, and the next tap there is the ✕'s, however soon it follows.

#include "Platform/UI/Button.h"
#include "PublicUIClass/Dialogs/KVRFullAlertView.h"
#include "TAVCourse/PhoneLayout/PhoneLayoutFixture.h"

namespace phonelayouttest {
namespace {

class ClassroomHiddenClose : public PhoneLayoutTest {};

TEST_F(ClassroomHiddenClose, TheTapAfterTheOneThatShowedTheBarsOnTheCrossSpotIsTheCrosss) {
    struct Case {
        const char* name;
        double pause;  // between the two taps on the spot
    };
    for (const Case c : {Case{"at once", 0.05}, Case{"soon", 0.3}, Case{"after a moment", 0.6}, Case{"later", 1.8}}) {
        SCOPED_TRACE(c.name);
        auto& side = enterPhone();
        auto& screen = phone(side);
        auto close = screen.buttonClose();
        tapBoard(side);
        ASSERT_TRUE(close->isHidden());
        pf::testing::runFor(0.6);
        // The ✕'s spot in the window, as a finger finds it.
        const ui::Rect b = close->bounds();
        const ui::Point spot = close->convertPointToView({b.midX(), b.midY()}, side.window.get());
        pf::testing::tap(*side.window, spot);
        ASSERT_FALSE(close->isHidden());
        EXPECT_FALSE(screen.isClosed());
        pf::testing::runFor(c.pause);
        pf::testing::tap(*side.window, spot);
        // The ✕ acted: the room closed, or asks first while the class runs.
        const bool asked = screen.fullAlertView() && screen.fullAlertView()->isVisible();
        EXPECT_TRUE(screen.isClosed() || asked);
        // The ✕'s tap is the ✕'s alone: the bars stay.
        if (asked) {
            EXPECT_FALSE(close->isHidden());
            EXPECT_FALSE(screen.isTopViewHide());
        }
        if (asked) screen.fullAlertView()->dismiss();
        screen.close();
        pf::testing::runFor(0.5);
        for (auto& s : sides_) {
            if (s->overlay) s->overlay->removeFromSuperview();
            if (s->window) s->window->setRootViewController(nullptr);
            s->session->logoutSuccessFailed(nullptr, nullptr);
            pf::testing::runUntil([&] { return !s->session->isOnline(); });
            s->screen.reset();
        }
        sides_.clear();
    }
}

}  // namespace
}  // namespace phonelayouttest
