/*
 * Shows a lesson's note pages in one view that is data source, layout delegate and page delegate
 * for its own pager. A caller makes it with a frame, sets the page index, title and type values,
 * and then hands over the pages: either one list with its kind, or a dictionary of lists to switch
 * between. The values go in first because the inline setters just store a number and trigger no
 * redraw.
 */
#pragma once
// The lecture notes full screen over the key window: a horizontal pager of zoomable pages
// under a translucent bar with a close control and the lesson title, a page counter in the
// bottom-right corner and an empty-state text. On a tablet, for a counsellor, the bar also
// carries a switch that opens the notes menu to change between the teacher's and the
// counsellor's notes. On a phone the interface turns to landscape while it is open.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CourseCalendar/Notes/PreviewCellDelegate.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/CollectionViewFlowLayout.h"

namespace ui {
class Button;
class Label;
class LayoutConstraint;
}  // namespace ui

namespace kvr {

// A forward declaration is enough, since this header holds pages by shared_ptr and looks at none
// of their members. Code that reads a page has to include the model's own header.
class ImageModel;

class CoursewarePreviewView : public ui::View,
                              public ui::CollectionViewDataSource,
                              public ui::CollectionViewDelegateFlowLayout,
                              public PreviewCellDelegate {
public:
    // Pages are CourseImageModels (kind 0) or CoursewareItemModels (any other kind).
    using PageList = std::vector<std::shared_ptr<ImageModel>>;
    // "teacherNotes" and "assiantNotes"; a key only for a list of at least one page.
    using NotesDict = std::map<std::string, PageList>;

    // LectureNotesHelper files its pages under these same constants. The spelling is part of the
    // key, so a lookup typed by hand in another spelling finds nothing.
    static constexpr const char* kTeacherNotesKey = "teacherNotes";
    static constexpr const char* kAssiantNotesKey = "assiantNotes";
    static constexpr const char* kCellId = "PreviewViewCollectionViewCell";

    // The constructor is protected, so outside code gets a view from here, already held by a
    // shared_ptr. That ownership has to exist before the view can hand out shared pointers to
    // itself as a delegate.
    static std::shared_ptr<CoursewarePreviewView> initWithFrame(const ui::Rect& frame) {
        return ui::make<CoursewarePreviewView>(frame);
    }
    ~CoursewarePreviewView() override;

    std::int64_t currentPageIndex() const { return currentPageIndex_; }
    // Stores the number without moving the pager or rewriting the counter, so a starting page
    // belongs before the call that shows the pages.
    void setCurrentPageIndex(std::int64_t index) { currentPageIndex_ = index; }
    std::int64_t displayImageType() const { return displayImageType_; }
    void setDisplayImageType(std::int64_t type) { displayImageType_ = type; }
    std::int64_t currentType() const { return currentType_; }
    void setCurrentType(std::int64_t type) { currentType_ = type; }
    void setDisPlayTitle(const std::string& title);
    bool isHideBar() const { return isHideBar_; }
    bool menuFlag() const { return menuFlag_; }

    // The kind travels with the call: on a phone the helper passes 1 here and leaves
    // displayImageType at its default 0, while for a student or teacher on a tablet it sets 1
    // there as well.
    void showCoursewarePreviewViewDisPlayImageType(const PageList& pages, std::int64_t type);
    // A missing key stands for a list without pages, and both can be missing: a lesson with no
    // notes arrives as an empty dictionary.
    void showCoursewarePreviewViewWithData(const NotesDict& dict);
    void dismiss();

    void showInView(const std::shared_ptr<ui::View>& view);
    void fadeIn();
    void fadeOut();
    void hideTopView(bool hide);
    void setFullScreen();
    void setNormalScreen();
    void didSelectAissantNotes();
    void changeNotesWithNameNoteTag(const std::string& name, std::int64_t tag);
    void backBtnAction();
    void logoutJusTalkSuccess();

    const std::shared_ptr<ui::CollectionView>& previewViewCollection() const { return previewViewCollection_; }
    const std::shared_ptr<ui::View>& topNavigationView() const { return topNavigationView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& pageLabel() const { return pageLabel_; }
    const std::shared_ptr<ui::Label>& noNoteLabel() const { return noNoteLabel_; }
    const std::shared_ptr<ui::View>& rightAssiantView() const { return rightAssiantView_; }
    const std::shared_ptr<ui::Label>& assiantLabel() const { return assiantLabel_; }
    const std::shared_ptr<ui::Button>& pullButton() const { return pullButton_; }
    const std::shared_ptr<ui::Button>& closeButton() const { return closeButton_; }
    const PageList& rolesImageDataSpurces() const { return rolesImageDataSpurces_; }
    // The map is const here, so operator[] does not compile on it, and at() throws when a list had
    // no pages. Use find and treat a missing key as an empty list.
    const NotesDict& lectureNotesDict() const { return lectureNotesDict_; }

    // PreviewCellDelegate
    void scrollViewTap() override;

    // Pager
    long collectionViewNumberOfItemsInSection(ui::CollectionView& collectionView, long section) override;
    ui::CollectionViewCellPtr collectionViewCellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                   const ui::IndexPath& indexPath) override;
    std::optional<ui::Size> collectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                       ui::CollectionViewLayout& layout,
                                                                       const ui::IndexPath& indexPath) override;
    void collectionViewDidSelectItemAtIndexPath(ui::CollectionView& collectionView,
                                                const ui::IndexPath& indexPath) override;
    void collectionViewDidEndDisplayingCellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                              ui::CollectionViewCell& cell,
                                                              const ui::IndexPath& indexPath) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

protected:
    // Passes the frame on and builds nothing, so the view pointers below are null until later
    // setup fills them.
    explicit CoursewarePreviewView(const ui::Rect& frame) : ui::View(frame) {}
    void init() override;

private:
    void setupUIWithFrame(const ui::Rect& frame);
    void buildTopNavigationView(ui::Float width, ui::Float barHeight);
    void buildNotesSwitch(ui::Float width, ui::Float barHeight);
    void registerNotifications();
    void showPages();
    void setPageCounter();
    void setPullImage(const char* name);

    std::shared_ptr<ui::CollectionView> previewViewCollection_;
    std::shared_ptr<ui::View> topNavigationView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> pageLabel_;
    std::shared_ptr<ui::LayoutConstraint> pageLabelWidth_;
    std::shared_ptr<ui::Label> noNoteLabel_;
    std::shared_ptr<ui::View> rightAssiantView_;
    std::shared_ptr<ui::Label> assiantLabel_;
    std::shared_ptr<ui::Button> pullButton_;
    std::shared_ptr<ui::Button> closeButton_;
    PageList rolesImageDataSpurces_;
    NotesDict lectureNotesDict_;
    std::int64_t currentPageIndex_ = 0;
    std::int64_t displayImageType_ = 0;
    std::int64_t currentType_ = 0;
    bool isHideBar_ = true;
    bool menuFlag_ = false;
};

}  // namespace kvr
