/*
 * Declares the row and the interface through which it reports button taps. The owner sets the
 * delegate and passes a model to setProgressCellValue, which can be repeated whenever the row is
 * reused.
 */
#pragma once
// The study-progress row: "总学习进度", hours taken of all hours, a bar, and the book and
// buy buttons whose taps go to the row's delegate.

#include <memory>
#include <string>

#include "Platform/UI/TableViewCell.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

namespace kvr {

class RLProgressView;
class RealLineView;
class StudyProgressModel;

// Implemented by whoever handles the taps; the button passed in is told apart by its tag.
class StudyProgressCellDelegate {
public:
    virtual ~StudyProgressCellDelegate() = default;
    // Tag 1 the book button, 2 the buy button.
    virtual void progressViewButtonClicked(ui::Button& button) = 0;
};

class StudyProgressCell : public ui::TableViewCell {
public:
    static std::shared_ptr<StudyProgressCell> initWithStyleReuseIdentifier(ui::TableViewCellStyle style,
                                                                           const std::string& reuseIdentifier) {
        return ui::make<StudyProgressCell>(style, reuseIdentifier);
    }
    static ui::Float getContentCellHeight();

    // Accepts null, which resets the row to 0/0 and an empty bar.
    void setProgressCellValue(const std::shared_ptr<StudyProgressModel>& model);
    void buttonClicked(ui::Button& button);

    // The ratio of lessons taken to all lessons, 0 until a model with lessons is set.
    double progress() const { return progress_; }
    // Null when no delegate was set or it has been destroyed, so check the result before use.
    std::shared_ptr<StudyProgressCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<StudyProgressCellDelegate>& delegate) { delegate_ = delegate; }

    // These create their view on first call, so they are not const and can be used before init has
    // added the views.
    const std::shared_ptr<RLProgressView>& progressView();
    const std::shared_ptr<ui::Label>& titleLB();
    const std::shared_ptr<ui::Label>& progressLB();
    const std::shared_ptr<RealLineView>& lineView();
    const std::shared_ptr<ui::Button>& buyBtn();
    const std::shared_ptr<ui::Button>& appointBtn();

    void layoutSubviews() override;

protected:
    StudyProgressCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
        : ui::TableViewCell(style, reuseIdentifier) {}
    void init() override;

private:
    std::shared_ptr<ui::Button> makeButton(const std::string& title, long tag, const std::string& imageName);

    double progress_ = 0;
    // The phone values; init replaces them with 50 and 15 on a tablet.
    double cellPaddingLeft_ = 15;
    double padding_ = 10;
    std::shared_ptr<RLProgressView> progressView_;
    std::shared_ptr<ui::Label> titleLB_;
    std::shared_ptr<ui::Label> progressLB_;
    std::shared_ptr<RealLineView> lineView_;
    std::shared_ptr<ui::Button> buyBtn_;
    std::shared_ptr<ui::Button> appointBtn_;
    // Weak, so the row does not keep its delegate alive; the delegate's owner must hold it
    // elsewhere.
    std::weak_ptr<StudyProgressCellDelegate> delegate_;
};

}  // namespace kvr
