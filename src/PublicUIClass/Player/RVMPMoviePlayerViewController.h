#pragma once
// A full-screen movie player screen with the player's own controls (a Done button and the
// picture); on phones it allows landscape while a movie plays and goes back to portrait
// when play ends or the screen closes; a logout of the signalling account ends play.

#include <memory>
#include <string>

#include "Platform/Media/VideoPlayer.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ViewController.h"

namespace kvr {

class RVMPMoviePlayerViewControllerDelegate {
public:
    virtual ~RVMPMoviePlayerViewControllerDelegate() = default;
    virtual void moviePlayerViewControllerToFinishPlay() {}
};

class RVMPMoviePlayerViewController : public ui::ViewController {
public:
    static std::shared_ptr<RVMPMoviePlayerViewController> initWithContentURL(const std::string& url) {
        return ui::make<RVMPMoviePlayerViewController>(url);
    }
    static std::shared_ptr<RVMPMoviePlayerViewController> init_() { return initWithContentURL(""); }
    ~RVMPMoviePlayerViewController() override;

    std::weak_ptr<RVMPMoviePlayerViewControllerDelegate> delegate;
    const std::shared_ptr<pf::MediaPlayer>& moviePlayer() const { return player_; }
    const std::shared_ptr<ui::Button>& doneButton() const { return doneBtn_; }

    void finishPlay();
    void logoutSuccess();
    void playbackStateDidChange();
    void doneBtnClicked();
    void setOrientationMask();
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

protected:
    explicit RVMPMoviePlayerViewController(std::string url) : url_(std::move(url)) {}
    void init() override;

private:
    void configure();
    std::string url_;
    bool phone_ = true;
    std::shared_ptr<pf::MediaPlayer> player_;
    std::shared_ptr<pf::MediaPlayerView> playerView_;
    std::shared_ptr<ui::Button> doneBtn_;
    std::uint64_t timeObserver_ = 0;
};

}  // namespace kvr
