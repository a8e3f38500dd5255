/*
 * Plays one address from creation until the screen goes away. The player is made and started
 * during init(), before the view loads, and viewDidLoad() then attaches it to a player view. On
 * phones the orientation mask is widened for playback and set back at the end of the item or when
 * play is finished. The Done button, the logout notification and the screen's disappearance all
 * end in finishPlay(), which releases the item.
 */
#include "PublicUIClass/Player/RVMPMoviePlayerViewController.h"

#include "Base/Screens/SupportedInterfaceOrientations.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Screen.h"

namespace kvr {

void RVMPMoviePlayerViewController::init() {
    ui::ViewController::init();
    configure();
}

// The time observer has to be removed from the player that issued it. It is set just on phones,
// hence the check.
RVMPMoviePlayerViewController::~RVMPMoviePlayerViewController() {
    pf::NotificationCenter::defaultCenter().removeObserver(this);
    if (player_ && timeObserver_) player_->removeTimeObserver(timeObserver_);
}

void RVMPMoviePlayerViewController::configure() {
    phone_ = !ui::Screen::mainScreen().isPad();
    // The notification centre and the player keep these handlers, so they hold the controller
    // weakly and do not prolong its life.
    std::weak_ptr<RVMPMoviePlayerViewController> weak = sharedAs<RVMPMoviePlayerViewController>();
    auto& center = pf::NotificationCenter::defaultCenter();
    center.addObserver(this, "cn.brelo.kvr.logoutJusTalkSuccess", [weak](const pf::Notification&) {
        if (auto self = weak.lock()) self->logoutSuccess();
    });
    // The address is read once, here, so it must be set before init() runs; an empty one gives a
    // player without an item.
    player_ = pf::MediaPlayer::playerWithPlayerItem(url_.empty() ? nullptr : pf::MediaPlayerItem::playerItemWithURL(url_));
    if (phone_) {
        SupportedInterfaceOrientations::sharedInstance().setOrientationMask(30);
        // The player's state changes: its end, and its position as it moves.
        center.addObserver(this, pf::kMediaPlayerItemDidPlayToEndTimeNotification, [weak](const pf::Notification&) {
            if (auto self = weak.lock()) self->playbackStateDidChange();
        });
        // Besides the end notification, the position is checked at an interval of 1 as play goes
        // on.
        timeObserver_ = player_->addPeriodicTimeObserverForInterval(1, [weak](double) {
            if (auto self = weak.lock()) self->playbackStateDidChange();
        });
    }
    player_->play();
}

void RVMPMoviePlayerViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::black());
    playerView_ = pf::MediaPlayerView::create(view()->bounds());
    playerView_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
    // The player has been running since init(); this connects its picture to the screen.
    playerView_->setPlayer(player_);
    view()->addSubview(playerView_);
    // The full-screen controls' Done button; on phones it ends play.
    doneBtn_ = ui::Button::buttonWithType(ui::ButtonType::System);
    doneBtn_->setTitleForState("完成", ui::ControlStateNormal);
    doneBtn_->setTitleColorForState(ui::Color::whiteColor(), ui::ControlStateNormal);
    doneBtn_->setFrame({10, 20, 60, 44});
    if (phone_) {
        std::weak_ptr<RVMPMoviePlayerViewController> weak = sharedAs<RVMPMoviePlayerViewController>();
        doneBtn_->addTargetActionForControlEvents(this, [weak](ui::Control&) {
            if (auto self = weak.lock()) self->doneBtnClicked();
        }, ui::ControlEventAllEvents);
    }
    view()->addSubview(doneBtn_);
}

void RVMPMoviePlayerViewController::setOrientationMask() {
    auto item = player_ ? player_->currentItem() : nullptr;
    const double duration = item ? item->duration() : 0;
    const double now = player_ ? player_->currentTime() : 0;
    // True at the end of the item: a duration of 60 matches at 60 but not at 59.5. The checks
    // above zero keep a missing item or a player that has not started from counting as finished.
    if (duration > 0 && now > 0 && duration - now <= 1e-6)
        SupportedInterfaceOrientations::sharedInstance().setOrientationMask(2);
}

void RVMPMoviePlayerViewController::playbackStateDidChange() { setOrientationMask(); }
void RVMPMoviePlayerViewController::doneBtnClicked() { finishPlay(); }
void RVMPMoviePlayerViewController::logoutSuccess() { finishPlay(); }

// Any disappearance ends play for good, as the player is configured just once, in init().
void RVMPMoviePlayerViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    finishPlay();
}

void RVMPMoviePlayerViewController::finishPlay() {
    ui::Application::shared().setStatusBarHidden(false);
    if (phone_) SupportedInterfaceOrientations::sharedInstance().setOrientationMask(2);
    // The delegate is called before the player is stopped, so the item is still in place during
    // the call.
    if (auto d = delegate.lock()) d->moviePlayerViewControllerToFinishPlay();
    if (player_) {
        player_->pause();
        // With the item gone, a late tick reads a duration of 0 in setOrientationMask() and leaves
        // the mask alone.
        player_->replaceCurrentItemWithPlayerItem(nullptr);
    }
}

}  // namespace kvr
