#pragma once
// One answer of the homework detail: a white card with the answer's thumbnail (the
// annotated picture when there is one) and its text, and the teacher's mark over the
// card's top left corner. A tap on the thumbnail goes to the delegate.

#include <memory>

#include "Platform/UI/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
class LayoutConstraint;
}  // namespace ui

namespace kvr {

class AnswerItemModel;
class HomeworkAnswerCell;

class HomeworkAnswerCellDelegate {
public:
    virtual ~HomeworkAnswerCellDelegate() = default;
    virtual void imgClick(HomeworkAnswerCell& cell) = 0;
};

class HomeworkAnswerCell : public ui::TableViewCell {
public:
    static constexpr const char* kIdentifier = "Homework_AnswerItemTableCell_Identifier";

    static std::shared_ptr<HomeworkAnswerCell> initWithStyleReuseIdentifier(ui::TableViewCellStyle style,
                                                                            const std::string& reuseIdentifier) {
        return ui::make<HomeworkAnswerCell>(style, reuseIdentifier);
    }
    // The mark's themed picture by `checked`; none for an unmarked answer.
    static const char* markImageName(std::int64_t checked);

    std::shared_ptr<HomeworkAnswerCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<HomeworkAnswerCellDelegate>& delegate) { delegate_ = delegate; }
    const std::shared_ptr<ui::ImageView>& imgView() const { return imgView_; }
    const std::shared_ptr<ui::ImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<ui::View>& containerView() const { return containerView_; }
    const std::shared_ptr<AnswerItemModel>& model() const { return model_; }
    void setModel(const std::shared_ptr<AnswerItemModel>& model) { setModelLoadingPicture(model, true); }
    // The measuring row lays out without loading: a cancelled load of a shared address
    // must not touch the shown row's.
    void setModelLoadingPicture(const std::shared_ptr<AnswerItemModel>& model, bool loadPicture);
    // The row has a picture to show (an address that may be shown, or a local picture).
    bool hasPicture() const { return hasPicture_; }

    void imageTagGuest();

protected:
    HomeworkAnswerCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
        : ui::TableViewCell(style, reuseIdentifier) {}
    void init() override;

private:
    void initUI();

    std::weak_ptr<HomeworkAnswerCellDelegate> delegate_;
    std::shared_ptr<ui::ImageView> imgView_;
    std::shared_ptr<ui::ImageView> iconView_;
    std::shared_ptr<ui::Label> contentLabel_;
    std::shared_ptr<AnswerItemModel> model_;
    std::shared_ptr<ui::View> containerView_;
    std::shared_ptr<ui::LayoutConstraint> imgWidth_, imgHeight_, labelGap_;
    bool hasPicture_ = false;
};

}  // namespace kvr
