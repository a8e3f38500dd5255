#pragma once
// The phone grid of the members online in the running lesson: the count in the bar's
// title, a search field on top and four member tiles to a row. A user whose level allows
// it mutes one member after a confirmation naming the member, or everyone through the
// bar's mute-all button; the screen marks its members from the mute notification.
// Member updates that arrive while a search runs are kept and shown when it ends.

#include <memory>
#include <optional>
#include <string>

#include "Base/Screens/BaseViewController.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/CollectionViewFlowLayout.h"
#include "Platform/UI/SearchBar.h"
#include "TAVCourse/Members/CourseMemberLesson.h"

namespace ui {
class Button;
class Label;
class TapGestureRecognizer;
}  // namespace ui

namespace kvr {

class BlockUserNotificationModel;

class CourseMemberViewController_iPhone : public BaseViewController,
                                          public ui::CollectionViewDataSource,
                                          public ui::CollectionViewDelegateFlowLayout,
                                          public ui::SearchBarDelegate {
public:
    using Members = CourseMemberLesson::Members;

    static std::shared_ptr<CourseMemberViewController_iPhone> create() {
        return ui::make<CourseMemberViewController_iPhone>();
    }
    ~CourseMemberViewController_iPhone() override;
    KVR_CLASS_NAME(CourseMemberViewController_iPhone)

    const std::string& courseId() const { return courseId_; }
    void setCourseId(const std::string& courseId) { courseId_ = courseId; }
    void setLesson(CourseMemberLesson lesson) { lesson_ = std::move(lesson); }

    // While a search runs the list is kept and applied when the search ends.
    void reloadWithData(const Members& members);
    void reloadAll();
    void reloadTitle();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    const Members& dataSource() const { return dataSource_; }
    const Members& searchSource() const { return searchSource_; }
    bool isSearching() const { return isSearching_; }
    bool hasPendingUpdate() const { return pending_.has_value(); }
    const std::shared_ptr<ui::CollectionView>& mainCollectionView() const { return mainCollectionView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Button>& blockBtn() const { return blockBtn_; }
    const std::shared_ptr<ui::SearchBar>& searchBar() const { return searchBar_; }
    const std::shared_ptr<ui::TapGestureRecognizer>& tap() const { return tap_; }

    std::shared_ptr<KVRAlertView> showAlertViewForBlockUserAll();
    void blockUserByNotification(const BlockUserNotificationModel& model);

    // Grid.
    long collectionViewNumberOfItemsInSection(ui::CollectionView& collectionView, long section) override;
    ui::CollectionViewCellPtr collectionViewCellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                   const ui::IndexPath& path) override;
    std::optional<ui::Size> collectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                       ui::CollectionViewLayout& layout,
                                                                       const ui::IndexPath& path) override;
    std::optional<ui::EdgeInsets> collectionViewLayoutInsetForSectionAtIndex(ui::CollectionView& collectionView,
                                                                             ui::CollectionViewLayout& layout,
                                                                             long section) override;
    void collectionViewDidSelectItemAtIndexPath(ui::CollectionView& collectionView, const ui::IndexPath& path) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    // Search field.
    void searchBarTextDidChange(ui::SearchBar& searchBar, const std::string& searchText) override;
    void searchBarTextDidBeginEditing(ui::SearchBar& searchBar) override;
    void searchBarTextDidEndEditing(ui::SearchBar& searchBar) override;

private:
    void initUI();
    void reloaUIScrolling();
    void searchEnded();
    std::shared_ptr<ParticipantModel> memberAt(long item) const;
    std::shared_ptr<KVRAlertView> confirmMember(const std::shared_ptr<ParticipantModel>& member);

    CourseMemberLesson lesson_;
    std::string courseId_;
    bool isSearching_ = false;
    Members dataSource_;
    Members searchSource_;
    CourseMemberLesson::Index personDataSource_;
    std::optional<Members> pending_;
    std::shared_ptr<ui::CollectionViewFlowLayout> collectionViewFlowLayout_;
    std::shared_ptr<ui::CollectionView> mainCollectionView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> blockBtn_;
    std::shared_ptr<ui::SearchBar> searchBar_;
    std::shared_ptr<ui::TapGestureRecognizer> tap_;
};

}  // namespace kvr
