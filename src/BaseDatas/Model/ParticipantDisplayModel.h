#pragma once
// The decoded identity of one live-lesson member. The account text on the signalling
// channel gives user id, role and media user id; the member's published attributes
// only add what is shown (name, avatar, school, level) and never change the role.

#include <nlohmann/json_fwd.hpp>

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class ParticipantDisplayModel : public BaseModel {
public:
    static std::shared_ptr<ParticipantDisplayModel> create() { return std::make_shared<ParticipantDisplayModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    // The signed-in user's account text "uid_role_mediaUid"; "" while signed out.
    static std::string getDiaplayNameJson();
    // "uid_role_mediaUid" of any user.
    static std::string accountTextOf(const std::string& uid, std::int64_t role, std::int64_t agoraUid);

    // Takes "name", "headImg", "schoolCode" and "level" of a member's attributes; any
    // other key (a role or id among them) is ignored. Values of the wrong kind are skipped.
    void applyAttributes(const nlohmann::json& attributes);

    KVR_PROPERTY(OptText, uid, setUid);
    KVR_PROPERTY(OptText, name, setName);
    // 1 teacher, 2 parent, 3 assistant, 4 student.
    KVR_PROPERTY(std::int32_t, role, setRole);
    KVR_PROPERTY(OptText, headImg, setHeadImg);
    KVR_PROPERTY(OptText, schoolCode, setSchoolCode);
    // As the member published it: shown, never a right.
    KVR_PROPERTY(std::int64_t, level, setLevel);
    KVR_PROPERTY(std::int64_t, agoreUid, setAgoreUid);
};

}  // namespace kvr
