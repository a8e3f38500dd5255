#pragma once
// The page thumbnail strip under the board: one row of numbered thumbnails of the
// board's current page kind, the highlighted one with its saved drawing on top; for
// teachers and assistants a tab row to look at the other courseware list; on the photo
// kind an add cell at the end. It never turns a page itself: it reports the choice to
// its delegate (the board).

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/UI/CollectionView.h"
#include "Platform/UI/CollectionViewFlowLayout.h"
#include "Platform/UI/View.h"
#include "TAVCourse/Board/CourseWareCameraCell.h"

namespace ui {
class Button;
}

namespace kvr {

class CourseWare;
class CourseWareMiniTabItem;
class CourseWareView;
class CourseWareViewMiniStrip;

class CourseWareMiniViewDelegate {
public:
    virtual ~CourseWareMiniViewDelegate() = default;
    // A thumbnail of the board's current kind.
    virtual void courseWareMiniViewDidSelectItemAtIndexPath(const ui::IndexPath& indexPath) = 0;
    // A thumbnail of the other courseware tab, of kind `pageType`.
    virtual void courseWareMiniViewDidSelectItemAtIndexPathAndPageType(const ui::IndexPath& indexPath,
                                                                       std::int64_t pageType) = 0;
    virtual void pickImageWithCamera() = 0;
};

class CourseWareMiniView : public ui::View,
                           public ui::CollectionViewDataSource,
                           public ui::CollectionViewDelegateFlowLayout,
                           public CourseWareCameraCellDelegate {
public:
    using Pages = std::vector<std::shared_ptr<CourseWare>>;
    using Tabs = std::vector<std::shared_ptr<CourseWareMiniTabItem>>;

    static constexpr ui::Float kTabRowHeight = 30;
    static constexpr ui::Float kStripHeight = 160;
    static constexpr ui::Size kItemSize{170, 104};

    // Tabs for the signed-in user's role.
    static std::shared_ptr<CourseWareMiniView> initWithData(const Pages& pages);
    // Tabs when `staff` (a teacher or an assistant).
    static std::shared_ptr<CourseWareMiniView> initWithDataForStaff(const Pages& pages, bool staff);

    // The strip as the board's seam asks for it: made with the board's current list and
    // kind, hidden, along the board's bottom edge, reporting to the board.
    static std::shared_ptr<CourseWareViewMiniStrip> makeMiniStripForBoard(const std::shared_ptr<CourseWareView>& board);

    std::shared_ptr<CourseWareMiniViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<CourseWareMiniViewDelegate>& delegate) { delegate_ = delegate; }

    std::int64_t pageType() const { return pageType_; }
    void setPageType(std::int64_t kind);
    std::int64_t tabSelectedType() const { return tabSelectedType_; }
    void setTabSelectedType(std::int64_t kind) { tabSelectedType_ = kind; }
    // Brings back the tab of the board's courseware kind after showing or hiding.
    void setHidden(bool hidden) override;

    void setTeacherDataAndAssistantData(const Pages& teacher, const Pages& assistant);
    void loadDataAndDoodlePage(const Pages& pages, std::int32_t doodlePage);
    void selectItemAtIndexAndDoodlePage(std::int32_t row, std::int32_t doodlePage);
    void reloadCellDoodleWithPage(std::int32_t pageId);
    void pickImageWithCamera() override;

    void tabClick(ui::Button& button);
    void tabViewClear();
    void showTabView();
    void hideTabView();

    std::int32_t selectIndex() const { return selectIndex_; }
    std::int32_t doodlePage() const { return doodlePage_; }
    const Pages& dataSource() const { return dataSource_; }
    const Tabs& arrayTabItems();
    const std::shared_ptr<ui::View>& tabView();
    const std::shared_ptr<ui::View>& container() const { return container_; }
    const std::shared_ptr<ui::CollectionView>& mainCollectionView() const { return mainCollectionView_; }
    const std::shared_ptr<ui::CollectionViewFlowLayout>& mainCollectionLayout() const { return mainCollectionLayout_; }
    std::shared_ptr<CourseWareMiniTabItem> teacherTabItem() const { return teacherTabItem_; }
    std::shared_ptr<CourseWareMiniTabItem> assistantTabItem() const { return assistantTabItem_; }

    // --- Collection callbacks ---
    long collectionViewNumberOfItemsInSection(ui::CollectionView& collectionView, long section) override;
    ui::CollectionViewCellPtr collectionViewCellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                   const ui::IndexPath& indexPath) override;
    void collectionViewDidSelectItemAtIndexPath(ui::CollectionView& collectionView,
                                                const ui::IndexPath& indexPath) override;
    std::optional<ui::Size> collectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                       ui::CollectionViewLayout& layout,
                                                                       const ui::IndexPath& indexPath) override;
    std::optional<ui::EdgeInsets> collectionViewLayoutInsetForSectionAtIndex(ui::CollectionView& collectionView,
                                                                             ui::CollectionViewLayout& layout,
                                                                             long section) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    // The console line's page: whole strip widths scrolled (0 for a strip without width).
    static std::int64_t scrolledPages(ui::Float offsetX, ui::Float width);

    void layoutSubviews() override;

protected:
    CourseWareMiniView(const ui::Rect& frame, Pages pages, bool staff)
        : View(frame), dataSource_(std::move(pages)), staff_(staff) {}
    void init() override;

private:
    void selectRow(std::int32_t row);
    bool highlightsCurrentKind() const;

    std::int32_t selectIndex_ = 0;
    std::int32_t doodlePage_ = 0;
    Pages dataSource_;
    bool staff_ = false;
    std::shared_ptr<ui::CollectionViewFlowLayout> mainCollectionLayout_;
    std::shared_ptr<ui::CollectionView> mainCollectionView_;
    std::weak_ptr<CourseWareMiniViewDelegate> delegate_;
    std::int64_t pageType_ = 0;
    std::int64_t tabSelectedType_ = 0;
    Tabs arrayTabItems_;
    bool tabsBuilt_ = false;
    std::shared_ptr<ui::View> tabView_;
    std::shared_ptr<ui::View> container_;
    std::shared_ptr<CourseWareMiniTabItem> teacherTabItem_, assistantTabItem_;
};

}  // namespace kvr
