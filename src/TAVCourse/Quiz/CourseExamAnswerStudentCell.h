#pragma once
// One row of the quiz ranking: a medal (places 1 to 3) or the place number, the round
// avatar, the name and the answer time.

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/UI/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace kvr {

class ExamRankUser;

class CourseExamAnswerStudentCell : public ui::TableViewCell {
public:
    static std::shared_ptr<CourseExamAnswerStudentCell> initWithStyleReuseIdentifier(
        ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
        return ui::make<CourseExamAnswerStudentCell>(style, reuseIdentifier);
    }

    // "mm:ss" of an answer time in milliseconds (minutes modulo 60).
    static std::string timeText(std::uint64_t milliseconds);

    bool fullScreen() const { return fullScreen_; }
    void setFullScreen(bool fullScreen);
    std::int64_t number() const { return number_; }
    // Place counted from 0.
    void setNumber(std::int64_t number);
    const std::shared_ptr<ExamRankUser>& examRankUser() const { return examRankUser_; }
    void setExamRankUser(const std::shared_ptr<ExamRankUser>& user);
    double fontFloat() const;

    const std::shared_ptr<ui::ImageView>& imageViewLogo() const { return imageViewLogo_; }
    const std::shared_ptr<ui::ImageView>& imageViewAvatar() const { return imageViewAvatar_; }
    const std::shared_ptr<ui::Label>& labelNumber() const { return labelNumber_; }
    const std::shared_ptr<ui::Label>& labelName() const { return labelName_; }
    const std::shared_ptr<ui::Label>& labelTime() const { return labelTime_; }
    void layoutSubviews() override;

protected:
    CourseExamAnswerStudentCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
        : TableViewCell(style, reuseIdentifier) {}
    void init() override;

private:
    bool fullScreen_ = false;
    std::int64_t number_ = 0;
    std::shared_ptr<ExamRankUser> examRankUser_;
    std::shared_ptr<ui::View> container_;
    std::shared_ptr<ui::ImageView> imageViewLogo_, imageViewAvatar_;
    std::shared_ptr<ui::Label> labelNumber_, labelName_, labelTime_;
};

}  // namespace kvr
