/*
 * An abstract set of controls that lets classroom code work without knowing the session class or
 * the media engine behind it. Switches return nothing, while the recording and network test calls
 * return a 32-bit result for the caller to check.
 */
#pragma once
// The classroom's controls of the lesson's audio and video.

#include <cstdint>
#include <memory>
#include <string>

namespace ui {
// A forward declaration is enough for shared_ptr parameters, so including this header does not
// pull in the view class.
class View;
}

namespace kvr {

class AudioControlInterface {
public:
    virtual ~AudioControlInterface() = default;
    // The flag is named muted here and enabled in the next method, so check the sense of the
    // argument at each call.
    virtual void setLoudSpeaker(bool muted) = 0;
    virtual void setSpeakerEnable(bool enabled) = 0;
    virtual void setSilentLocal(bool muted) = 0;
    virtual void stopPlayVideoStream() = 0;
    virtual void setVedioSend(bool send) = 0;
    virtual void setVedioRecieveWithUid(bool receive, std::int64_t uid) = 0;
    virtual void setVideoRemoteWithUid(const std::shared_ptr<ui::View>& view, std::int64_t uid) = 0;
    virtual void setVideoLocalWithUid(const std::shared_ptr<ui::View>& view, std::int64_t uid) = 0;
    virtual void assistantOrParentSetTeacherVideoRemoteWithTeaUid(const std::shared_ptr<ui::View>& view,
                                                                  std::int64_t teacherUid) = 0;
    virtual void assistantOrParentSetStudentVideoRemoteWithStuUid(const std::shared_ptr<ui::View>& view,
                                                                  std::int64_t studentUid) = 0;
    virtual std::int32_t startAudioRecord(const std::string& filePath) = 0;
    virtual std::int32_t stopAudioRecord() = 0;
    virtual std::int32_t audioStartRecordingService(const std::string& keyword) = 0;
    virtual std::int32_t audiostopRecordingService(const std::string& keyword) = 0;
    virtual std::int32_t enbleNetWorkTest() = 0;
    virtual std::int32_t disableNetWorkTest() = 0;
};

}  // namespace kvr
