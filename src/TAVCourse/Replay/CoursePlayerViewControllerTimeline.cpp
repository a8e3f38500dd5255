// The replay's timeline: the audio's clock drives the board and chat reads; page changes
// fetch their page's file; a seek rebuilds the board page and the chat at its time.

#include <cstdio>

#include <nlohmann/json.hpp>

#include "Base/Playback/KVRToastView.h"
#include "BaseDatas/Model/PlaybackFileModel.h"
#include "CourseHandle/DoodleAction.h"
#include "CourseHandle/DoodleMainManager.h"
#include "DataTransfer/DataTransferSelector.h"
#include "DataTransfer/DoodleDrawView.h"
#include "DataTransfer/DoodleMainView.h"
#include "DataTransfer/PlaybackManager.h"
#include "Platform/Media/AudioPlayer.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Slider.h"
#include "TAVCourse/Board/CourseWareView.h"
#include "TAVCourse/Chat/KVRChatView.h"
#include "TAVCourse/Replay/CoursePlayerFiles.h"
#include "TAVCourse/Replay/CoursePlayerViewController.h"

namespace kvr {

namespace {

std::int64_t timelineWholeSeconds(const pf::MediaTime& t) { return t.isValid() ? t.value / t.timescale : 0; }

std::int64_t timelineMillis(const pf::MediaTime& t) {
    if (!t.isValid() || t.value < 0) return 0;
    // value * 1000 stays inside 64 bits for any time a player reports (at most 1e9 s).
    return t.value / t.timescale * 1000 + t.value % t.timescale * 1000 / t.timescale;
}

}  // namespace

bool CoursePlayerViewController::buttonShowsPlaying() const { return buttonState_ && !buttonState_->isSelected(); }

void CoursePlayerViewController::setButtonPlaying(bool playing) {
    if (buttonState_) buttonState_->setSelected(!playing);
}

void CoursePlayerViewController::drawStrokes(const std::vector<std::shared_ptr<DoodleAction>>& strokes) {
    if (!courseWareView_ || strokes.empty()) return;
    if (auto main = courseWareView_->drawMainView())
        if (auto layer = main->teaImageView()) layer->playBackDrawWithModel(strokes);
}

bool CoursePlayerViewController::isWhiteBoardPage(std::int64_t pageId) const {
    auto board = courseWareView_ ? courseWareView_->board() : nullptr;
    return board && board->isWhiteBoardWithCoursesCountPageId(totalCourseCount_, pageId);
}

std::uint64_t CoursePlayerViewController::currentMs() const {
    return player_ ? static_cast<std::uint64_t>(timelineMillis(player_->currentTime())) : 0;
}

void CoursePlayerViewController::monitoringPlayback() {
    if (!player_) return;
    if (needRemoveTimeObserver_) player_->removeTimeObserver(playbackTimeObserver_);
    std::weak_ptr<CoursePlayerViewController> weak = weakSelf();
    playbackTimeObserver_ = player_->addPeriodicTimeObserverForInterval(kSyncInterval, [weak](pf::MediaTime t) {
        auto self = weak.lock();
        if (!self || self->closed_) return;
        self->needRemoveTimeObserver_ = true;
        const std::int64_t second = timelineWholeSeconds(t);
        if (!self->sliderHeld_) self->sliderVideo_->setValueAnimated(static_cast<float>(second), true);
        self->labelTimeAll_->setText(self->totalTime_);
        if (!self->buttonShowsPlaying()) return;
        self->labelTimeNow_->setText(convertTime(static_cast<double>(second)));
        self->playbackDataByIntervalWithTimeStamp(timelineMillis(t));
    });
    needRemoveTimeObserver_ = true;
}

void CoursePlayerViewController::readBoardUntil(std::uint64_t ms) {
    std::weak_ptr<CoursePlayerViewController> weak = weakSelf();
    playbackManager_->asyncGetDoodleDataListBetweenLastTsWithCurrentTsCompleteBlock(
        ms, [weak](const PlaybackManager::DoodleModels& models) {
            auto self = weak.lock();
            // Answers of reads queued before a seek would draw over the rebuilt page.
            if (!self || self->closed_ || self->isSeekingPlayback_) return;
            self->receiveCourseList(models);
        });
}

void CoursePlayerViewController::playbackDataByIntervalWithTimeStamp(std::int64_t ms) {
    if (!playbackManager_ || ms < 0) return;
    std::weak_ptr<CoursePlayerViewController> weak = weakSelf();
    // While a seek lands the board is not read at all: a read would move the reader past
    // records whose answer the seek must drop, and nothing would hand them again. The seek
    // reads on from its own moment once its page is drawn.
    if (!isSeekingPlayback_ && audioSeeksPending_ == 0) readBoardUntil(static_cast<std::uint64_t>(ms));
    playbackManager_->asyncGetIMDataListBetweenLastTsWithCurrentTsCompleteBlock(
        static_cast<std::uint64_t>(ms), [weak](const PlaybackManager::Chats& chats) {
            auto self = weak.lock();
            if (!self || self->closed_) return;
            self->receiveChatList(chats);
            for (auto& chat : chats) self->receiveChatModel(chat);
        });
}

void CoursePlayerViewController::receiveCourseList(const std::vector<std::shared_ptr<PlaybackDoodleBaseModel>>& list) {
    for (auto& model : list)
        if (model) receiveCourseModel(model);
}

void CoursePlayerViewController::receiveCourseModel(const std::shared_ptr<PlaybackDoodleBaseModel>& model) {
    if (!model || model->cmdType <= 0) return;
    if (model->cmdType == 1) {
        auto stroke = std::dynamic_pointer_cast<PlaybackDoodleModel>(model);
        if (stroke && stroke->doodleAction) drawStrokes({stroke->doodleAction});
        return;
    }
    auto command = std::dynamic_pointer_cast<PlaybackDoodleCommandModel>(model);
    if (!command) return;
    if (command->actionKey == "data_name_select") {
        courseWareView_->receivePageId(static_cast<std::int32_t>(command->pageId));
        playCurrentPage(command);
        playNearPages(static_cast<std::uint64_t>(command->pageId));
        return;
    }
    if (command->data) DataTransferSelector::restoreDoodleViewWithData(*command->data);
}

void CoursePlayerViewController::playCurrentPage(const std::shared_ptr<PlaybackDoodleCommandModel>& record) {
    if (!record || !playbackManager_ || record->pageId < 0) return;
    std::weak_ptr<CoursePlayerViewController> weak = weakSelf();
    const auto page = static_cast<std::uint64_t>(record->pageId);
    auto drawPage = [weak, page] {
        auto self = weak.lock();
        if (!self || !self->playbackManager_) return;
        // The page as the reads have drawn it so far, read after every read already asked:
        // strokes they handed since the turn (the same read may hold the turn and a stroke
        // right after it) are drawn again with it, none twice, and the reads after this one
        // go on from there. Reading back to the turn instead would wipe such a stroke for
        // good, as no read hands it again.
        self->playbackManager_->asyncGetDeliveredPageDoodleListWithPageIdCompleteBlock(
            page, [weak, page](const PlaybackManager::Strokes& strokes) {
                auto later = weak.lock();
                if (!later || later->closed_) return;
                // A seek since the turn owns the board: the turn's page is no longer shown.
                auto main = later->courseWareView_->drawMainView();
                if (later->isSeekingPlayback_ ||
                    static_cast<std::uint64_t>(later->courseWareView_->board()->pageId()) != page)
                    return;
                if (main) main->cleanLocalDrawData();
                later->drawStrokes(strokes);
            });
    };
    if (isWhiteBoardPage(record->pageId)) {
        drawPage();
        return;
    }
    auto file = files()->seekFile(courseId_, page);
    if (!file) return;
    files()->fastDownload(
        {file},
        pageFetchBegin(),
        [weak, record, file, drawPage](bool success, const std::string& message) {
            auto self = weak.lock();
            if (!self || self->closed_ || CoursePlayerFiles::wasSuperseded(success, message)) return;
            self->dismissToastView();
            if (!success) {
                self->setButtonPlaying(true);
                self->replayCommandModel_ = record;
                self->showReplayView(4);
                return;
            }
            self->courseWareView_->changePageIdLocalCoursewareUrl(
                static_cast<std::int32_t>(record->pageId),
                CoursePlayerFiles::localPath(self->courseId_, file->fileName().value_or("")));
            drawPage();
            if (self->buttonShowsPlaying() && self->player_) self->player_->play();
        });
}

std::function<void()> CoursePlayerViewController::pageFetchBegin() {
    // A page that must really be transferred holds the audio until it is in place.
    std::weak_ptr<CoursePlayerViewController> weak = weakSelf();
    return [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->showToastView();
        if (self->player_) self->player_->pause();
    };
}

void CoursePlayerViewController::playNearPages(std::uint64_t pageId) {
    auto near = files()->nearFiles(courseId_, pageId);
    if (near.empty()) return;
    files()->asyncDownload(near, [](bool success, const std::string& message) {
        if (!success) std::fprintf(stderr, "下载前后两页课件失败：%s\n", message.c_str());
    });
}

void CoursePlayerViewController::receiveChatList(const std::vector<std::shared_ptr<CourseChat>>& list) {
    for (auto& chat : list)
        if (chat && chatView_) chatView_->setModel(chat);
}

void CoursePlayerViewController::dragSliderWithTimeStamp(std::uint64_t ms) {
    if (!playbackManager_) return;
    if (auto main = courseWareView_->drawMainView()) main->cleanLocalDrawData();
    chatView_->cleanCache();
    isSeekingPlayback_ = true;
    // Seeks in a row answer each in turn, a page to fetch after a white page that needs
    // none: an earlier seek's strokes or page landing after the latest's would stay.
    const std::uint64_t seek = ++seekCount_;
    std::weak_ptr<CoursePlayerViewController> weak = weakSelf();
    playbackManager_->asyncGetOnePageDoodleListSeekTsCompleteBlock(
        ms, [weak, ms, seek](const PlaybackManager::Strokes& strokes, std::uint64_t pageId) {
            auto self = weak.lock();
            if (!self || self->closed_ || seek != self->seekCount_) return;
            const auto page = static_cast<std::int64_t>(pageId);
            if (self->isWhiteBoardPage(page)) {
                self->isSeekingPlayback_ = false;
                self->dismissToastView();
                self->courseWareView_->receivePageId(static_cast<std::int32_t>(page));
                self->drawStrokes(strokes);
                self->seekLanded();
                return;
            }
            auto file = self->files()->seekFile(self->courseId_, pageId);
            if (!file) {
                self->isSeekingPlayback_ = false;
                self->seekLanded();
                return;
            }
            self->files()->fastDownload(
                {file},
                self->pageFetchBegin(),
                [weak, ms, seek, page, file, strokes](bool success, const std::string& message) {
                    auto later = weak.lock();
                    if (!later || later->closed_ || CoursePlayerFiles::wasSuperseded(success, message)) return;
                    if (seek != later->seekCount_) {
                        // Its moment is gone, but the wait it put up is its own to end;
                        // the play goes on unless the latest seek is still on its way.
                        later->dismissToastView();
                        if (!later->isSeekingPlayback_ && later->buttonShowsPlaying() && later->player_)
                            later->player_->play();
                        return;
                    }
                    later->dismissToastView();
                    later->isSeekingPlayback_ = false;
                    if (!success) {
                        later->replayTimeStamp_ = ms;
                        later->showReplayView(3);
                        later->setButtonPlaying(true);
                        return;
                    }
                    later->courseWareView_->changePageIdLocalCoursewareUrl(
                        static_cast<std::int32_t>(page),
                        CoursePlayerFiles::localPath(later->courseId_, file->fileName().value_or("")));
                    later->courseWareView_->receivePageId(static_cast<std::int32_t>(page));
                    later->drawStrokes(strokes);
                    later->seekLanded();
                });
            self->playNearPages(pageId);
        });
    playbackManager_->resetIMIndexState();
    playbackManager_->asyncGetImDataWithSeekTsCompleteBlock(ms, [weak](const std::shared_ptr<CourseChat>& chat) {
        auto self = weak.lock();
        if (!self || self->closed_) return;
        // Reads the clock asked before the seek answer before this one and may have floated
        // lines of another moment (past it, or the moment's own line a second time): the
        // floating chat starts again from the moment's own line alone.
        if (self->chatView_) self->chatView_->cleanCache();
        if (chat) self->receiveChatList({chat});
    });
    // The chat list as it stood at the new time: a seek back drops the later lines, one
    // forward has the lines it skipped. The chat reads answer in the order they were asked,
    // so this replaces whatever reads asked before the seek added, and the reads after it
    // go on from the record the seek read above stopped at: no line comes twice.
    playbackManager_->asyncGetIMDataListUntilSeekTsCompleteBlock(ms, [weak](const PlaybackManager::Chats& chats) {
        auto self = weak.lock();
        if (!self || self->closed_) return;
        self->chatDataSource_ = chats;
    });
}

void CoursePlayerViewController::seekLanded() {
    if (buttonShowsPlaying() && player_) player_->play();
    // What was recorded between the seek's moment and now, at once rather than at the next
    // tick: the board shows the moment the clock shows.
    if (player_ && player_->rate() > 0 && !isSeekingPlayback_) readBoardUntil(currentMs());
}

void CoursePlayerViewController::moviePlayDidEnd() {
    if (!player_) return;
    // Paused from now on: a page or seek answer still on its way must not start the
    // rewound lesson before the rewind has landed.
    setButtonPlaying(false);
    player_->pause();
    std::weak_ptr<CoursePlayerViewController> weak = weakSelf();
    player_->seekToTime(pf::MediaTime{0, 48000}, [weak](bool finished) {
        auto self = weak.lock();
        if (!self) return;
        self->sliderVideo_->setValueAnimated(0, true);
        self->setButtonPlaying(false);
        if (!finished) return;
        self->isPlayEnd_ = true;
        // The rewind shows the lesson's start everywhere: clock, board and chat alike.
        self->labelTimeNow_->setText(convertTime(0));
        if (auto main = self->courseWareView_->drawMainView()) main->cleanLocalDrawData();
        self->dragSliderWithTimeStamp(0);
    });
}

}  // namespace kvr
