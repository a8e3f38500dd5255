#pragma once
// Tables whose rows open to a left swipe: the row slides 80 points left and a delete
// button slides in from the right edge; a right swipe or a tap closes it, at most one row
// is open. The richer table adds a refresh header and footer, a title observer and a way
// to switch swiping off; the plain one has no delete button of its own.

#include <memory>
#include <optional>
#include <string>

#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/SwipeGestureRecognizer.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TapGestureRecognizer.h"

namespace ui {
class Button;
}

namespace kvr {

class VUMSwipeDeleteTableView;

// All optional.
class VUMSwipeDeleteTableViewTitleDelegate {
public:
    virtual ~VUMSwipeDeleteTableViewTitleDelegate() = default;
    // The delete button's title for the row being opened; none: the delete image.
    virtual std::optional<std::string> swipeTableViewIndexPathBtn(VUMSwipeDeleteTableView& table,
                                                                  const ui::IndexPath& indexPath, ui::Button& button) {
        (void)table, (void)indexPath, (void)button;
        return std::nullopt;
    }
    // Answering at all makes every swipe ask the data source whether the row may be edited.
    virtual bool answersCanEditWithIndexPath() const { return false; }
    virtual bool canEditWithIndexPath(const ui::IndexPath& indexPath) {
        (void)indexPath;
        return true;
    }
    virtual bool gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer& recognizer, ui::Touch& touch) {
        (void)recognizer, (void)touch;
        return true;
    }
};

// Both optional.
class VUMSwipeDeleteTableViewRefreshDelegate {
public:
    virtual ~VUMSwipeDeleteTableViewRefreshDelegate() = default;
    virtual void beginHeaderAction() {}
    virtual void beginFooterRefesh() {}
};

class VUMSwipeDeleteTableView : public ui::TableView {
public:
    static constexpr ui::Float kOpenWidth = 80;
    static constexpr double kSlideDuration = 0.2;

    static std::shared_ptr<VUMSwipeDeleteTableView> initWithFrameStyleIsEdit(const ui::Rect& frame,
                                                                            ui::TableViewStyle style, bool isEdit);
    static std::shared_ptr<VUMSwipeDeleteTableView> initWithFrameStyle(const ui::Rect& frame, ui::TableViewStyle style) {
        return initWithFrameStyleIsEdit(frame, style, true);
    }
    static std::shared_ptr<VUMSwipeDeleteTableView> initWithFrame(const ui::Rect& frame) {
        return initWithFrameStyleIsEdit(frame, ui::TableViewStyle::Plain, true);
    }

    // nullptr for the plain table.
    const std::shared_ptr<ui::Button>& deleteButton() const { return deleteButton_; }
    const std::optional<ui::IndexPath>& editingIndexPath() const { return editingIndexPath_; }
    bool isEditing() const { return isEditing_; }
    bool tapRecognizerAttached() const;

    void setTitleDelegate(const std::shared_ptr<VUMSwipeDeleteTableViewTitleDelegate>& d) { titleDelegate_ = d; }
    void setRefreshDelegate(const std::shared_ptr<VUMSwipeDeleteTableViewRefreshDelegate>& d) { refreshDelegate_ = d; }

    bool hasHeader() const { return hasHeader_; }
    void setHasHeader(bool on);
    bool hasFooter() const { return hasFooter_; }
    void setHasFooter(bool on);
    void initRefreshUI();
    void removeHeader();
    void initPullRefresh();
    void removeFooter();
    void getNew();
    void getOlder();
    void endHeaderAction();
    void endFooterAction();
    void hiddenFooter();
    void showFooter();

    void swiped(ui::SwipeGestureRecognizer& recognizer);
    void tapped(ui::TapGestureRecognizer& recognizer);
    std::optional<ui::IndexPath> cellIndexPathForGestureRecognizer(const ui::GestureRecognizer& recognizer) const;
    void setEditingAtIndexPathCell(bool editing, const ui::IndexPath& indexPath, const ui::TableViewCellPtr& cell);
    void setupDeleteBtnWithIndexPath(const ui::IndexPath& indexPath);
    // Reports the deletion of the row the button carries.
    void deleteItem(ui::Button& button);

    // The questions the platform asks for the table's own three recognisers.
    bool gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer& recognizer, ui::Touch& touch) override;
    // Keeps the open row shifted through the table's own layout passes.
    void layoutSubviews() override;
    // The rows may be others now: an open row closes and the button forgets it.
    void reloadData() override;
    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(ui::GestureRecognizer& recognizer,
                                                                            ui::GestureRecognizer& other) override;

protected:
    VUMSwipeDeleteTableView(const ui::Rect& frame, ui::TableViewStyle style, bool isEdit, bool plain)
        : TableView(frame, style), isEdit_(isEdit), plain_(plain) {}
    void init() override;

private:
    static ui::Float referenceWidth();
    void closeOpenRow();
    void detachTap();

    bool isEdit_;
    bool plain_;
    std::shared_ptr<ui::SwipeGestureRecognizer> leftSwipe_, rightSwipe_;
    std::shared_ptr<ui::TapGestureRecognizer> tap_;
    // Answers for the three recognisers (the scroll view answers for its own).
    std::shared_ptr<ui::GestureRecognizerDelegate> recognizerDelegate_;
    std::shared_ptr<ui::Button> deleteButton_;
    std::optional<ui::IndexPath> editingIndexPath_;
    bool isEditing_ = false;
    bool hasHeader_ = false, hasFooter_ = false;
    std::weak_ptr<VUMSwipeDeleteTableViewTitleDelegate> titleDelegate_;
    std::weak_ptr<VUMSwipeDeleteTableViewRefreshDelegate> refreshDelegate_;

    friend class BaseSwipeDeleteTableView;
};

// The plain member: swiping always on, every swipe asks the data source, no delete button
// of its own (the owner's control calls deleteItem with a button carrying the row).
class BaseSwipeDeleteTableView : public VUMSwipeDeleteTableView {
public:
    static std::shared_ptr<BaseSwipeDeleteTableView> initWithFrameStyle(const ui::Rect& frame,
                                                                        ui::TableViewStyle style);
    static std::shared_ptr<BaseSwipeDeleteTableView> initWithFrame(const ui::Rect& frame) {
        return initWithFrameStyle(frame, ui::TableViewStyle::Plain);
    }

protected:
    BaseSwipeDeleteTableView(const ui::Rect& frame, ui::TableViewStyle style)
        : VUMSwipeDeleteTableView(frame, style, true, true) {}
};

}  // namespace kvr
