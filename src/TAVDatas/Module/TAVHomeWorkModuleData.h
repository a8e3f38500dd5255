#pragma once
// The homework service client ("homework/"): a user's homework list and one homework's
// detail, a student's answer pictures, and a teacher's marks, annotated pictures and
// closing of a homework; also the state filter menu of the homework list.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BaseDatas/Module/BaseModuleData.h"

namespace kvr {

class NameValueModel;
class HomeWorkModel;
class HomeWorkDetailModel;
class HomeWorkParam;
class UploadAnswerParam;
class CheckAnswerParam;
class UploadPicRemarkParam;

class TAVHomeWorkModuleData : public BaseModuleData {
public:
    using ListBlock = std::function<void(const std::vector<std::shared_ptr<HomeWorkModel>>& list)>;
    // The list and how many items the server sent, those left out included: a page is
    // full by what was sent.
    using PageBlock =
        std::function<void(const std::vector<std::shared_ptr<HomeWorkModel>>& list, std::size_t sent)>;
    using DetailBlock = std::function<void(const std::shared_ptr<HomeWorkDetailModel>& detail)>;
    using AlertBlock = std::function<void(const std::string& alert)>;

    static std::shared_ptr<TAVHomeWorkModuleData> sharedTAVHomeWorkModuleData() {
        return sharedInstance<TAVHomeWorkModuleData>();
    }
    // Direct creation; nullptr once the shared instance exists.
    static std::shared_ptr<TAVHomeWorkModuleData> create() { return allocInstance<TAVHomeWorkModuleData>(); }
    std::string modulePath() const override;

    // "list": items that do not map are left out; no "items" is an empty list. Only the
    // newest list request's reply is delivered.
    RequestTaskPtr requestMyHomeWorkListStartSuccessFailure(const std::shared_ptr<HomeWorkParam>& param,
                                                            StartBlock start, ListBlock success,
                                                            FailureBlock failure);
    RequestTaskPtr requestMyHomeWorkListStartSuccessFailure(const std::shared_ptr<HomeWorkParam>& param,
                                                            StartBlock start, PageBlock success,
                                                            FailureBlock failure);
    // "detail": the whole reply as one homework, or "数据解析失败".
    RequestTaskPtr requestHomeWorkDetailWithIdStartSuccessFailure(const std::string& homeworkId, StartBlock start,
                                                                  DetailBlock success, FailureBlock failure);
    // "uploadAnswer": the photos go up first, one after another on a global queue; the
    // first that fails ends it with "上传图片失败" and nothing is sent.
    void uploadAnswerToServerWithStartSuccessFailure(const std::shared_ptr<UploadAnswerParam>& param,
                                                     StartBlock start, AlertBlock success, FailureBlock failure);
    // "check", "remark", "done": the server's "alert" confirmation.
    RequestTaskPtr teacherCheckedAnswerStartSuccessFailure(const std::shared_ptr<CheckAnswerParam>& param,
                                                           StartBlock start, AlertBlock success,
                                                           FailureBlock failure);
    RequestTaskPtr teacherUploadPicRemarkStartSuccessFailure(const std::shared_ptr<UploadPicRemarkParam>& param,
                                                             StartBlock start, AlertBlock success,
                                                             FailureBlock failure);
    RequestTaskPtr teacherUpdateHomeworkCheckedStartSuccessFailure(const std::string& homeworkId, StartBlock start,
                                                                   AlertBlock success, FailureBlock failure);

    // The state filter: "全部类型" then the three states in the student's or the
    // teacher's words.
    std::vector<std::shared_ptr<NameValueModel>> getAllHomeworkStatusList() const;

    // The tablet user centre's chosen-menu flag; main queue only.
    bool homeworkMenuIsSelected() const { return homeworkMenuIsSelected_; }
    void setHomeworkMenuIsSelected(bool value) { homeworkMenuIsSelected_ = value; }

protected:
    TAVHomeWorkModuleData() = default;
    friend class BaseModuleData;

private:
    bool homeworkMenuIsSelected_ = false;
};

}  // namespace kvr
