#pragma once
// The action buttons at the right end of the quiz answer sheet. One number, the style,
// picks the visible buttons; every tap goes to the delegate as its action code.
//   0 "发布测验"  1 "取消"  2 "提交"  3 "结束测验"/"退出"  4 "发布结果"  5 "查看题目"  6 "统计结果"
// Styles: 0 composing, 1 question on screen, 2 statistics on screen, 3 over, 4 answering.

#include <cstdint>
#include <memory>

#include "Platform/UI/View.h"

namespace ui {
class Button;
}  // namespace ui

namespace kvr {

class CourseExamOperationButtonsDelegate {
public:
    virtual ~CourseExamOperationButtonsDelegate() = default;
    virtual void courseExamOperationAction(long code) { (void)code; }
};

class CourseExamOperationButtons : public ui::View {
public:
    static std::shared_ptr<CourseExamOperationButtons> initWithType(std::uint64_t type) {
        return ui::make<CourseExamOperationButtons>(type);
    }

    std::uint64_t type() const { return type_; }
    void setType(std::uint64_t type) { type_ = type; }
    std::int64_t style() const { return style_; }
    // 0 to 4 set the visibility of every button; other values are only stored.
    void setStyle(std::int64_t style);
    bool selected() const { return selected_; }
    // Enables the main button of styles 0 and 4; only stored in the others.
    void setSelected(bool selected);
    bool canSendResult() const { return canSendResult_; }
    void setCanSendResult(bool canSendResult);
    std::shared_ptr<CourseExamOperationButtonsDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<CourseExamOperationButtonsDelegate>& delegate) { delegate_ = delegate; }

    const std::shared_ptr<ui::Button>& buttonCreate() const { return buttonCreate_; }
    const std::shared_ptr<ui::Button>& buttonCancel() const { return buttonCancel_; }
    const std::shared_ptr<ui::Button>& buttonSumit() const { return buttonSumit_; }
    const std::shared_ptr<ui::Button>& buttonEnd() const { return buttonEnd_; }
    const std::shared_ptr<ui::Button>& buttonResultSend() const { return buttonResultSend_; }
    const std::shared_ptr<ui::Button>& buttonQuestionLook() const { return buttonQuestionLook_; }
    const std::shared_ptr<ui::Button>& buttonResultLook() const { return buttonResultLook_; }
    // The button of an action code, none for others.
    std::shared_ptr<ui::Button> buttonForCode(long code) const;

    // The width the visible buttons take from the right edge, gaps included, in a row
    // of this height.
    ui::Float visibleWidthForHeight(ui::Float height) const;
    void layoutSubviews() override;

protected:
    explicit CourseExamOperationButtons(std::uint64_t type) : View(ui::Rect{}), type_(type) {}
    void init() override;

private:
    std::shared_ptr<ui::Button> makeButton(long code, const std::string& title, bool main);

    std::uint64_t type_ = 0;
    std::int64_t style_ = 0;
    bool selected_ = false;
    bool canSendResult_ = false;
    std::weak_ptr<CourseExamOperationButtonsDelegate> delegate_;
    std::shared_ptr<ui::Button> buttonCreate_, buttonCancel_, buttonSumit_, buttonEnd_, buttonResultSend_,
        buttonQuestionLook_, buttonResultLook_;
};

}  // namespace kvr
