/*
 * Carries an answer model and a list position through a reusable row, and turns the inner view's
 * callbacks into callbacks that name the row. The list has to set delegate, index path and model
 * each time it hands out a cell, since a reused one still holds the values of its former row.
 */
#pragma once
// One row of the answer composition: an answer item's view filling the row (rounded on a
// pad). It copies the typed text into its item and passes the view's events on with its
// position in the list.

#include <memory>

#include "HomeWork/Compose/AnswerItemView.h"
#include "Platform/UI/IndexPath.h"
#include "Platform/UI/TableViewCell.h"

namespace kvr {

class AnswerImageModel;
class AnswerItemTableCell;

class AnswerItemTableCellDelegate {
public:
    virtual ~AnswerItemTableCellDelegate() = default;
    virtual void answerItemTableCellAddImageBtnClicked(AnswerItemTableCell& cell, ui::Button& button) = 0;
    virtual void answerItemTableCellTextViewDidChange(AnswerItemTableCell& cell, LimitTextView& textView) = 0;
    // Has an empty body, so a receiver that need not react to the start of editing can leave it
    // out; the other two are pure and must be written.
    virtual void answerItemTableCellTextViewDidBeginEditing(AnswerItemTableCell& cell, LimitTextView& textView) {
        (void)cell, (void)textView;
    }
};

class AnswerItemTableCell : public ui::TableViewCell, public AnswerItemViewDelegate {
public:
    static std::shared_ptr<AnswerItemTableCell> initWithStyleReuseIdentifier(ui::TableViewCellStyle style,
                                                                            const std::string& reuseIdentifier) {
        return ui::make<AnswerItemTableCell>(style, reuseIdentifier);
    }

    const std::shared_ptr<AnswerItemView>& answerView();
    const ui::IndexPath& indexPath() const { return indexPath_; }
    void setIndexPath(const ui::IndexPath& path) { indexPath_ = path; }
    const std::shared_ptr<AnswerImageModel>& model() const { return model_; }
    void setModel(const std::shared_ptr<AnswerImageModel>& model);
    std::shared_ptr<AnswerItemTableCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<AnswerItemTableCellDelegate>& d) { delegate_ = d; }

    void answerItemViewAddImageBtnClicked(AnswerItemView& view, ui::Button& button) override;
    void textViewDidChange(LimitTextView& textView) override;
    void textViewDidBeginEditing(LimitTextView& textView) override;
    void layoutSubviews() override;

protected:
    AnswerItemTableCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
        : ui::TableViewCell(style, reuseIdentifier) {}
    void init() override;

private:
    std::shared_ptr<AnswerItemView> answerView_;
    // Set by the list, not worked out by the cell: after items are inserted it is right again only
    // once the row has been configured anew.
    ui::IndexPath indexPath_;
    std::shared_ptr<AnswerImageModel> model_;
    // Weak, because the list's controller reaches its cells through the table and an owning
    // pointer back would close a cycle. delegate() gives null once the receiver is gone.
    std::weak_ptr<AnswerItemTableCellDelegate> delegate_;
};

}  // namespace kvr
