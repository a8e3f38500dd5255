#include "BaseDatas/Helper/NetworkHelper.h"

#include <nlohmann/json.hpp>

#include "BaseDatas/Helper/DataConfig.h"
#include "BaseDatas/Helper/NetworkHelperInternal.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/FileUploadModel.h"
#include "BaseDatas/Model/FileUploadParam.h"
#include "BaseDatas/Model/ImageModel.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/HttpClient.h"
#include "Platform/Foundation/Json.h"
#include "Platform/UI/Image.h"
#include "RVUtils/NSCategory/NSDictionaryCategory.h"

using json = nlohmann::json;

namespace kvr {

// ---------------------------------------------------------------------------------------
// Uploads

std::vector<std::uint8_t> NetworkHelper::compressImage(const std::shared_ptr<ui::Image>& image, int* encodings) {
    int count = 0;
    int tenths = 9;
    std::vector<std::uint8_t> data;
    if (image) {
        data = image->jpegData(tenths / 10.0);
        ++count;
        while (data.size() > 1000000 && tenths > 1) {
            --tenths;
            data = image->jpegData(tenths / 10.0);
            ++count;
        }
    }
    if (encodings) *encodings = count;
    return data;
}

namespace {

std::string fieldText(const json& value) {
    if (value.is_string()) return value.get<std::string>();
    return dumpSafely(value);
}

std::vector<pf::HttpFormPart> formFields(const json& fields) {
    std::vector<pf::HttpFormPart> parts;
    if (!fields.is_object()) return parts;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (it->is_null()) continue;
        parts.push_back(pf::HttpFormPart::field(it.key(), fieldText(*it)));
    }
    return parts;
}

json fileServerFields(const std::string& uid, bool randomName) {
    return json{{"userId", uid}, {"dirId", 0}, {"productCode", "kvr"}, {"bizSystem", "kvr"},
                {"isRandomName", randomName ? 1 : 0}};
}

}  // namespace

std::optional<std::string> NetworkHelper::postImageSync(const std::string& url, const json& fields,
                                                        const std::shared_ptr<ui::Image>& image) {
    if (isNetworkKnownUnavailable()) {
        onMain([] { presenter().showToast(NetworkText::kNetworkUnavailable); });
        return std::nullopt;
    }
    auto jpeg = compressImage(image);
    auto parts = formFields(fields);
    parts.push_back(pf::HttpFormPart::fileData("file", std::string(jpeg.begin(), jpeg.end()), "image.jpg",
                                               "image/jpeg"));
    auto request = pf::HttpRequest::multipart(url, std::move(parts));
    request.timeout = kTimeout;
    request.totalTimeout = uploadDeadline();

    // Performed on this (background) thread: waiting for a completion posted to the
    // shared pool could starve it when every worker is itself uploading.
    pf::HttpResponse result = pf::HttpClient::create()->sendSync(request);
    if (auto failed = failureOf(result, isNetworkKnownUnavailable())) {
        KVR_TRACE("upload " + redactedUrl(url) + " failed: " + std::to_string(failed->code) + " " +
                  failed->description);
        return std::nullopt;
    }
    return result.body;
}

std::shared_ptr<ImageModel> NetworkHelper::requestForUploadImageSyncParams(const std::shared_ptr<ui::Image>& image,
                                                                           json* params) {
    return sharedNetworkHelper()->uploadImageSync(image, params);
}

std::shared_ptr<ImageModel> NetworkHelper::uploadImageSync(const std::shared_ptr<ui::Image>& image, json* params) {
    json local = json::object();
    json& fields = params ? *params : local;
    insertUserInfoToDictionary(fields);
    auto body = postImageSync(urlForModule(DataConfig::GET_UPLOAD_IMAGE_PATH()), fields, image);
    if (!body) return nullptr;
    json reply = pf::Json::parse(*body).value_or(json(json::value_t::discarded));
    if (reply.is_discarded() || !reply.is_object()) return nullptr;
    if (NSDictionaryCategory::getNSStringValueWithKey(reply, "rtnCode") != kCodeSuccess) return nullptr;
    if (!NSDictionaryCategory::ContainsKey(reply, "bizData")) return nullptr;
    const json& bizData = reply["bizData"];
    auto model = ImageModel::create();
    model->setOriginal(NSDictionaryCategory::getNSStringValueWithKey(bizData, "originalUrl"));
    model->setThumb(NSDictionaryCategory::getNSStringValueWithKey(bizData, "thumbUrl"));
    return model;
}

std::shared_ptr<ImageModel> NetworkHelper::requestUploadImageToVivoSync(const std::shared_ptr<ui::Image>& image) {
    return sharedNetworkHelper()->uploadImageToVivoSync(image);
}

