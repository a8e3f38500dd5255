/*
 * Runs one participant's audio and video session on top of the media engine: it sets the engine
 * up, joins and leaves a channel, and turns audio and video switches into engine calls. Engine
 * events come back through the mediaEngine methods, which tell the weakly held delegate, write a
 * local log entry, or both. initAgoraKit must run before a join because it creates agoraKit_;
 * until then the switches do nothing, and the recording and network-test calls return
 * kMediaResultNotReady. Callbacks that run later hold the handler weakly and do nothing once it is
 * gone.
 */
#include "DataTransfer/AgoreKitHandler.h"

#include <any>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "BaseDatas/ApplicationService/LogService.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/UserModel.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Media/AudioSession.h"

namespace kvr {

namespace {

// Level and module filed with every log entry this class writes.
constexpr std::uint64_t kMediaSessionLogLevel = 1;
constexpr std::uint64_t kMediaSessionLogModule = 13;
constexpr int kMediaSessionLoggedQuality = 4;
// Seconds that must pass after a logged quality report before another can be logged.
constexpr double kMediaSessionQualityRearm = 2;

const char* mediaSessionYesNo(bool yes) { return yes ? "是" : "否"; }

}  // namespace

std::shared_ptr<AgoreKitHandler> AgoreKitHandler::initWithVendorKeyAndSignKey(const std::string& vendorKey,
                                                                             const std::string& signKey,
                                                                             MediaSessionEnvironment environment) {
    // The handler has to be owned by a shared_ptr, since initAgoraKit and the later callbacks rely
    // on weak_from_this.
    std::shared_ptr<AgoreKitHandler> handler(new AgoreKitHandler());
    handler->vendorKey_ = vendorKey;
    handler->signKey_ = signKey;
    handler->env_ = std::move(environment);
    // A caller can bring its own engine factory and user lookup. Only an empty member gets the
    // application-wide one, so later code can call both without checking them.
    if (!handler->env_.makeEngine)
        handler->env_.makeEngine = [](const std::string& appId, std::weak_ptr<pf::MediaEngineDelegate> receiver) {
            return pf::MediaEngine::sharedEngineWithAppIdDelegate(appId, std::move(receiver));
        };
    if (!handler->env_.currentUser)
        handler->env_.currentUser = [] { return VNTGlobal::sharedVNTGlobal()->userModel(); };
    return handler;
}

AgoreKitHandler::~AgoreKitHandler() {
    // The observer is registered under the raw address of this object, so the registration must
    // not outlive it.
    if (observingRoute_) pf::NotificationCenter::defaultCenter().removeObserver(this);
}

void AgoreKitHandler::initAgoraKit() {
    // The engine receives a weak reference to its delegate, so this argument does not keep the
    // handler alive.
    agoraKit_ = env_.makeEngine(vendorKey_, weak_from_this());
    // Without an engine nothing further is set up: no route observer and no log entry. The other
    // methods test agoraKit_ and cope with the null.
    if (!agoraKit_) return;
    // The test card the stand-in camera shows carries the participant's name.
    if (auto user = env_.currentUser()) {
        pf::MediaSourceOptions source;
        // The name is used only when the nickname is absent; a nickname that is present but empty
        // is kept. With neither, the display name is empty.
        source.displayName = user->nickname().value_or(user->name().value_or(""));
        agoraKit_->setSource(source);
    }
    // Only a broadcaster needs its own camera picture before joining; isBroadcaster() is read
    // here, so the role has to be set before this call.
    if (isBroadcaster()) agoraKit_->startPreview();
    agoraKit_->enableDualStreamMode(true);
    agoraKit_->setVideoProfileSwapWidthAndHeight(static_cast<int>(videoProfile_), true);
    agoraKit_->setClientRoleWithKey(static_cast<int>(clientRole_), "");
    // A repeated initAgoraKit asks for an engine again but must not register a second observer, or
    // each route change would be handled twice.
    if (!observingRoute_) {
        observingRoute_ = true;
        std::weak_ptr<AgoreKitHandler> weak = weak_from_this();
        pf::NotificationCenter::defaultCenter().addObserver(
            this, pf::kAudioSessionRouteChangeNotification, [weak](const pf::Notification& n) {
                auto self = weak.lock();
                if (!self) return;
                auto found = n.userInfo.find(pf::kAudioSessionRouteChangeReasonKey);
                std::uint64_t reason = 0;
                if (found != n.userInfo.end()) {
                    // any_cast matches the exact type only, so a reason stored as int needs its
                    // own attempt. A missing key, another type or a negative int leaves the reason
                    // at 0.
                    if (auto* u = std::any_cast<std::uint64_t>(&found->second)) reason = *u;
                    else if (auto* i = std::any_cast<int>(&found->second)) reason = *i < 0 ? 0 : static_cast<std::uint64_t>(*i);
                }
                self->audioRouteChanged(reason);
            });
    }
    saveLogWithKeywordTextExtendDicBlock("initAgoraKit", "初始化媒体实例");
    // Lets mediaEngineAudioQualityOfUid log its next poor report; that method clears the flag
    // again for a short time.
    isLogAudioQuality_ = true;
}

// Keeps sound in one place as devices come and go: a new device turns the loudspeaker off, and
// losing the old one turns it on again, so playback does not stay silent. Any other reason is
// printed and changes nothing.
void AgoreKitHandler::audioRouteChanged(std::uint64_t reason) {
    if (reason == pf::kAudioSessionRouteChangeNewDeviceAvailable) {
        std::fprintf(stderr, "audio route: a new device, loudspeaker off\n");
        setSpeakerEnable(false);
    } else if (reason == pf::kAudioSessionRouteChangeOldDeviceUnavailable) {
        std::fprintf(stderr, "audio route: the old device is gone, loudspeaker on\n");
        setSpeakerEnable(true);
    } else {
        std::fprintf(stderr, "audio route: changed (%llu)\n", static_cast<unsigned long long>(reason));
    }
}

void AgoreKitHandler::joinChannelWithChannelNameAndSuccess(const std::string& name, std::function<void()> success) {
    // Stored before anything can fail, because saveLogWithKeywordTextExtendDicBlock adds this name
    // to the entries that follow.
    channelName_ = name;
    auto user = env_.currentUser();
    // With no user the id is 0.
    uid_ = user ? user->agoraUId() : 0;
    auto delegate = delegate_.lock();
    if (!agoraKit_) {
        if (delegate) delegate->sessionDidJoinFail();
        return;
    }
    std::weak_ptr<AgoreKitHandler> weak = weak_from_this();
    // A negative media user id is no id the engine takes: it refuses it at once.
    const std::uint64_t uid = uid_ < 0 ? 0 : static_cast<std::uint64_t>(uid_);
    // The outcome arrives in one of two ways. A negative result is reported to the delegate right
    // below; a successful join comes later through the callback, which runs didJoin if the handler
    // still exists. The success function is copied into the callback, so the caller need not keep
    // it.
    const int result = agoraKit_->joinChannelByKey(channelKey_, name, "", uid,
                                                   [weak, success](const std::string&, std::uint64_t, std::int64_t) {
                                                       if (auto self = weak.lock()) self->didJoin(success);
                                                   });
    if (result < 0 && delegate) delegate->sessionDidJoinFail();
}

// The sound route is settled first, then the caller's success function runs, and the delegate
// hears last. The delegate gets the microphone state directly after the join, so it can show it
// without asking.
void AgoreKitHandler::didJoin(const std::function<void()>& success) {
    saveLogWithKeywordTextExtendDicBlock("join", "媒体加入成功");
    // Only the first output counts; with none the loudspeaker stays as it is.
    auto outputs = pf::AudioSession::sharedInstance().currentRouteOutputs();
    // If the first output is headphones the loudspeaker goes off, and with any other first output
    // it goes on. A list of speaker, then headphones therefore turns it on.
    if (!outputs.empty()) setSpeakerEnable(outputs.front().portType != pf::kAudioSessionPortHeadphones);
    if (success) success();
    if (auto d = delegate_.lock()) {
        d->sessionDidJoinSuccess();
        d->sessionIsNotAllowSpeakWithStatus(isNotAllowSpeak_);
    }
    saveLogWithKeywordTextExtendDicBlock("joinChannelSuccess",
                                         std::string("是否静音状态:") + mediaSessionYesNo(isNotAllowSpeak_));
}

void AgoreKitHandler::leaveChannel() {
    // Logged before the engine leaves, and also when there is no engine.
    saveLogWithKeywordTextExtendDicBlock("leaveChannel", "退出频道");
    if (agoraKit_) agoraKit_->leaveChannel();
}

// Builds the extra data of a log entry in three steps: the channel name as "courseId" if one is
// known, then whatever the fill function adds, then removal of nulls. As fill runs second, it can
// replace "courseId".
void AgoreKitHandler::saveLogWithKeywordTextExtendDicBlock(const std::string& keyword, const std::string& text,
                                                           const std::function<void(nlohmann::json&)>& fill) {
    nlohmann::json extra = nlohmann::json::object();
    if (!channelName_.empty()) extra["courseId"] = channelName_;
    if (fill) fill(extra);
    for (auto it = extra.begin(); it != extra.end();) {
        if (it->is_null())
            it = extra.erase(it);
        else
            ++it;
    }
    LogService::saveLocalLogWithLevelModuleKeywordTextExtendDic(kMediaSessionLogLevel, kMediaSessionLogModule, keyword,
                                                                text, extra);
}

// ---- AudioControlInterface ------------------------------------------------------------

void AgoreKitHandler::setLoudSpeaker(bool muted) {
    if (agoraKit_) agoraKit_->muteRemoteAudioStream(1, muted);
}

void AgoreKitHandler::setSpeakerEnable(bool enabled) {
    if (agoraKit_) agoraKit_->setEnableSpeakerphone(enabled);
}

void AgoreKitHandler::setSilentLocal(bool muted) {
    // The delegate and the log hear of the change only when the engine returned 0, so a refused
    // call does not show a microphone state that was never applied.
    if (!agoraKit_ || agoraKit_->muteLocalAudioStream(muted) != 0) return;
    if (auto d = delegate_.lock()) d->sessionIsNotAllowSpeakWithStatus(muted);
    saveLogWithKeywordTextExtendDicBlock("setSilentLocal", std::string("是否静音状态:") + mediaSessionYesNo(muted));
}

void AgoreKitHandler::stopPlayVideoStream() {
    if (agoraKit_) agoraKit_->stopPlayingStream();
}

void AgoreKitHandler::setVedioSend(bool send) {
    // The engine counts in muting and this method in sending, hence the negation: send = true
    // unmutes the local video.
    if (agoraKit_) agoraKit_->muteLocalVideoStream(!send);
}

void AgoreKitHandler::setVedioRecieveWithUid(bool receive, std::int64_t uid) {
    // An id of 0 or below names no remote user here and is ignored. As in setVedioSend, the flag
    // is turned round.
    if (agoraKit_ && uid > 0) agoraKit_->muteRemoteVideoStream(static_cast<std::uint64_t>(uid), !receive);
}

// Shared by the four public video setters. The view is remembered even without an engine, and each
// call replaces the one before. Video is enabled before the canvas is handed over, and a negative
// uid is passed as 0 because the canvas takes an unsigned id.
void AgoreKitHandler::bindVideo(const std::shared_ptr<ui::View>& view, std::int64_t uid, bool local) {
    vedioView_ = view;
    if (!agoraKit_) return;
    agoraKit_->enableVideo();
    pf::MediaVideoCanvas canvas{view, pf::kMediaRenderModeHidden, uid < 0 ? 0 : static_cast<std::uint64_t>(uid)};
    if (local)
        agoraKit_->setupLocalVideo(canvas);
    else
        agoraKit_->setupRemoteVideo(canvas);
}

void AgoreKitHandler::setVideoRemoteWithUid(const std::shared_ptr<ui::View>& view, std::int64_t uid) {
    bindVideo(view, uid, false);
}
void AgoreKitHandler::setVideoLocalWithUid(const std::shared_ptr<ui::View>& view, std::int64_t uid) {
    bindVideo(view, uid, true);
}
// An observer shows both sides with two calls, this one and the student one. Both use a remote
// canvas, since neither picture comes from the observer's own camera.
void AgoreKitHandler::assistantOrParentSetTeacherVideoRemoteWithTeaUid(const std::shared_ptr<ui::View>& view,
                                                                       std::int64_t teacherUid) {
    bindVideo(view, teacherUid, false);
}
void AgoreKitHandler::assistantOrParentSetStudentVideoRemoteWithStuUid(const std::shared_ptr<ui::View>& view,
                                                                       std::int64_t studentUid) {
    bindVideo(view, studentUid, false);
}

// The engine's own result code is passed through, so callers can tell its refusals from a missing
// engine.
std::int32_t AgoreKitHandler::startAudioRecord(const std::string& filePath) {
    return agoraKit_ ? agoraKit_->startAudioRecording(filePath) : pf::kMediaResultNotReady;
}
std::int32_t AgoreKitHandler::stopAudioRecord() {
    return agoraKit_ ? agoraKit_->stopAudioRecording() : pf::kMediaResultNotReady;
}
std::int32_t AgoreKitHandler::audioStartRecordingService(const std::string& keyword) {
    // Written before the request, so the entry records the attempt and not its result. The keyword
    // comes from the caller.
    saveLogWithKeywordTextExtendDicBlock(keyword, "开起服务端录制");
    return agoraKit_ ? agoraKit_->startRecordingService(recordingKey_) : pf::kMediaResultNotReady;
}
std::int32_t AgoreKitHandler::audiostopRecordingService(const std::string& keyword) {
    saveLogWithKeywordTextExtendDicBlock(keyword, "关闭服务端录制");
    // recordingKey_ is read anew for each request; changing it between start and stop would send
    // the engine two different keys.
    return agoraKit_ ? agoraKit_->stopRecordingService(recordingKey_) : pf::kMediaResultNotReady;
}
std::int32_t AgoreKitHandler::enbleNetWorkTest() {
    return agoraKit_ ? agoraKit_->enableLastmileTest() : pf::kMediaResultNotReady;
}
std::int32_t AgoreKitHandler::disableNetWorkTest() {
    return agoraKit_ ? agoraKit_->disableLastmileTest() : pf::kMediaResultNotReady;
}

// ---- Engine events --------------------------------------------------------------------

void AgoreKitHandler::mediaEngineDidJoinedOfUid(std::uint64_t uid, std::int64_t elapsed) {
    // The fill function runs before the log call returns, so capturing the parameters by reference
    // is sound here and in the events below.
    saveLogWithKeywordTextExtendDicBlock("join", "媒体加入并通话成功", [&](nlohmann::json& e) { e["elapsed"] = elapsed; });
    if (auto d = delegate_.lock()) d->sessionDidJoinedOfUidElapsed(uid, elapsed);
}

void AgoreKitHandler::mediaEngineDidOfflineOfUid(std::uint64_t uid, std::uint64_t reason) {
    saveLogWithKeywordTextExtendDicBlock("off", "通话断掉", [&](nlohmann::json& e) { e["reason"] = reason; });
    if (auto d = delegate_.lock()) d->sessionDidOfflineOfUidReason(uid, reason);
}

void AgoreKitHandler::mediaEngineFirstLocalVideoFrame(ui::Size, std::int64_t) {
    if (auto d = delegate_.lock()) d->sessionRecieveFirstLocalVideoFrame();
}

void AgoreKitHandler::mediaEngineFirstRemoteVideoFrame(std::uint64_t uid, ui::Size, std::int64_t) {
    // The delegate takes signed ids, as the video setters do, so the engine's unsigned id is
    // converted.
    if (auto d = delegate_.lock()) d->sessionRecieveFirstRemoteVideoFrameByUid(static_cast<std::int64_t>(uid));
}

// Diagnostic output only; the delegate learns of the remote picture from
// mediaEngineFirstRemoteVideoFrame.
void AgoreKitHandler::mediaEngineFirstRemoteVideoDecoded(std::uint64_t uid, ui::Size size, std::int64_t) {
    std::fprintf(stderr, "first remote video frame decoded: %llu %dx%d\n", static_cast<unsigned long long>(uid),
                 static_cast<int>(size.width), static_cast<int>(size.height));
}

void AgoreKitHandler::mediaEngineDidVideoMuted(bool muted, std::uint64_t uid) {
    if (auto d = delegate_.lock()) d->sessionRecieveVideoMutedByUid(muted, static_cast<std::int64_t>(uid));
    saveLogWithKeywordTextExtendDicBlock("didVideoMuted", "Event of remote user video muted or unmuted",
                                         [&](nlohmann::json& e) {
                                             e["VideoMuted"] = muted;
                                             e["uid"] = uid;
                                         });
}

// The engine restored the connection by itself; this does not go through didJoin, so the
// loudspeaker choice and the success function are not repeated.
void AgoreKitHandler::mediaEngineDidRejoinChannel(const std::string& channel, std::uint64_t uid, std::int64_t elapsed) {
    saveLogWithKeywordTextExtendDicBlock("reconnect", "媒体重连", [&](nlohmann::json& e) {
        e["channel"] = channel;
        e["elapsed"] = elapsed;
        e["uid"] = uid;
    });
    if (auto d = delegate_.lock()) d->sessionDidRejoinChannelWithUidElapsed(channel, uid, elapsed);
}

void AgoreKitHandler::mediaEngineConnectionDidLost() {
    saveLogWithKeywordTextExtendDicBlock("connect_off", "与服务器链接断开");
    if (auto d = delegate_.lock()) d->sessionConnectionDidLost();
}

// Every error is logged, but only two codes go further. An expired channel key is passed to the
// delegate so that it can act on it. A failed start of the audio device may be caused by a missing
// microphone permission, so that is asked for before the delegate is told anything.
void AgoreKitHandler::mediaEngineDidOccurError(int code) {
    saveLogWithKeywordTextExtendDicBlock("connectError", "服务器链接出现错误",
                                         [&](nlohmann::json& e) { e["errorCode"] = code; });
    if (code == pf::kMediaErrorChannelKeyExpired) {
        if (auto d = delegate_.lock()) d->sessionChannelKeyOutOfDate();
        return;
    }
    if (code != pf::kMediaErrorAudioDeviceStart) return;
    auto& session = pf::AudioSession::sharedInstance();
    // Where the permission cannot be requested, the log entry above is the only trace of the
    // error.
    if (!session.canRequestRecordPermission()) return;
    std::weak_ptr<AgoreKitHandler> weak = weak_from_this();
    session.requestRecordPermission([weak](bool granted) {
        // The permission answer may arrive on another queue, so the work moves to the main one.
        // The handler is looked up there, as it can go away while the user is still deciding.
        pf::runOnMain([weak, granted] {
            auto self = weak.lock();
            if (!self) return;
            auto d = self->delegate_.lock();
            // With the permission granted, the microphone right is not the cause and the engine
            // error itself is reported. Without it, the delegate hears of the denial instead.
            if (granted) {
                if (d) d->sessionDidOccurError(pf::kMediaErrorAudioDeviceStart);
                self->saveLogWithKeywordTextExtendDicBlock("connectError", "麦克风有权限的通话引擎初始化失败");
            } else {
                if (d) d->seesionMicroPhoneDeny();
                self->saveLogWithKeywordTextExtendDicBlock("connectError", "没有麦克风权限");
            }
        });
    });
}

void AgoreKitHandler::mediaEngineAudioQualityOfUid(std::uint64_t, int quality, std::uint16_t delay, std::uint16_t lost) {
    // A negative quality becomes a huge unsigned number and counts as poor. A report below 4
    // returns here without using up the pause, so it cannot hide a poor one that follows.
    if (static_cast<unsigned>(quality) < kMediaSessionLoggedQuality || !isLogAudioQuality_) return;
    isLogAudioQuality_ = false;
    std::weak_ptr<AgoreKitHandler> weak = weak_from_this();
    // At most one entry is written per pause, whichever user it concerns. With reports of quality
    // 5 at 0 s, 6 at 1 s and 4 at 2.5 s, the first and third are logged, because the flag is set
    // again after 2 s.
    pf::runOnMainAfter(kMediaSessionQualityRearm, [weak] {
        if (auto self = weak.lock()) self->isLogAudioQuality_ = true;
    });
    saveLogWithKeywordTextExtendDicBlock("audioQuality", "通话质量", [&](nlohmann::json& e) {
        e["quality"] = static_cast<unsigned>(quality);
        e["delay"] = delay;
        e["lost"] = lost;
    });
}

}  // namespace kvr
