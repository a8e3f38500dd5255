#pragma once
// One member's answer to one quiz of a lesson; a member holds at most one per quiz.

#include <vector>

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class ReplyExamModel : public BaseModel {
public:
    using AnswerList = std::vector<std::uint64_t>;

    static std::shared_ptr<ReplyExamModel> create() { return std::make_shared<ReplyExamModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }
    static bool isInPublicDb() { return false; }

    // The stored text of an option list: sorted indexes without repeats, framed and
    // joined by "," (",0,2,"); "" for no options. Equal texts mean equal option sets.
    static std::string answerText(const AnswerList& answer);
    static AnswerList answerFromText(const std::string& text);
    // An option list from its JSON text (a quiz's right answer); items that are not
    // whole numbers from 0 are no options.
    static AnswerList answerFromJsonText(const OptText& json);

    // Milliseconds from the quiz's appearance to the answer; a negative span counts as 0.
    std::uint64_t consumeTime() const { return consumeTime_; }
    void setConsumeTime(std::int64_t milliseconds) {
        consumeTime_ = milliseconds < 0 ? 0 : std::uint64_t(milliseconds);
    }

    KVR_PROPERTY(OptText, courseId, setCourseId);
    KVR_PROPERTY(std::uint64_t, examOrder, setExamOrder);
    // The answering member's identity: user id and role joined by "_".
    KVR_PROPERTY(OptText, userId, setUserId);
    KVR_PROPERTY(OptText, displayName, setDisplayName);
    KVR_PROPERTY(OptText, userImage, setUserImage);
    KVR_PROPERTY(std::uint64_t, pageId, setPageId);
    KVR_PROPERTY(std::uint64_t, examType, setExamType);
    // Chosen option indexes, from 0.
    KVR_PROPERTY(AnswerList, answer, setAnswer);
    KVR_PROPERTY(OptDate, createTime, setCreateTime);

private:
    // Field-table views of the answer (column text, JSON list) and of the signed time.
    std::string storedAnswer() const { return answerText(answer_); }
    void setStoredAnswer(std::string text) { answer_ = answerFromText(text); }
    OptText answerJson() const;
    void setAnswerJson(OptText json);
    std::int64_t signedConsumeTime() const { return std::int64_t(consumeTime_); }

    std::uint64_t consumeTime_ = 0;
};

}  // namespace kvr
