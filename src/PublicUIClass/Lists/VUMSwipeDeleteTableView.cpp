#include "PublicUIClass/Lists/VUMSwipeDeleteTableView.h"

#include <algorithm>

#include "Base/Refresh/MJAnimationHeader.h"
#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/RefreshFooter.h"
#include "Platform/UI/RefreshHeader.h"
#include "Platform/UI/Screen.h"
#include "PublicUIClass/Lists/UIButtonNSIndexPath.h"

namespace kvr {

namespace {

struct RecognizerQuestions : ui::GestureRecognizerDelegate {
    std::weak_ptr<VUMSwipeDeleteTableView> table;
    bool gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer& recognizer, ui::Touch& touch) override {
        auto t = table.lock();
        return !t || t->gestureRecognizerShouldReceiveTouch(recognizer, touch);
    }
    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(ui::GestureRecognizer&,
                                                                            ui::GestureRecognizer&) override {
        return false;
    }
};

}  // namespace

std::shared_ptr<VUMSwipeDeleteTableView> VUMSwipeDeleteTableView::initWithFrameStyleIsEdit(const ui::Rect& frame,
                                                                                         ui::TableViewStyle style,
                                                                                         bool isEdit) {
    return ui::make<VUMSwipeDeleteTableView>(frame, style, isEdit, false);
}

std::shared_ptr<BaseSwipeDeleteTableView> BaseSwipeDeleteTableView::initWithFrameStyle(const ui::Rect& frame,
                                                                                     ui::TableViewStyle style) {
    return ui::make<BaseSwipeDeleteTableView>(frame, style);
}

ui::Float VUMSwipeDeleteTableView::referenceWidth() { return ui::Screen::mainScreen().bounds().size.width; }

void VUMSwipeDeleteTableView::init() {
    TableView::init();
    auto self = sharedAs<VUMSwipeDeleteTableView>();
    std::weak_ptr<VUMSwipeDeleteTableView> weak = self;
    auto questions = std::make_shared<RecognizerQuestions>();
    questions->table = self;
    recognizerDelegate_ = questions;
    std::weak_ptr<ui::GestureRecognizerDelegate> asDelegate = recognizerDelegate_;
    // This table's own swipe takes the place of the platform table's swipe-to-delete.
    for (auto recognizers = gestureRecognizers(); const auto& r : recognizers) {
        if (std::dynamic_pointer_cast<ui::SwipeGestureRecognizer>(r)) removeGestureRecognizer(r);
    }
    if (isEdit_) {
        for (unsigned direction : {ui::SwipeGestureRecognizerDirectionLeft, ui::SwipeGestureRecognizerDirectionRight}) {
            auto swipe = ui::SwipeGestureRecognizer::create([weak](ui::GestureRecognizer& r) {
                if (auto table = weak.lock()) table->swiped(static_cast<ui::SwipeGestureRecognizer&>(r));
            });
            swipe->setDirection(direction);
            swipe->setDelegate(asDelegate);
            addGestureRecognizer(swipe);
            (direction == ui::SwipeGestureRecognizerDirectionLeft ? leftSwipe_ : rightSwipe_) = swipe;
        }
    }
    tap_ = ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer& r) {
        if (auto table = weak.lock()) table->tapped(static_cast<ui::TapGestureRecognizer&>(r));
    });
    tap_->setDelegate(asDelegate);
    if (!plain_) {
        deleteButton_ = ui::Button::create(ui::Rect(referenceWidth(), 0, kOpenWidth, 44));
        deleteButton_->setBackgroundColor(ui::Color::red());
        deleteButton_->setImageEdgeInsets(ui::EdgeInsets{10, 10, 10, 10});
        deleteButton_->setAutoresizingMask(ui::ViewAutoresizingFlexibleLeftMargin);
        deleteButton_->addTargetActionForControlEvents(
            [weak](ui::Control& sender) {
                if (auto table = weak.lock()) table->deleteItem(static_cast<ui::Button&>(sender));
            },
            ui::ControlEventTouchUpInside);
        addSubview(deleteButton_);
    }
    setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
}

void VUMSwipeDeleteTableView::layoutSubviews() {
    TableView::layoutSubviews();
    if (!editingIndexPath_) return;
    if (auto cell = cellForRowAtIndexPath(*editingIndexPath_)) {
        const ui::Rect f = cell->frame();
        if (f.origin.x != -kOpenWidth) cell->setFrame(ui::Rect(-kOpenWidth, f.origin.y, f.size.width, f.size.height));
    }
}

