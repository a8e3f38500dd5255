#include "TAVDatas/Module/TAVHomeWorkModuleData.h"

#include <nlohmann/json.hpp>

#include "BaseDatas/Helper/DataConfig.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/ImageModel.h"
#include "BaseDatas/Model/NameValueModel.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/UI/Image.h"
#include "RVUtils/NSCategory/NSMutableDictionaryCategory.h"
#include "TAVDatas/Model/CheckAnswerParam.h"
#include "TAVDatas/Model/HomeWorkDetailModel.h"
#include "TAVDatas/Model/HomeWorkModel.h"
#include "TAVDatas/Model/HomeWorkParam.h"
#include "TAVDatas/Model/UploadAnswerParam.h"
#include "TAVDatas/Model/UploadPicRemarkParam.h"
#include "BaseDatas/Module/ModuleReply.h"

namespace kvr {

using nlohmann::json;

namespace {

json homeworkIdFields(const std::string& homeworkId) {
    json fields = json::object();
    NSMutableDictionaryCategory::setKeyValue(fields, "homeworkId", json(homeworkId));
    return fields;
}

HandleBlock confirmationHandle() { return ModuleReply::alertHandle(std::string(ModuleReply::kParseFailed)); }

}  // namespace

std::string TAVHomeWorkModuleData::modulePath() const { return DataConfig::GET_HOMEWORK_MODUL_PATH(); }

RequestTaskPtr TAVHomeWorkModuleData::requestMyHomeWorkListStartSuccessFailure(
    const std::shared_ptr<HomeWorkParam>& param, StartBlock start, ListBlock success, FailureBlock failure) {
    PageBlock page;
    if (success)
        page = [success = std::move(success)](const std::vector<std::shared_ptr<HomeWorkModel>>& list, std::size_t) {
            success(list);
        };
    return requestMyHomeWorkListStartSuccessFailure(param, std::move(start), std::move(page), std::move(failure));
}

RequestTaskPtr TAVHomeWorkModuleData::requestMyHomeWorkListStartSuccessFailure(
    const std::shared_ptr<HomeWorkParam>& param, StartBlock start, PageBlock success, FailureBlock failure) {
    auto handle = [](const json& bizData) -> ResultList {
        auto list = ModuleReply::itemsOf(bizData, HomeWorkModel::schema());
        if (!list) return {false, std::string(ModuleReply::kParseFailed)};
        // itemsOf gave a list: "items" is absent, null or a list.
        std::size_t sent = 0;
        if (bizData.is_object())
            if (auto items = bizData.find("items"); items != bizData.end() && items->is_array()) sent = items->size();
        return {true, *list, sent};
    };
    SuccessBlock delivered;
    if (success)
        delivered = [success = std::move(success)](const ResultList& r) {
            success(ModuleReply::modelsAt<HomeWorkModel>(r, 0), ModuleReply::resultAt<std::size_t>(r, 1));
        };
    // A late page of an older request never replaces a fresher one.
    auto ticket = listGenerations()->begin("list", param ? param->pageNo() : 0);
    return request(getRequstPath("list"), ModuleReply::fieldsOf(param), handle, start,
                   listGenerations()->latestOnly(ticket, std::move(delivered)),
                   listGenerations()->latestOnly(ticket, std::move(failure)));
}

RequestTaskPtr TAVHomeWorkModuleData::requestHomeWorkDetailWithIdStartSuccessFailure(const std::string& homeworkId,
                                                                                     StartBlock start,
                                                                                     DetailBlock success,
                                                                                     FailureBlock failure) {
    return request(getRequstPath("detail"), homeworkIdFields(homeworkId),
                   ModuleReply::modelHandle(HomeWorkDetailModel::schema()), start,
                   ModuleReply::model<HomeWorkDetailModel>(std::move(success)), std::move(failure));
}

void TAVHomeWorkModuleData::uploadAnswerToServerWithStartSuccessFailure(const std::shared_ptr<UploadAnswerParam>& param,
                                                                        StartBlock start, AlertBlock success,
                                                                        FailureBlock failure) {
    if (start) start();
    const std::string path = getRequstPath("uploadAnswer");
    // The caller's parameter is read and written on the main queue only: the
    // background work gets the pictures and hands the addresses back.
    struct Picture {
        std::shared_ptr<AnswerImageModel> item;
        std::shared_ptr<ui::Image> image;
        std::optional<std::string> address;
    };
    auto pictures = std::make_shared<std::vector<Picture>>();
    if (param)
        for (const auto& item : param->items())
            if (item && item->image()) pictures->push_back({item, item->image(), std::nullopt});
    pf::dispatchAsyncGlobal([path, param, pictures, success = std::move(success),
                             failure = std::move(failure)]() mutable {
        bool uploaded = true;
        for (auto& picture : *pictures) {
            auto stored = NetworkHelper::requestUploadImageToVivoSync(picture.image);
            if (!stored) {
                uploaded = false;
                break;
            }
            picture.address = stored->original();
        }
        pf::dispatchAsyncMain([path, param, pictures, uploaded, success = std::move(success),
                               failure = std::move(failure)]() mutable {
            for (auto& picture : *pictures)
                if (picture.address) picture.item->setPicUrl(*picture.address);
            if (!uploaded) {
                if (failure) failure(ModuleReply::kUploadImageFailed);
                return;
            }
            NetworkHelper::requestForModuleParamsHandleSuccessFailure(path, ModuleReply::fieldsOf(param),
                                                                      confirmationHandle(),
                                                                      ModuleReply::text(std::move(success)),
                                                                      std::move(failure));
        });
    });
}

RequestTaskPtr TAVHomeWorkModuleData::teacherCheckedAnswerStartSuccessFailure(
    const std::shared_ptr<CheckAnswerParam>& param, StartBlock start, AlertBlock success, FailureBlock failure) {
    return request(getRequstPath("check"), ModuleReply::fieldsOf(param), confirmationHandle(), start,
                   ModuleReply::text(std::move(success)), std::move(failure));
}

RequestTaskPtr TAVHomeWorkModuleData::teacherUploadPicRemarkStartSuccessFailure(
    const std::shared_ptr<UploadPicRemarkParam>& param, StartBlock start, AlertBlock success, FailureBlock failure) {
    return request(getRequstPath("remark"), ModuleReply::fieldsOf(param), confirmationHandle(), start,
                   ModuleReply::text(std::move(success)), std::move(failure));
}

RequestTaskPtr TAVHomeWorkModuleData::teacherUpdateHomeworkCheckedStartSuccessFailure(const std::string& homeworkId,
                                                                                      StartBlock start,
                                                                                      AlertBlock success,
                                                                                      FailureBlock failure) {
    return request(getRequstPath("done"), homeworkIdFields(homeworkId), confirmationHandle(), start,
                   ModuleReply::text(std::move(success)), std::move(failure));
}

std::vector<std::shared_ptr<NameValueModel>> TAVHomeWorkModuleData::getAllHomeworkStatusList() const {
    auto entry = [](const char* name, int modelId) { return json{{name, modelId}}; };
    const bool student = VNTGlobal::sharedVNTGlobal()->getIsStudent();
    json menu = json::array();
    menu.push_back(entry("全部类型", 0));
    menu.push_back(entry(student ? "未提交" : "学生未提交", 1));
    menu.push_back(entry(student ? "已提交" : "待批改", 2));
    menu.push_back(entry(student ? "已完成" : "已批改", 3));
    return conversionMenuListDataWith(menu);
}

}  // namespace kvr