std::shared_ptr<ImageModel> NetworkHelper::uploadImageToVivoSync(const std::shared_ptr<ui::Image>& image) {
    // The file server files everything under the signed-in user.
    auto who = sessionUser();
    if (!who) return nullptr;
    auto body = postImageSync(DataConfig::GET_BASE_VIVO_URL() + DataConfig::GET_VIVO_UPLOAD_FILE_PATH(),
                              fileServerFields(who->uid.value_or(""), true), image);
    if (!body) return nullptr;
    json reply = pf::Json::parse(*body).value_or(json(json::value_t::discarded));
    if (reply.is_discarded() || !reply.is_object()) return nullptr;
    if (NSDictionaryCategory::getNSStringValueWithKey(reply, "rtnCode") != kCodeSuccess) return nullptr;
    auto biz = reply.find("bizData");
    if (biz == reply.end() || !biz->is_object() || !biz->contains("file")) return nullptr;
    auto record = BaseModel::modelWithJson<FileUploadModel>((*biz)["file"]);
    if (!record) return nullptr;
    auto model = ImageModel::create();
    model->setOriginal(record->fileUrl());
    model->setThumb(record->fileUrl());
    return model;
}

RequestTaskPtr NetworkHelper::requestUploadFileHandleProgressSuccessFailure(
    const std::shared_ptr<FileUploadParam>& param, HandleBlock handle, ProgressBlock progress, SuccessBlock success,
    FailureBlock failure) {
    return sharedNetworkHelper()->requestUploadFile(param, std::move(handle), std::move(progress),
                                                    std::move(success), std::move(failure));
}

RequestTaskPtr NetworkHelper::requestUploadFile(const std::shared_ptr<FileUploadParam>& param, HandleBlock handle,
                                                ProgressBlock progress, SuccessBlock success, FailureBlock failure) {
    if (isNetworkKnownUnavailable()) {
        onMain([] { presenter().showToast(NetworkText::kNetworkUnavailable); });
        return nullptr;
    }
    auto call = std::make_shared<Call>();
    call->handle = std::move(handle);
    call->success = std::move(success);
    call->failure = std::move(failure);
    auto who = sessionUser();
    if (!who || !param) {
        // Nothing to file the upload under: fail without sending.
        call->deliverFailure(!who ? "用户未登录" : NetworkText::kReadDataError);
        return nullptr;
    }
    call->url = DataConfig::GET_BASE_VIVO_URL() + DataConfig::GET_VIVO_UPLOAD_FILE_PATH();
    auto parts = formFields(fileServerFields(who->uid.value_or(""), param->isRandomName()));
    parts.push_back(pf::HttpFormPart::fileData("file", param->data(), param->fileName(),
                                               FileUploadParam::getFileMineTypeString(param->mineType())));
    auto request = pf::HttpRequest::multipart(call->url, std::move(parts));
    request.timeout = kTimeout;
    request.totalTimeout = uploadDeadline();
    KVR_TRACE("upload " + call->url + " " + param->fileName());

    pf::HttpClient::Progress onProgress;
    if (progress) {
        auto task = call->task;
        onProgress = [progress, task](std::int64_t sent, std::int64_t total) {
            onMain([progress, task, sent, total] {
                if (!task->isCancelled()) progress(sent, total);
            });
        };
    }
    std::weak_ptr<NetworkHelper> weak = weak_from_this();
    auto http = pf::HttpClient::create()->send(
        std::move(request),
        [weak, call](const pf::HttpResponse& response) {
            auto self = weak.lock();
            if (!self) return;
            if (call->task->isCancelled()) {
                call->deliverNothing();
                return;
            }
            if (auto failed = failureOf(response, self->isNetworkKnownUnavailable())) {
                if (failed->code == -999) {
                    call->deliverNothing();
                    return;
                }
                call->deliverFailure(failed->description);
                return;
            }
            json reply = pf::Json::parse(response.body).value_or(json(json::value_t::discarded));
            if (reply.is_discarded() || !reply.is_object()) {
                call->deliverFailure(NetworkText::kUnknownError);
                return;
            }
            if (NSDictionaryCategory::getNSStringValueWithKey(reply, "rtnCode") != kCodeSuccess) {
                call->deliverFailure(replyMessageOf(reply));
                return;
            }
            auto biz = reply.find("bizData");
            json bizData = biz != reply.end() ? *biz : json();
            ResultList list;
            try {
                list = call->handle ? call->handle(bizData) : ResultList{true};
            } catch (...) {
                call->deliverFailure(NetworkText::kReadDataError);
                return;
            }
            if (!list.empty() && isTruthy(list[0])) {
                ResultList values;
                if (list.size() == 3)
                    values = {list[1], list[2]};
                else if (list.size() >= 2)
                    values = {list[1]};
                call->deliverSuccess(std::move(values));
                return;
            }
            call->deliverFailure(failureText(list));
        },
        pf::DispatchQueue::global(), onProgress);
    call->task->setCurrent(http);
    return call->task;
}

}  // namespace kvr