void VUMSwipeDeleteTableView::reloadData() {
    if (editingIndexPath_ || isEditing_) {
        editingIndexPath_.reset();
        isEditing_ = false;
        detachTap();
    }
    if (deleteButton_) {
        UIButtonNSIndexPath::setIndexPath(deleteButton_, std::nullopt);
        const ui::Rect f = deleteButton_->frame();
        deleteButton_->setFrame(ui::Rect(referenceWidth(), f.origin.y, f.size.width, f.size.height));
    }
    TableView::reloadData();
}

bool VUMSwipeDeleteTableView::tapRecognizerAttached() const {
    const auto& all = gestureRecognizers();
    return std::find(all.begin(), all.end(), tap_) != all.end();
}

void VUMSwipeDeleteTableView::detachTap() {
    if (tapRecognizerAttached()) removeGestureRecognizer(tap_);
}

std::optional<ui::IndexPath> VUMSwipeDeleteTableView::cellIndexPathForGestureRecognizer(
    const ui::GestureRecognizer& recognizer) const {
    auto table = std::dynamic_pointer_cast<ui::TableView>(recognizer.view());
    if (!table) return std::nullopt;
    return table->indexPathForRowAtPoint(recognizer.locationInView(table.get()));
}

void VUMSwipeDeleteTableView::closeOpenRow() {
    if (!editingIndexPath_) return;
    const ui::IndexPath open = *editingIndexPath_;
    setEditingAtIndexPathCell(false, open, cellForRowAtIndexPath(open));
}

void VUMSwipeDeleteTableView::swiped(ui::SwipeGestureRecognizer& recognizer) {
    auto row = cellIndexPathForGestureRecognizer(recognizer);
    if (!row) return;
    auto source = dataSource();
    auto titles = titleDelegate_.lock();
    const bool ask = plain_ || (titles && titles->answersCanEditWithIndexPath());
    if (ask && (!source || !source->tableViewCanEditRowAtIndexPath(*this, *row))) return;

    if (recognizer.direction() == ui::SwipeGestureRecognizerDirectionLeft && editingIndexPath_ != row) {
        closeOpenRow();
        setupDeleteBtnWithIndexPath(*row);
        setEditingAtIndexPathCell(true, *row, cellForRowAtIndexPath(*row));
        isEditing_ = true;
    } else if (recognizer.direction() == ui::SwipeGestureRecognizerDirectionRight && editingIndexPath_ == row) {
        isEditing_ = false;
        closeOpenRow();
    }
}

void VUMSwipeDeleteTableView::setupDeleteBtnWithIndexPath(const ui::IndexPath& indexPath) {
    if (!deleteButton_) return;
    auto titles = titleDelegate_.lock();
    std::optional<std::string> title;
    if (titles) title = titles->swipeTableViewIndexPathBtn(*this, indexPath, *deleteButton_);
    if (title)
        deleteButton_->setTitleForState(*title, ui::ControlStateNormal);
    else
        deleteButton_->setImageForState(BaseHelper::imageFromBundleName("Base", "chat_icons_delete_btn"),
                                        ui::ControlStateNormal);
}

void VUMSwipeDeleteTableView::setEditingAtIndexPathCell(bool editing, const ui::IndexPath& indexPath,
                                                        const ui::TableViewCellPtr& cell) {
    if (editing) {
        closeOpenRow();
        if (!tapRecognizerAttached()) addGestureRecognizer(tap_);
    } else {
        detachTap();
    }
    const ui::Rect c = cell ? cell->frame() : rectForRowAtIndexPath(indexPath);
    ui::Float h = rowHeight();
    if (auto d = tableDelegate()) h = d->tableViewHeightForRowAtIndexPath(*this, indexPath).value_or(h);
    const ui::Float W = referenceWidth();
    const ui::Float cellX = editing ? -kOpenWidth : 0;
    const ui::Float buttonStart = editing ? W : W - kOpenWidth;
    const ui::Float buttonEnd = editing ? W - kOpenWidth : W;
    editingIndexPath_ = editing ? std::optional<ui::IndexPath>(indexPath) : std::nullopt;
    auto button = deleteButton_;
    if (button) {
        button->setFrame(ui::Rect(buttonStart, c.origin.y, button->frame().size.width, h));
        UIButtonNSIndexPath::setIndexPath(button, indexPath);
    }
    ui::View::animateWithDurationAnimations(kSlideDuration, [cell, button, c, cellX, buttonEnd, h] {
        if (cell) cell->setFrame(ui::Rect(cellX, c.origin.y, c.size.width, c.size.height));
        if (button) button->setFrame(ui::Rect(buttonEnd, c.origin.y, button->frame().size.width, h));
    });
}

