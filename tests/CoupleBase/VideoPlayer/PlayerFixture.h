#pragma once
// The sandbox with its sample videos, the virtual clock, a key window, and playing on while
// the player's thread keeps up.

#include <gtest/gtest.h>

#include "../../BaseDatas/SandboxClientFixture.h"
#include "CoupleBase/Views/VideoPlayer/VideoPlayerManager.h"
#include "Platform/Media/VideoPlayer.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"

namespace kvr::testing {

class PlayerFixture : public SandboxClientFixture {
protected:
    void SetUp() override {
        SandboxClientFixture::SetUp();
        ui::Screen::mainScreen().configureAsPhone();
        window = ui::Window::create();
        window->setBackgroundColor(ui::Color::whiteColor());
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        pf::testing::runFor(1);
        window->setRootViewController(nullptr);
        for (auto& v : std::vector<std::shared_ptr<ui::View>>(window->subviews())) v->removeFromSuperview();
        window.reset();
        ui::Screen::mainScreen().configureAsPhone();
        SandboxClientFixture::TearDown();
    }
    void usePad() {
        auto& screen = ui::Screen::mainScreen();
        screen.configureAsPad();
        window->setFrame(screen.bounds());
    }
    std::string videoUrl(const std::string& name = "sample.mp4") const {
        return server_->baseUrl() + "/static/video/" + name;
    }

    static bool ahead(const std::shared_ptr<pf::MediaPlayer>& player) {
        auto item = player ? player->currentItem() : nullptr;
        if (!item || item->status() == pf::MediaPlayerItemStatus::Failed) return true;
        if (item->status() != pf::MediaPlayerItemStatus::ReadyToPlay) return false;
        auto ranges = item->loadedTimeRanges();
        return !ranges.empty() &&
               ranges[0].start + ranges[0].duration >= std::min(item->duration() - 0.05, player->currentTime() + 0.15);
    }
    // Lets `seconds` of the clock pass in small steps, each once the player has decoded ahead.
    void playFor(const std::function<std::shared_ptr<pf::MediaPlayer>()>& player, double seconds) {
        for (double t = 0; t < seconds; t += 0.05) {
            pf::testing::runUntil([&] { return ahead(player()); }, 10);
            pf::testing::runUntil([] { return false; }, 0.002);
            pf::testing::runFor(0.05);
        }
    }
    void playFor(const std::shared_ptr<VideoPlayerManager>& manager, double seconds) {
        playFor([manager] { return manager->avPlayer(); }, seconds);
    }
    // Waits for the manager to reach `state`, the clock moving on.
    bool untilState(const std::shared_ptr<VideoPlayerManager>& manager, std::int64_t state, double most = 20) {
        for (double t = 0; t < most; t += 0.05) {
            if (manager->state() == state) return true;
            // Real time passes here, so the streaming cache's transfers move.
            pf::testing::runUntil([&] { return manager->state() == state || ahead(manager->avPlayer()); }, 10);
            pf::testing::runUntil([] { return false; }, 0.002);
            pf::testing::runFor(0.05);
        }
        return manager->state() == state;
    }

    pf::testing::VirtualClockScope clock_;
    std::shared_ptr<ui::Window> window;
};

}  // namespace kvr::testing
