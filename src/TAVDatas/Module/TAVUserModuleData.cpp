/*
 * Sends three user-service requests and converts their replies to typed values. For each one a
 * field object goes out, a handle turns the reply into a ResultList or a failure, and a success
 * block unpacks that list for the caller. Registration and study progress use ready-made
 * ModuleReply steps. Joining by invitation code has its own handle and also changes the shared
 * session, which it does before telling the caller.
 */
#include "TAVDatas/Module/TAVUserModuleData.h"

#include <nlohmann/json.hpp>

#include "BaseDatas/Helper/DataConfig.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/UserModel.h"
#include "RVUtils/NSCategory/NSDictionaryCategory.h"
#include "RVUtils/NSCategory/NSMutableDictionaryCategory.h"
#include "RVUtils/NSCategory/NSStringCategory.h"
#include "TAVDatas/Model/StudyProgressModel.h"
#include "TAVDatas/Model/TAVRegisterParams.h"
#include "BaseDatas/Module/ModuleReply.h"

namespace kvr {

using nlohmann::json;

std::string TAVUserModuleData::modulePath() const { return DataConfig::GET_USER_MODUL_PATH(); }

RequestTaskPtr TAVUserModuleData::requestTAVRegisterWithParamsStartSuccessFailure(
    const std::shared_ptr<TAVRegisterParams>& params, StartBlock start, AlertBlock success, FailureBlock failure) {
    return request(getRequstPath("register"), ModuleReply::fieldsOf(params),
                   ModuleReply::alertHandle(std::nullopt), start, ModuleReply::text(std::move(success)),
                   std::move(failure));
}

RequestTaskPtr TAVUserModuleData::requestStudyProgressStartSuccessFailure(StartBlock start, ProgressBlock success,
                                                                          FailureBlock failure) {
    return request(getRequstPath("studyInfo"), json::object(),
                   ModuleReply::modelHandle(StudyProgressModel::schema()), start,
                   ModuleReply::model<StudyProgressModel>(std::move(success)), std::move(failure));
}

RequestTaskPtr TAVUserModuleData::requestClassRoomInfoByInviteCodeStartSuccessFailure(
    const std::optional<std::string>& inviteCode, StartBlock start, JoinBlock success, FailureBlock failure) {
    json fields = json::object();
    // Without a code the key is left out and the request still goes, so refusing it is left to the
    // service.
    if (inviteCode) NSMutableDictionaryCategory::setKeyValue(fields, "inviteCode", json(*inviteCode));
    auto handle = [](const json& bizData) -> ResultList {
        const std::string courseId = NSDictionaryCategory::getNSStringValueWithKey(bizData, "courseId");
        // The two fields are checked differently: agoraUId has to be present, courseId has to be
        // non-empty. With agoraUId 0 and courseId "7" the reply is accepted; with courseId "" it
        // is a parse failure. A missing access_token does not fail the join.
        if (!NSDictionaryCategory::ContainsKey(bizData, "agoraUId") || NSStringCategory::isNullOrEmpty(courseId))
            return {false, std::string(ModuleReply::kParseFailed)};
        // The listener's own token opens that lesson's classroom calls; the parent has no account.
        return {true, NSDictionaryCategory::getLongLongValueWithKey(bizData, "agoraUId"), courseId,
                NSDictionaryCategory::getNSStringValueWithKey(bizData, "access_token")};
    };
    // The session changes on the main queue, where every reader of it runs, and only
    // when it holds nobody: a join never replaces a signed-in account.
    SuccessBlock joined = [success, failure](const ResultList& results) {
        // Positions count from the first value after the success flag: 0 is the media id, 1 the
        // lesson id, 2 the token. Keep the order and types in step with the handle's return.
        const auto agoraUId = ModuleReply::resultAt<std::int64_t>(results, 0);
        const auto courseId = ModuleReply::resultAt<std::string>(results, 1);
        auto session = VNTGlobal::sharedVNTGlobal();
        // Checked when the reply arrives, not when the request is sent, because someone may sign
        // in meanwhile.
        if (session->getIsLogin()) {
            if (failure) failure(kJoinWhileSignedIn);
            return;
        }
        auto parent = UserModel::initParentWithAgoraUid(agoraUId);
        const auto token = ModuleReply::resultAt<std::string>(results, 2);
        // The token is set before the parent enters the session, so readers never see the record
        // without a token it was given.
        if (!token.empty()) parent->setAccess_token(token);
        session->setUserModel(parent);
        if (success) success(agoraUId, courseId);
    };
    // The joined block holds its own copy of failure, so moving the original here does not empty
    // the one used for the signed-in case.
    return request(getRequstPath("joinClassroom"), fields, handle, start, std::move(joined), std::move(failure));
}

}  // namespace kvr
