/*
 * Builds the account text of a lesson member and fills in the shown part of a member's identity.
 * Uid, role and media uid come from the account text, which ParticipantModel::setDisplayName takes
 * apart; applyAttributes then adds the shown fields through the schema.
 */
#include "BaseDatas/Model/ParticipantDisplayModel.h"

#include <nlohmann/json.hpp>

#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/ModelJsonCodec.h"
#include "BaseDatas/Model/UserModel.h"

namespace kvr {

using nlohmann::json;

const ModelSchema& ParticipantDisplayModel::schema() {
    using M = ParticipantDisplayModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("ParticipantDisplayModel", {
        {"uid", &M::uid_, kOptional},
        {"name", &M::name_, kOptional},
        {"role", &M::role_, kOptional},
        {"headImg", &M::headImg_, kOptional},
        {"schoolCode", &M::schoolCode_, kOptional},
        {"level", &M::level_, kOptional},
        {"agoreUid", &M::agoreUid_, kOptional},
    }));
    return s;
}

std::string ParticipantDisplayModel::accountTextOf(const std::string& uid, std::int64_t role, std::int64_t agoraUid) {
    // For uid "u7", role 4 and media uid 1001 this gives "u7_4_1001". ParticipantModel reads the
    // parts by position, so order and separator must stay the same on both sides.
    return uid + "_" + std::to_string(role) + "_" + std::to_string(agoraUid);
}

std::string ParticipantDisplayModel::getDiaplayNameJson() {
    auto user = VNTGlobal::sharedVNTGlobal()->userModel();
    if (!user) return "";
    return accountTextOf(user->uid().value_or(""), static_cast<std::int64_t>(user->role()), user->agoraUId());
}

void ParticipantDisplayModel::applyAttributes(const json& attributes) {
    if (!attributes.is_object()) return;
    // This list is what keeps a published role or id out; adding a key here lets members set that
    // field themselves.
    for (const char* key : {"name", "headImg", "schoolCode", "level"}) {
        auto it = attributes.find(key);
        // An absent or null key keeps the value already held, so a partial update clears nothing.
        if (it == attributes.end() || it->is_null()) continue;
        const FieldDef* field = schema().field(key);
        FieldValue value;
        // The value is stored only after it decoded to the field's type, so a failed decode leaves
        // the member unchanged.
        if (field && ModelJsonCodec::valueFromJson(*field, *it, value, nullptr)) field->set(*this, value);
    }
}

}  // namespace kvr
