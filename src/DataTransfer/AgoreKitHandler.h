/*
 * Ties three parties together: classroom code drives the session through AudioControlInterface,
 * the engine reports back through pf::MediaEngineDelegate, and the owner is reached through a
 * weakly held AgoraSessionDelegate. Instances come from the static factory and live in a
 * shared_ptr, which lets the session hand out weak references to itself. The inline setters only
 * store a value in its field; none of them touches the engine, so changing a key, role or profile
 * does not by itself alter a channel already joined.
 */
#pragma once
// The audio and video session of one live lesson over the media engine: configures and
// joins the lesson's media channel with its channel key, mutes and binds views for the
// classroom, follows the audio route for the loudspeaker, turns the engine's events into
// the owner's operations and writes operational records of the media module. Everything
// runs on the main queue. Keys are held in memory only and never logged.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "DataTransfer/AgoraSessionDelegate.h"
#include "DataTransfer/AudioControlInterface.h"
#include "Platform/Media/MediaEngine.h"

namespace kvr {

class UserModel;

// Where the session reaches the platform and the application; empty slots take their own
// (the process's engine, the session user).
struct MediaSessionEnvironment {
    // The receiver is a weak_ptr, so an engine that keeps it does not keep the session alive; a
    // strong pointer would close an ownership cycle through agoraKit_.
    std::function<std::shared_ptr<pf::MediaEngine>(const std::string& appId,
                                                   std::weak_ptr<pf::MediaEngineDelegate> receiver)>
        makeEngine;
    std::function<std::shared_ptr<UserModel>()> currentUser;
};

// The enable_shared_from_this base must stay public and works only while a shared_ptr owns the
// object. In a constructor or destructor shared_from_this throws std::bad_weak_ptr, so take self
// references after construction.
class AgoreKitHandler : public pf::MediaEngineDelegate,
                       public AudioControlInterface,
                       public std::enable_shared_from_this<AgoreKitHandler> {
public:
    static std::shared_ptr<AgoreKitHandler> initWithVendorKeyAndSignKey(const std::string& vendorKey,
                                                                       const std::string& signKey,
                                                                       MediaSessionEnvironment environment = {});
    ~AgoreKitHandler() override;

    void initAgoraKit();
    void joinChannelWithChannelNameAndSuccess(const std::string& channelName, std::function<void()> success);
    void leaveChannel();
    // Role 1 alone counts as broadcaster; the field's initial 2 gives false, as does any other
    // value.
    bool isBroadcaster() const { return clientRole_ == 1; }
    // The callback receives a JSON object by reference so that a caller can add its own fields. It
    // defaults to empty, and calling an empty std::function throws, so it has to be tested first.
    // Only the forward header of the JSON library is included here; a caller that passes a
    // callback needs the full one.
    void saveLogWithKeywordTextExtendDicBlock(const std::string& keyword, const std::string& text,
                                              const std::function<void(nlohmann::json&)>& fill = nullptr);

    // Fields.
    bool isLogAudioQuality() const { return isLogAudioQuality_; }
    void setIsLogAudioQuality(bool v) { isLogAudioQuality_ = v; }
    bool isNotAllowSpeak() const { return isNotAllowSpeak_; }
    void setIsNotAllowSpeak(bool v) { isNotAllowSpeak_ = v; }
    // Gives null when no owner was set or it is already gone, so test the result. The returned
    // shared_ptr keeps the owner alive while it is held.
    std::shared_ptr<AgoraSessionDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<AgoraSessionDelegate> d) { delegate_ = std::move(d); }
    // The string getters return references to the fields: a kept reference changes with the next
    // setter call and dangles once the session is destroyed, so copy the value to keep it.
    const std::string& channelKey() const { return channelKey_; }
    void setChannelKey(const std::string& v) { channelKey_ = v; }
    const std::string& recordingKey() const { return recordingKey_; }
    void setRecordingKey(const std::string& v) { recordingKey_ = v; }
    std::int64_t clientRole() const { return clientRole_; }
    void setClientRole(std::int64_t v) { clientRole_ = v; }
    std::int64_t videoProfile() const { return videoProfile_; }
    void setVideoProfile(std::int64_t v) { videoProfile_ = v; }
    const std::string& vendorKey() const { return vendorKey_; }
    void setVendorKey(const std::string& v) { vendorKey_ = v; }
    const std::string& signKey() const { return signKey_; }
    void setSignKey(const std::string& v) { signKey_ = v; }
    // The field starts null, so test the pointer before use.
    const std::shared_ptr<pf::MediaEngine>& agoraKit() const { return agoraKit_; }
    const std::shared_ptr<ui::View>& vedioView() const { return vedioView_; }
    const std::string& channelName() const { return channelName_; }
    void setChannelName(const std::string& v) { channelName_ = v; }
    std::int64_t uid() const { return uid_; }
    void setUid(std::int64_t v) { uid_ = v; }

