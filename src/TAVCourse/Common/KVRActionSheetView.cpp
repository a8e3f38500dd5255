/*
 * Wraps a CustomActionSheetView and turns its row and cancel events into one numbered callback.
 * The titles become rows in a fixed order, and that order alone decides the number the delegate
 * receives. The delegate is held weakly, so its owner must keep it alive to hear anything.
 */
#include "TAVCourse/Common/KVRActionSheetView.h"

#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"

namespace kvr {

std::shared_ptr<KVRActionSheetView>
KVRActionSheetView::initWithTitleDelegateCancelButtonTitleDestructiveButtonTitleOtherButtonTitles(
    const std::optional<std::string>& title, const std::weak_ptr<KVRActionSheetViewDelegate>& delegate,
    const std::string& cancelButtonTitle, const std::optional<std::string>& destructiveButtonTitle,
    const std::vector<std::string>& otherButtonTitles) {
    (void)title;  // the sheet shows no title row
    auto view = std::make_shared<KVRActionSheetView>();
    view->delegate_ = delegate;
    // The destructive title goes first and so reports 1. With it and two others the rows report 1,
    // 2 and 3; without it the others start at 1.
    if (destructiveButtonTitle) view->rowTitles_.push_back(*destructiveButtonTitle);
    view->rowTitles_.insert(view->rowTitles_.end(), otherButtonTitles.begin(), otherButtonTitles.end());
    std::vector<std::shared_ptr<SheetInfoModel>> rows;
    for (const auto& t : view->rowTitles_) rows.push_back(SheetInfoModel::create(t));
    view->sheet_ = CustomActionSheetView::initWithButtons(rows);
    view->sheet_->setDelegate(std::static_pointer_cast<CustomActionSheetDelegate>(view));
    if (const auto& cancel = view->sheet_->cancelButton()) {
        cancel->setTitleForState(cancelButtonTitle, ui::ControlStateNormal);
        // The button belongs to the sheet, which this object owns, so a shared pointer here would
        // form a cycle.
        std::weak_ptr<KVRActionSheetView> weak = view;
        cancel->addTargetActionForControlEvents(
            [weak](ui::Control&) {
                auto self = weak.lock();
                if (!self) return;
                if (auto d = self->delegate_.lock()) d->actionSheetClickedButtonAtIndex(*self, 0);
            },
            ui::ControlEventTouchUpInside);
    }
    return view;
}

void KVRActionSheetView::setListTextColor(const ui::Color& color) {
    // Row view, title, detail per row.
    const auto& controls = sheet_->controlsArray();
    // Titles sit at indexes 1, 4, 7 and so on.
    for (std::size_t i = 1; i < controls.size(); i += 3)
        if (auto* label = dynamic_cast<ui::Label*>(controls[i].get())) label->setTextColor(color);
}

void KVRActionSheetView::show() { sheet_->show(); }

void KVRActionSheetView::actionSheetViewDidSelectIndex(CustomActionSheetView&, std::int64_t index) {
    // The delegate may drop its last reference while handling the tap; this one keeps the object
    // alive until the call returns.
    auto keep = shared_from_this();
    if (auto d = delegate_.lock()) d->actionSheetClickedButtonAtIndex(*this, index + 1);
}

}  // namespace kvr
