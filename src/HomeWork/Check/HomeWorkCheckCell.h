#pragma once
// A page of the teacher's answer checking: a scrolling column with the answer picture (the
// annotated copy when there is one), the "添加批注" button over its top right corner and the
// answer's text under it. Taps on the picture and the button go to the delegate. The column
// is the pad's (the screen's width less 430, the list beside it and a margin), never wider
// than the page; a screen too narrow for that column uses the page's whole width.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HomeWork/Picture/HomeWorkImageView.h"
#include "Platform/UI/CollectionViewCell.h"

namespace ui {
class Button;
class Label;
class LayoutConstraint;
class ScrollView;
}  // namespace ui

namespace kvr {

class AnswerItemModel;

class HomeWorkCheckCellDelegate {
public:
    virtual ~HomeWorkCheckCellDelegate() = default;
    virtual void homeWorkCheckCellComment(const std::shared_ptr<AnswerItemModel>& answerModel) { (void)answerModel; }
    virtual void homeWorkCheckCellImageClick() {}
};

class HomeWorkCheckCell : public ui::CollectionViewCell, public HomeWorkImageViewDelegate {
public:
    static constexpr const char* kCommentTitle = "添加批注";

    static std::shared_ptr<HomeWorkCheckCell> create(const ui::Rect& frame = {}) {
        return ui::make<HomeWorkCheckCell>(frame);
    }
    // The address the page shows for an answer: its annotated picture, else its own, each
    // only when loadable; none without either.
    static std::optional<std::string> shownAddressOf(const AnswerItemModel& answer);
    // The column's width on a page of the given width; the picture is 60 narrower.
    static ui::Float columnWidthForPageWidth(ui::Float pageWidth);

    const std::shared_ptr<AnswerItemModel>& answerModel() const { return answerModel_; }
    void setAnswerModel(const std::shared_ptr<AnswerItemModel>& answerModel);
    std::shared_ptr<HomeWorkCheckCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<HomeWorkCheckCellDelegate>& delegate) { delegate_ = delegate; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<HomeWorkImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ui::Label>& label() const { return label_; }
    const std::shared_ptr<ui::Button>& buttonComment() const { return buttonComment_; }
    const std::vector<std::shared_ptr<ui::LayoutConstraint>>& constraintArrayWithImage();
    const std::vector<std::shared_ptr<ui::LayoutConstraint>>& constraintArrayWithOutImage();
    const std::shared_ptr<ui::LayoutConstraint>& constraintHeight() const { return constraintHeight_; }

    void resetScrollerViewContentSize();
    void actionComment();
    void handleTapGesture();
    void homeWorkImageLoadCompleted() override;
    void layoutSubviews() override;

protected:
    explicit HomeWorkCheckCell(const ui::Rect& frame) : ui::CollectionViewCell(frame) {}
    void init() override;

private:
    void initUI();
    bool hasPicture() const;
    // The column and picture widths follow the page's width.
    void fitColumnToWidth(ui::Float pageWidth);
    ui::Float pictureWidth() const;

    std::shared_ptr<AnswerItemModel> answerModel_;
    std::weak_ptr<HomeWorkCheckCellDelegate> delegate_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<HomeWorkImageView> imageView_;
    std::shared_ptr<ui::Label> label_;
    std::shared_ptr<ui::Button> buttonComment_;
    std::vector<std::shared_ptr<ui::LayoutConstraint>> constraintArrayWithImage_;
    std::vector<std::shared_ptr<ui::LayoutConstraint>> constraintArrayWithOutImage_;
    std::shared_ptr<ui::LayoutConstraint> constraintHeight_;
    std::shared_ptr<ui::LayoutConstraint> columnWidth_;
    std::shared_ptr<ui::LayoutConstraint> pictureWidth_;
};

}  // namespace kvr