    // AudioControlInterface.
    void setLoudSpeaker(bool muted) override;
    void setSpeakerEnable(bool enabled) override;
    void setSilentLocal(bool muted) override;
    void stopPlayVideoStream() override;
    void setVedioSend(bool send) override;
    void setVedioRecieveWithUid(bool receive, std::int64_t uid) override;
    void setVideoRemoteWithUid(const std::shared_ptr<ui::View>& view, std::int64_t uid) override;
    void setVideoLocalWithUid(const std::shared_ptr<ui::View>& view, std::int64_t uid) override;
    void assistantOrParentSetTeacherVideoRemoteWithTeaUid(const std::shared_ptr<ui::View>& view,
                                                          std::int64_t teacherUid) override;
    void assistantOrParentSetStudentVideoRemoteWithStuUid(const std::shared_ptr<ui::View>& view,
                                                          std::int64_t studentUid) override;
    std::int32_t startAudioRecord(const std::string& filePath) override;
    std::int32_t stopAudioRecord() override;
    std::int32_t audioStartRecordingService(const std::string& keyword) override;
    std::int32_t audiostopRecordingService(const std::string& keyword) override;
    std::int32_t enbleNetWorkTest() override;
    std::int32_t disableNetWorkTest() override;

    // The engine's events.
    void mediaEngineDidJoinedOfUid(std::uint64_t uid, std::int64_t elapsed) override;
    // Events carry the uid as unsigned 64-bit, while uid_ and the control methods use signed
    // 64-bit. Convert explicitly before comparing: in a mixed comparison -1 becomes
    // 18446744073709551615.
    void mediaEngineDidOfflineOfUid(std::uint64_t uid, std::uint64_t reason) override;
    void mediaEngineFirstLocalVideoFrame(ui::Size size, std::int64_t elapsed) override;
    void mediaEngineFirstRemoteVideoFrame(std::uint64_t uid, ui::Size size, std::int64_t elapsed) override;
    void mediaEngineFirstRemoteVideoDecoded(std::uint64_t uid, ui::Size size, std::int64_t elapsed) override;
    void mediaEngineDidVideoMuted(bool muted, std::uint64_t uid) override;
    void mediaEngineDidRejoinChannel(const std::string& channel, std::uint64_t uid, std::int64_t elapsed) override;
    void mediaEngineConnectionDidLost() override;
    void mediaEngineDidOccurError(int code) override;
    void mediaEngineAudioQualityOfUid(std::uint64_t uid, int quality, std::uint16_t delay, std::uint16_t lost) override;

private:
    // Being private, it rules out stack objects and std::make_shared, which constructs from
    // library code and would fail even when called in the factory.
    AgoreKitHandler() = default;
    void audioRouteChanged(std::uint64_t reason);
    void bindVideo(const std::shared_ptr<ui::View>& view, std::int64_t uid, bool local);
    void didJoin(const std::function<void()>& success);

    MediaSessionEnvironment env_;
    bool isLogAudioQuality_ = false;
    bool isNotAllowSpeak_ = false;
    // Weak so that an owner holding this session by shared_ptr does not form a cycle in which
    // neither is freed.
    std::weak_ptr<AgoraSessionDelegate> delegate_;
    std::string channelKey_, recordingKey_;
    std::int64_t clientRole_ = 2, videoProfile_ = 0;
    std::string vendorKey_, signKey_;
    std::shared_ptr<pf::MediaEngine> agoraKit_;
    std::shared_ptr<ui::View> vedioView_;
    std::string channelName_;
    std::int64_t uid_ = 0;
    bool observingRoute_ = false;
};

}  // namespace kvr
