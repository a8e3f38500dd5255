// The movie player screen: landscape on phones while a movie plays, portrait again at its
// end and when Done or a signalling logout ends play; a tablet's mask is left alone.

#include <gtest/gtest.h>

#include <filesystem>

#include "PublicUIClass/DialogTestFixture.h"
#include "Base/Screens/SupportedInterfaceOrientations.h"
#include "Platform/Foundation/BuildPaths.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "PublicUIClass/Player/RVMPMoviePlayerViewController.h"

namespace {

using kvr::RVMPMoviePlayerViewController;

struct MovieFinishRecorder : kvr::RVMPMoviePlayerViewControllerDelegate {
    int finished = 0;
    void moviePlayerViewControllerToFinishPlay() override { ++finished; }
};

class MoviePlayerTest : public DialogTest {
protected:
    std::string movie() const {
        // The path starts from the source directory, so the test does not depend on the working
        // directory.
        return (std::filesystem::path(pf::BuildPaths::sourceDir()) / "fuzz" / "corpus" / "media_file" / "h264-aac.mp4")
            .string();
    }
    std::uint64_t mask() const { return kvr::SupportedInterfaceOrientations::sharedInstance().orientationMask(); }
    void TearDown() override {
        // The mask lives in a shared instance that outlasts the test, so it is put back to 2 for
        // whatever runs next.
        kvr::SupportedInterfaceOrientations::sharedInstance().setOrientationMask(2);
        DialogTest::TearDown();
    }
};

TEST_F(MoviePlayerTest, PhoneTurnsBackToPortraitAtTheEndAndOnDone) {
    auto screen = RVMPMoviePlayerViewController::initWithContentURL(movie());
    auto recorder = std::make_shared<MovieFinishRecorder>();
    screen->delegate = recorder;
    // The mask has already changed on creation, before the screen is in a window.
    EXPECT_EQ(mask(), 30u);
    window->setRootViewController(screen);
    auto player = screen->moviePlayer();
    // Gives up after 200 rounds, which is 200 x 0.05 = 10 seconds of runFor time; the check after
    // the loop tells an ended movie from a timeout.
    for (int i = 0; i < 200 && mask() != 2; ++i) {
        pf::testing::runUntil([&] { return player->currentItem()->status() != pf::MediaPlayerItemStatus::Unknown; }, 5);
        // The predicate never becomes true, so this call just uses up its 0.002 limit.
        pf::testing::runUntil([] { return false; }, 0.002);
        pf::testing::runFor(0.05);
    }
    EXPECT_EQ(mask(), 2u);
    // Reaching the end turns the mask back without telling the delegate.
    EXPECT_EQ(recorder->finished, 0);

    // The end of the movie left the mask at 2, so it is raised again to make the change by Done
    // visible.
    kvr::SupportedInterfaceOrientations::sharedInstance().setOrientationMask(30);
    pf::testing::tap(screen->doneButton());
    EXPECT_EQ(mask(), 2u);
    EXPECT_GE(recorder->finished, 1);
    EXPECT_FALSE(player->currentItem());

    // Done is only required to report at least once, so the logout is measured against the count
    // reached so far.
    const int before = recorder->finished;
    pf::NotificationCenter::defaultCenter().postNotificationName("cn.brelo.kvr.logoutJusTalkSuccess");
    EXPECT_EQ(recorder->finished, before + 1);
    window->setRootViewController(nullptr);
}

TEST_F(MoviePlayerTest, TabletLeavesTheMaskAndTheDoneButton) {
    // The device kind has to be set before the screen is created, because a phone's mask changes
    // on creation.
    usePad();
    // 24 differs from both 30 and 2, the values seen on a phone, so a write of either would show.
    kvr::SupportedInterfaceOrientations::sharedInstance().setOrientationMask(24);
    auto screen = RVMPMoviePlayerViewController::initWithContentURL(movie());
    auto recorder = std::make_shared<MovieFinishRecorder>();
    screen->delegate = recorder;
    window->setRootViewController(screen);
    pf::testing::runFor(0.2);
    EXPECT_EQ(mask(), 24u);
    pf::testing::tap(screen->doneButton());
    // On a tablet Done reports nothing, while the logout notification still reports once.
    EXPECT_EQ(recorder->finished, 0);
    pf::NotificationCenter::defaultCenter().postNotificationName("cn.brelo.kvr.logoutJusTalkSuccess");
    EXPECT_EQ(recorder->finished, 1);
    EXPECT_EQ(mask(), 24u);
    window->setRootViewController(nullptr);
}

}  // namespace