void VUMSwipeDeleteTableView::tapped(ui::TapGestureRecognizer& recognizer) {
    if (plain_ || isEditing_) {
        isEditing_ = false;
        closeOpenRow();
        return;
    }
    auto row = cellIndexPathForGestureRecognizer(recognizer);
    if (auto d = tableDelegate(); row && d) d->tableViewDidSelectRowAtIndexPath(*this, *row);
}

void VUMSwipeDeleteTableView::deleteItem(ui::Button& button) {
    auto row = UIButtonNSIndexPath::indexPath(button);
    if (!row) return;
    if (auto source = dataSource())
        source->tableViewCommitEditingStyleForRowAtIndexPath(*this, ui::TableViewCellEditingStyle::Delete, *row);
    editingIndexPath_.reset();
    isEditing_ = false;
    // Nothing is open any more: taps go back to selecting rows.
    detachTap();
    if (!deleteButton_) return;
    auto shown = deleteButton_;
    const ui::Float W = referenceWidth();
    ui::View::animateWithDurationAnimationsCompletion(
        kSlideDuration,
        [shown] {
            const ui::Rect f = shown->frame();
            shown->setFrame(ui::Rect(f.origin.x, f.origin.y, f.size.width, 0));
        },
        [shown, W](bool) {
            const ui::Rect f = shown->frame();
            shown->setFrame(ui::Rect(W, f.origin.y, f.size.width, 44));
        });
}

bool VUMSwipeDeleteTableView::gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer& recognizer,
                                                                 ui::Touch& touch) {
    if (plain_) return true;
    auto titles = titleDelegate_.lock();
    return !titles || titles->gestureRecognizerShouldReceiveTouch(recognizer, touch);
}

bool VUMSwipeDeleteTableView::gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
    ui::GestureRecognizer&, ui::GestureRecognizer&) {
    return false;
}

// --- Refresh ---

void VUMSwipeDeleteTableView::setHasHeader(bool on) {
    hasHeader_ = on;
    if (on)
        initRefreshUI();
    else
        removeHeader();
}

void VUMSwipeDeleteTableView::initRefreshUI() {
    removeHeader();
    std::weak_ptr<VUMSwipeDeleteTableView> weak = sharedAs<VUMSwipeDeleteTableView>();
    auto header = MJAnimationHeader::headerWithRefreshingBlock([weak] {
        if (auto table = weak.lock()) table->getNew();
    });
    header->attachToScrollView(*this);
}

void VUMSwipeDeleteTableView::removeHeader() {
    if (auto header = ui::RefreshHeader::headerOfScrollView(*this)) header->removeFromSuperview();
}

void VUMSwipeDeleteTableView::setHasFooter(bool on) {
    hasFooter_ = on;
    if (on)
        initPullRefresh();
    else
        removeFooter();
}

void VUMSwipeDeleteTableView::initPullRefresh() {
    removeFooter();
    std::weak_ptr<VUMSwipeDeleteTableView> weak = sharedAs<VUMSwipeDeleteTableView>();
    auto footer = ui::RefreshFooter::footerWithRefreshingBlock(
        [weak] {
            if (auto table = weak.lock()) table->getOlder();
        },
        ui::RefreshFooterStyle::Back);
    footer->attachToScrollView(*this);
}

void VUMSwipeDeleteTableView::removeFooter() {
    if (auto footer = ui::RefreshFooter::footerOfScrollView(*this)) footer->removeFromSuperview();
}

void VUMSwipeDeleteTableView::getNew() {
    if (auto observer = refreshDelegate_.lock()) observer->beginHeaderAction();
}

void VUMSwipeDeleteTableView::getOlder() {
    if (auto observer = refreshDelegate_.lock()) observer->beginFooterRefesh();
}

void VUMSwipeDeleteTableView::endHeaderAction() {
    if (auto header = ui::RefreshHeader::headerOfScrollView(*this)) header->endRefreshing();
}

void VUMSwipeDeleteTableView::endFooterAction() {
    if (auto footer = ui::RefreshFooter::footerOfScrollView(*this)) footer->endRefreshing();
}

void VUMSwipeDeleteTableView::hiddenFooter() {
    if (auto footer = ui::RefreshFooter::footerOfScrollView(*this)) footer->setHidden(true);
}

void VUMSwipeDeleteTableView::showFooter() {
    if (auto footer = ui::RefreshFooter::footerOfScrollView(*this)) footer->setHidden(false);
}

}  // namespace kvr
