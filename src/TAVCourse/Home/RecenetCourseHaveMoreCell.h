/*
 * Declares a fixed-height row whose button tap is reported through a one-method delegate; the cell
 * owns the button but not the delegate.
 */
#pragma once
// The last row of the recent lessons while more can be shown: one "更多课程…" button.

#include <memory>
#include <string>

#include "Platform/UI/TableViewCell.h"

namespace ui {
class Button;
}

namespace kvr {

class RecenetCourseHaveMoreCell;

class RecenetCourseHaveMoreCellDelegeta {
public:
    virtual ~RecenetCourseHaveMoreCellDelegeta() = default;
    // Receives the cell itself, so one delegate can tell several cells apart.
    virtual void cellMoreButtonClicked(RecenetCourseHaveMoreCell& cell) = 0;
};

class RecenetCourseHaveMoreCell : public ui::TableViewCell {
public:
    // init gives the cell's own frame this height; the button takes 7 less than the content view's
    // height.
    static constexpr ui::Float kRowHeight = 49;

    static std::shared_ptr<RecenetCourseHaveMoreCell> create(ui::TableViewCellStyle style,
                                                             const std::string& reuseIdentifier) {
        return ui::make<RecenetCourseHaveMoreCell>(style, reuseIdentifier);
    }

    std::shared_ptr<RecenetCourseHaveMoreCellDelegeta> delegate() const { return delegate_.lock(); }
    // Takes no ownership: the caller must hold the delegate elsewhere, or delegate() returns null
    // and taps are dropped.
    void setDelegate(const std::weak_ptr<RecenetCourseHaveMoreCellDelegeta>& delegate) { delegate_ = delegate; }
    const std::shared_ptr<ui::Button>& moreButton() const { return moreButton_; }

    void moreButtonClicked();
    void layoutSubviews() override;

protected:
    RecenetCourseHaveMoreCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
        : TableViewCell(style, reuseIdentifier) {}
    void init() override;

private:
    std::weak_ptr<RecenetCourseHaveMoreCellDelegeta> delegate_;
    std::shared_ptr<ui::Button> moreButton_;
};

}  // namespace kvr
