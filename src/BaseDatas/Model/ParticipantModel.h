#pragma once
// One member of a live lesson as the channel keeps it: the account text it is found
// by, the decoded identity, the chat-mute flag and a render view of its own.

#include "BaseDatas/Model/BaseModel.h"

namespace ui {
class View;
}

namespace kvr {

class ParticipantDisplayModel;

class ParticipantModel : public BaseModel {
public:
    static std::shared_ptr<ParticipantModel> create() { return std::make_shared<ParticipantModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    // The account text as received. Three or more "_"-separated parts replace the
    // decoded identity (uid, role, media uid; further parts ignored); a blank text or
    // fewer parts keep the earlier one.
    const OptText& displayName() const { return displayName_; }
    void setDisplayName(OptText accountText);

    // From the decoded identity, else from the encoded user name.
    std::string getUName() const;
    std::string getURole() const;
    std::string getUAvatar() const;
    bool getIsTeacher() const;
    bool getIsParent() const;
    bool getIsAssitant() const;
    bool getIsStudent() const;
    // Field of the encoded user name: 0 name, 1 role code, 2 avatar URL on the picture
    // CDN; "" for any other index and for a name that does not decode to three parts.
    std::string getDataWithIndex(std::int32_t index) const;

    // Places the render view into the view, below its other subviews (nullptr takes it
    // out but keeps it). Main thread only.
    void setSuperView(const std::shared_ptr<ui::View>& superView);
    // Takes the render view out and drops it.
    void stopRender();

    bool isSended() const { return sended_; }
    void setSended(bool sended) { sended_ = sended; }

    // The key by which the channel finds and removes the member.
    KVR_PROPERTY(OptText, userUri, setUserUri);
    // Base64 of "name,role,avatarPath" with "+", "/", "=" written "_plus", "_slash", "_equal".
    KVR_PROPERTY(OptText, username, setUsername);
    KVR_PROPERTY(std::int32_t, userRole, setUserRole);
    KVR_PROPERTY(OptText, renderId, setRenderId);
    KVR_PROPERTY(std::int64_t, confState, setConfState);
    KVR_PROPERTY(std::int32_t, picSize, setPicSize);
    KVR_PROPERTY(std::int32_t, frameRate, setFrameRate);
    KVR_PROPERTY(std::int32_t, volume, setVolume);
    KVR_PROPERTY(std::shared_ptr<ParticipantDisplayModel>, displayModel, setDisplayModel);
    // Muted in the lesson chat.
    KVR_PROPERTY(bool, isBlocked, setIsBlocked);

private:
    bool sended_ = false;
    OptText displayName_;
    std::shared_ptr<ui::View> renderView_;
};

}  // namespace kvr
