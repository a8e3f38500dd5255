#pragma once
// The row of option keys of the quiz answer sheet ("A" to "D", or "是" and "否"). It keeps
// the selection as the list of key indexes that is published or sent as the answer.

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/UI/View.h"

namespace ui {
class Button;
}  // namespace ui

namespace kvr {

class CourseExamOperationSelectKeyDelegate {
public:
    virtual ~CourseExamOperationSelectKeyDelegate() = default;
    // The number of selected keys after a tap.
    virtual void courseExamOperationSelectKeySelect(long count) { (void)count; }
};

class CourseExamOperationSelectKey : public ui::View {
public:
    using Result = std::vector<std::uint64_t>;

    static std::shared_ptr<CourseExamOperationSelectKey> initWithType(std::uint64_t type) {
        return ui::make<CourseExamOperationSelectKey>(type);
    }

    std::uint64_t type() const { return type_; }
    void setType(std::uint64_t type) { type_ = type; }
    std::uint64_t keyCount() const { return keyCount_; }
    void setKeyCount(std::uint64_t keyCount) { keyCount_ = keyCount; }
    // Selected key indexes: one for single choice and yes/no, ascending for multiple choice.
    const Result& result() const { return result_; }
    // Shows a given answer and stops taking taps; the delegate is not told.
    void setResult(const Result& result);
    bool canEdit() const { return canEdit_; }
    void setCanEdit(bool canEdit);
    std::shared_ptr<CourseExamOperationSelectKeyDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<CourseExamOperationSelectKeyDelegate>& delegate) { delegate_ = delegate; }
    const std::vector<std::shared_ptr<ui::Button>>& keyButtons() const { return keys_; }

    // The width the keys need at a height: a gap before each key.
    ui::Float widthForHeight(ui::Float height) const;
    void keyClick(ui::Button& key);
    void layoutSubviews() override;

protected:
    explicit CourseExamOperationSelectKey(std::uint64_t type) : View(ui::Rect{}), type_(type) {}
    void init() override;

private:
    void markKey(ui::Button& key, bool selected);
    ui::Float keyWidthForHeight(ui::Float keyHeight) const;

    std::uint64_t type_ = 0;
    std::uint64_t keyCount_ = 0;
    Result result_;
    bool canEdit_ = true;
    std::weak_ptr<CourseExamOperationSelectKeyDelegate> delegate_;
    std::vector<std::shared_ptr<ui::Button>> keys_;
    std::weak_ptr<ui::Button> currentKey_;
};

}  // namespace kvr
