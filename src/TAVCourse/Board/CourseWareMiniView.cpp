/*
 * Shows the board's pages as a horizontal row of thumbnails and carries choices between the strip
 * and the board. Lists and selections come in through a link object that implements the board's
 * interface; taps go through selectRow() to the delegate, which is that same link, and on to the
 * board. pageType_ is the kind the board is on, while tabSelectedType_ is the kind whose list is
 * being looked at. Whenever those differ for courseware, the highlight is dropped and a tap is
 * reported with its kind. The row count and the cells are taken from dataSource_, so a new list is
 * stored before the collection reloads.
 */
#include "TAVCourse/Board/CourseWareMiniView.h"

#include <cmath>
#include <iostream>
#include <limits>

#include "BaseDatas/Helper/VNTGlobal.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Color.h"
#include "TAVCourse/Board/CourseWareMiniCell.h"
#include "TAVCourse/Board/CourseWare.h"
#include "TAVCourse/Board/CourseWarePageModel.h"
#include "TAVCourse/Board/CourseWareMiniTabItem.h"
#include "TAVCourse/Board/CourseWareView.h"
#include "TAVCourse/Board/CourseWareViewParts.h"

namespace kvr {

namespace {

constexpr ui::Float kCourseWareMiniViewTabLeft = 20;
constexpr ui::Float kCourseWareMiniViewTabWidth = 130;
// The tab buttons reach below the clipped row, hiding their lower rounded corners.
constexpr ui::Float kCourseWareMiniViewTabOverhang = 5;
constexpr ui::Float kCourseWareMiniViewSpacing = 10;
// These numbers are compared with the kinds the board passes in and returns from pageType(), so
// they must stay equal to the board's own values.
constexpr std::int64_t kCourseWareMiniViewKindTeacher = 1;
constexpr std::int64_t kCourseWareMiniViewKindPhoto = 3;
constexpr std::int64_t kCourseWareMiniViewKindAssistant = 4;

// Only these two kinds have a tab, and so only for them can the list on view differ from the
// board's kind.
bool courseWareMiniViewIsCourseware(std::int64_t kind) {
    return kind == kCourseWareMiniViewKindTeacher || kind == kCourseWareMiniViewKindAssistant;
}

// The board's side of the strip: the seam the board calls, and the strip's delegate,
// which turns the strip's choices into the board's page operations.
class CourseWareMiniViewBoardLink : public CourseWareViewMiniStrip, public CourseWareMiniViewDelegate {
public:
    // The link owns the strip but refers weakly to the board, so a board that holds its link does
    // not end up keeping itself alive. Calls that need the board do nothing once it is gone.
    CourseWareMiniViewBoardLink(std::shared_ptr<CourseWareMiniView> strip, std::weak_ptr<CourseWareView> board)
        : strip_(std::move(strip)), board_(std::move(board)) {}

    std::shared_ptr<ui::View> view() override { return strip_; }
    void setPageType(std::int64_t kind) override { strip_->setPageType(kind); }
    void loadDataAndDoodlePage(const std::vector<std::shared_ptr<CourseWare>>& pages, std::int32_t firstId) override {
        // The board hands over a list whenever its lists change: the tabs follow them.
        if (auto board = board_.lock())
            strip_->setTeacherDataAndAssistantData(board->pages().imageArray(), board->pages().assistantArray());
        // Comes after the tab update, so a later tab click loads the current lists and not old
        // ones.
        strip_->loadDataAndDoodlePage(pages, firstId);
    }
    void selectItemAtIndexAndDoodlePage(std::int64_t index, std::int32_t pageId) override {
        // The range is checked before narrowing; an index of 4294967296 would otherwise wrap to 0
        // and select the first page.
        if (index < 0 || index > std::numeric_limits<std::int32_t>::max()) return;
        strip_->selectItemAtIndexAndDoodlePage(static_cast<std::int32_t>(index), pageId);
    }
    void reloadCellDoodleWithPage(std::int32_t pageId) override { strip_->reloadCellDoodleWithPage(pageId); }

    void courseWareMiniViewDidSelectItemAtIndexPath(const ui::IndexPath& indexPath) override {
        auto board = board_.lock();
        // The strip also reports selections that the board itself asked for. Dropping the row the
        // board is already on stops such a call from going round in a circle.
        if (!board || indexPath.row == board->nowPage()) return;
        board->updateSelectItemWithPage(indexPath.row);
    }
    void courseWareMiniViewDidSelectItemAtIndexPathAndPageType(const ui::IndexPath& indexPath,
                                                               std::int64_t pageType) override {
        auto board = board_.lock();
        if (!board) return;
        // The board may already be on the tab's kind, in which case the row is an ordinary index
        // into its current list and needs no conversion to an id.
        if (pageType == board->pageType()) {
            courseWareMiniViewDidSelectItemAtIndexPath(indexPath);
            return;
        }
        // Assistant pages come first in the id space, then the teacher's.
        const std::int64_t assistantCount = static_cast<std::int64_t>(board->pages().assistantArray().size());
        // With 3 assistant pages, row 2 of the teacher tab becomes id 5, while row 2 of the
        // assistant tab stays id 2.
        const std::int64_t id = indexPath.row + (pageType == kCourseWareMiniViewKindTeacher ? assistantCount : 0);
        if (id != board->getNowPageForDoodle()) board->changeToPage(id);
    }
    void pickImageWithCamera() override {
        auto board = board_.lock();
        if (!board) return;
        if (auto owner = board->delegate()) owner->pickImageWithCameraOrAlbum(false);
    }

private:
    std::shared_ptr<CourseWareMiniView> strip_;
    std::weak_ptr<CourseWareView> board_;
};

}  // namespace

// Takes the role from the global user state; makeMiniStripForBoard() asks the board instead.
std::shared_ptr<CourseWareMiniView> CourseWareMiniView::initWithData(const Pages& pages) {
    auto global = VNTGlobal::sharedVNTGlobal();
    return initWithDataForStaff(pages, global->getIsTeacher() || global->getIsAssiant());
}

std::shared_ptr<CourseWareMiniView> CourseWareMiniView::initWithDataForStaff(const Pages& pages, bool staff) {
    return ui::make<CourseWareMiniView>(ui::Rect(), pages, staff);
}

std::shared_ptr<CourseWareViewMiniStrip> CourseWareMiniView::makeMiniStripForBoard(
    const std::shared_ptr<CourseWareView>& board) {
    if (!board) return nullptr;
    auto strip = initWithDataForStaff(board->pages().dataSource(), board->userIsTeacher() || board->userIsAssistant());
    auto link = std::make_shared<CourseWareMiniViewBoardLink>(strip, board);
    // The strip keeps its delegate weakly, so the caller must hold on to the returned link. Once
    // that is released, taps are no longer reported.
    strip->setDelegate(link);
    // No tab has its list yet, and the assistant tab starts with a count of 0. A click made from
    // here is therefore refused and the list given at creation stays.
    strip->setPageType(board->pageType());
    strip->setHidden(true);
    const ui::Rect all = board->bounds();
    // On a board 768 high the strip starts at 768 - 160 = 608. The flexible top margin then keeps
    // it at the bottom edge when the board resizes.
    strip->setFrame(ui::Rect(0, all.size.height - kStripHeight, all.size.width, kStripHeight));
    strip->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleTopMargin);
    board->addSubview(strip);
    return link;
}

void CourseWareMiniView::init() {
    View::init();
    setBackgroundColor(ui::Color::clear());
    addSubview(tabView());

    container_ = ui::View::create();
    container_->setBackgroundColor(ui::Color::black().withAlpha(0.5));
    addSubview(container_);

    mainCollectionLayout_ = ui::CollectionViewFlowLayout::create();
    mainCollectionLayout_->setScrollDirection(ui::CollectionViewScrollDirection::Horizontal);
    mainCollectionLayout_->setMinimumLineSpacing(kCourseWareMiniViewSpacing);
    mainCollectionLayout_->setMinimumInteritemSpacing(kCourseWareMiniViewSpacing);
    // A strip of 160 leaves 130 below the tab row, and 110 after the insets. That holds one item
    // of 104 but not two, which keeps the thumbnails in a single row.
    mainCollectionLayout_->setItemSize(kItemSize);
    mainCollectionLayout_->setSectionInset(ui::EdgeInsets{kCourseWareMiniViewSpacing, kCourseWareMiniViewSpacing,
                                                          kCourseWareMiniViewSpacing, kCourseWareMiniViewSpacing});
    mainCollectionView_ = ui::CollectionView::create(ui::Rect(), mainCollectionLayout_);
    mainCollectionView_->setBackgroundColor(ui::Color::clear());
    mainCollectionView_->setShowsHorizontalScrollIndicator(false);
    mainCollectionView_->setShowsVerticalScrollIndicator(false);
    mainCollectionView_->registerCellFactoryForCellWithReuseIdentifier(
        [] { return CourseWareMiniCell::create(ui::Rect(0, 0, kItemSize.width, kItemSize.height)); },
        CourseWareMiniCell::kReuseIdentifier);
    mainCollectionView_->registerCellFactoryForCellWithReuseIdentifier(
        [] { return CourseWareCameraCell::create(ui::Rect(0, 0, kItemSize.width, kItemSize.height)); },
        CourseWareCameraCell::kReuseIdentifier);
    // The strip is its own data source and delegate. This belongs in init() because no shared_ptr
    // owns the object yet while its constructor runs.
    auto self = sharedAs<CourseWareMiniView>();
    mainCollectionView_->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(self));
    mainCollectionView_->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(self));
    container_->addSubview(mainCollectionView_);
    // Runs last because it dereferences the tab row, the container and the collection view.
    layoutSubviews();
}

void CourseWareMiniView::layoutSubviews() {
    View::layoutSubviews();
    const ui::Size size = bounds().size;
    // The row keeps its height whether it is shown or has tabs at all.
    tabView_->setFrame(ui::Rect(0, 0, size.width, kTabRowHeight));
    // A strip of 160 gives a container of 130; one lower than the tab row gives 0 instead of a
    // negative height.
    container_->setFrame(ui::Rect(0, kTabRowHeight, size.width, std::max<ui::Float>(size.height - kTabRowHeight, 0)));
    mainCollectionView_->setFrame(container_->bounds());
}

// --- Tabs ---

const CourseWareMiniView::Tabs& CourseWareMiniView::arrayTabItems() {
    // A separate flag is used because an empty list is a valid result: users who are not staff get
    // no tabs, and both tab pointers stay null for them.
    if (tabsBuilt_) return arrayTabItems_;
    tabsBuilt_ = true;
    if (!staff_) return arrayTabItems_;
    teacherTabItem_ = CourseWareMiniTabItem::initWithTitleAndType("老师课件", kCourseWareMiniViewKindTeacher);
    // Counts as filled until the real list arrives, so the tab selected at the start does not show
    // the "prohibit" icon.
    teacherTabItem_->setDataCount(1);
    assistantTabItem_ = CourseWareMiniTabItem::initWithTitleAndType("辅导员课件", kCourseWareMiniViewKindAssistant);
    assistantTabItem_->setDataCount(0);
    arrayTabItems_ = {teacherTabItem_, assistantTabItem_};
    // Building the tabs overwrites the selected kind, so it has to happen before the first
    // setPageType(). init() sees to that through tabView().
    tabSelectedType_ = kCourseWareMiniViewKindTeacher;
    return arrayTabItems_;
}

const std::shared_ptr<ui::View>& CourseWareMiniView::tabView() {
    if (tabView_) return tabView_;
    tabView_ = ui::View::create(ui::Rect(0, 0, bounds().size.width, kTabRowHeight));
    tabView_->setClipsToBounds(true);
    // The strip owns the tabs, the tabs own the buttons and the buttons own these handlers. A
    // strong pointer in a handler would close that circle and the strip would never be freed.
    std::weak_ptr<CourseWareMiniView> weak = sharedAs<CourseWareMiniView>();
    ui::Rect frame(kCourseWareMiniViewTabLeft, 0, kCourseWareMiniViewTabWidth,
                   kTabRowHeight + kCourseWareMiniViewTabOverhang);
    bool first = true;
    for (const auto& tab : arrayTabItems()) {
        const auto& button = tab->button();
        button->setFrame(frame);
        const auto& content = tab->mainView();
        // Centres the content in the full button height, overhang included: content of 102 by 18
        // in a button of 130 by 35 lands at 14, 8.5.
        content->setFrame(ui::Rect((frame.size.width - content->frame().size.width) / 2,
                                   (frame.size.height - content->frame().size.height) / 2,
                                   content->frame().size.width, content->frame().size.height));
        button->addTargetActionForControlEvents(
            [weak](ui::Control& sender) {
                auto self = weak.lock();
                if (auto* b = dynamic_cast<ui::Button*>(&sender); self && b) self->tabClick(*b);
            },
            ui::ControlEventTouchUpInside);
        // The first tab is the teacher's, in line with the kind set by arrayTabItems().
        tab->setSelected(first);
        first = false;
        tabView_->addSubview(button);
        // Places the tabs edge to edge, at 20 and 150.
        frame.origin.x += frame.size.width;
    }
    return tabView_;
}

// Clears only the look of the tabs. The list and tabSelectedType_ are left alone, so a caller has
// to select a tab right after, as tabClick() does.
void CourseWareMiniView::tabViewClear() {
    for (const auto& tab : arrayTabItems()) tab->setSelected(false);
}

void CourseWareMiniView::showTabView() { tabView()->setHidden(false); }
void CourseWareMiniView::hideTabView() { tabView()->setHidden(true); }

// Serves both real taps and the strip's own switches. It changes the list on view but not
// pageType_, which follows the board alone.
void CourseWareMiniView::tabClick(ui::Button& button) {
    for (const auto& tab : arrayTabItems()) {
        if (tab->button().get() != &button) continue;
        // Refused before anything is cleared, so a click on an empty tab leaves the current one
        // selected.
        if (tab->dataCount() < 1 || tab->selected()) return;
        tabViewClear();
        tab->setSelected(true);
        // Set before the reload because the cells read it, through highlightsCurrentKind(), to
        // decide on their border.
        tabSelectedType_ = tab->pageType();
        loadDataAndDoodlePage(tab->dataSource(), doodlePage_);
        return;
    }
}

void CourseWareMiniView::setPageType(std::int64_t kind) {
    // Both kinds are set together, so highlighting is on again even if the tab click below is
    // refused. Kinds without a tab only hide the row; their pages arrive through
    // loadDataAndDoodlePage().
    tabSelectedType_ = kind;
    pageType_ = kind;
    if (kind == kCourseWareMiniViewKindTeacher) {
        showTabView();
        if (teacherTabItem_) tabClick(*teacherTabItem_->button());
    } else if (kind == kCourseWareMiniViewKindAssistant) {
        showTabView();
        if (assistantTabItem_) tabClick(*assistantTabItem_->button());
    } else {
        hideTabView();
    }
}

void CourseWareMiniView::setHidden(bool hidden) {
    View::setHidden(hidden);
    // Runs on hiding as well as on showing. If the board is on kind 1 and the user was looking at
    // the assistant's list, the teacher tab is clicked and its list loaded again. Other kinds, and
    // users without tabs, are left as they are.
    const auto& tabs = arrayTabItems();
    if (pageType_ == kCourseWareMiniViewKindTeacher && !tabs.empty() && !tabs[0]->selected())
        tabClick(*tabs[0]->button());
    else if (pageType_ == kCourseWareMiniViewKindAssistant && tabs.size() > 1 && !tabs[1]->selected())
        tabClick(*tabs[1]->button());
}

// --- Lists ---

void CourseWareMiniView::setTeacherDataAndAssistantData(const Pages& teacher, const Pages& assistant) {
    // Relies on the order in which the tabs were built, teacher first. The thumbnails on view do
    // not change until a list is loaded.
    const auto& tabs = arrayTabItems();
    if (!tabs.empty()) tabs[0]->setDataSource(teacher);
    if (tabs.size() > 1) tabs[1]->setDataSource(assistant);
}

// selectIndex_ is kept, so the same row number is marked in the new list. doodlePage is only
// remembered, to be passed along when a tab click loads another list.
void CourseWareMiniView::loadDataAndDoodlePage(const Pages& pages, std::int32_t doodlePage) {
    doodlePage_ = doodlePage;
    dataSource_ = pages;
    mainCollectionView_->reloadData();
}

// --- Items, taps and selection ---

bool CourseWareMiniView::highlightsCurrentKind() const {
    // Kind 3 is always highlighted. Kind 1 is highlighted with tab kind 1 but not with 4, since
    // the selected row would then point into the wrong list.
    return !courseWareMiniViewIsCourseware(pageType_) || pageType_ == tabSelectedType_;
}

long CourseWareMiniView::collectionViewNumberOfItemsInSection(ui::CollectionView&, long) {
    // Five photos give 6 rows, with row 5 as the add cell; an empty photo list still shows that
    // one cell.
    return static_cast<long>(dataSource_.size()) + (pageType_ == kCourseWareMiniViewKindPhoto ? 1 : 0);
}

ui::CollectionViewCellPtr CourseWareMiniView::collectionViewCellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                                   const ui::IndexPath& indexPath) {
    const long row = indexPath.row;
    // The add cell has no entry in dataSource_, so this test also guards the indexing further
    // down.
    if (row < 0 || row >= static_cast<long>(dataSource_.size())) {
        auto cell = collectionView.dequeueReusableCellWithReuseIdentifierForIndexPath(
            CourseWareCameraCell::kReuseIdentifier, indexPath);
        if (auto camera = std::dynamic_pointer_cast<CourseWareCameraCell>(cell)) {
            camera->setDelegate(sharedAs<CourseWareMiniView>());
            camera->setCamera();
        }
        return cell;
    }
    auto cell = collectionView.dequeueReusableCellWithReuseIdentifierForIndexPath(CourseWareMiniCell::kReuseIdentifier,
                                                                                 indexPath);
    if (auto thumb = std::dynamic_pointer_cast<CourseWareMiniCell>(cell)) {
        thumb->setNumber(static_cast<std::int32_t>(row));
        thumb->setData(dataSource_[static_cast<std::size_t>(row)]);
        // Set on every pass, for off as well as on, because a reused cell still has the border of
        // its former row.
        thumb->setIsSelected(row == selectIndex_ && highlightsCurrentKind());
    }
    return cell;
}

// Shared by taps and by selections from the board. The add cell's row equals the list size and is
// turned away here, as it stands for no page.
void CourseWareMiniView::selectRow(std::int32_t row) {
    if (row < 0 || static_cast<std::size_t>(row) >= dataSource_.size()) return;
    const auto path = ui::IndexPath::indexPathForItemInSection(row, 0);
    // The old cell is cleared before the new one is marked, so selecting the same row twice leaves
    // it marked. A row without a live cell gives null and is skipped; its border is set when the
    // cell is made.
    if (auto old = std::dynamic_pointer_cast<CourseWareMiniCell>(
            mainCollectionView_->cellForItemAtIndexPath(ui::IndexPath::indexPathForItemInSection(selectIndex_, 0))))
        old->setIsSelected(false);
    if (auto cell = std::dynamic_pointer_cast<CourseWareMiniCell>(mainCollectionView_->cellForItemAtIndexPath(path)))
        cell->setIsSelected(true);
    // Stored before the delegate is told, since the board may call back into the strip and must
    // find the new row.
    selectIndex_ = row;
    auto d = delegate_.lock();
    if (!d) return;
    // A row of the board's own list needs only its index. One from the other tab also needs its
    // kind, or the board would look it up in the wrong list.
    if (highlightsCurrentKind())
        d->courseWareMiniViewDidSelectItemAtIndexPath(path);
    else
        d->courseWareMiniViewDidSelectItemAtIndexPathAndPageType(path, tabSelectedType_);
}

void CourseWareMiniView::collectionViewDidSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& indexPath) {
    if (indexPath.row < 0 || indexPath.row > std::numeric_limits<std::int32_t>::max()) return;
    selectRow(static_cast<std::int32_t>(indexPath.row));
}

void CourseWareMiniView::selectItemAtIndexAndDoodlePage(std::int32_t row, std::int32_t) {
    // Checked here as well because selectRow() returns silently, and the scroll below would still
    // run with a row that does not exist.
    if (row < 0 || static_cast<std::size_t>(row) >= dataSource_.size()) return;
    selectRow(row);
    mainCollectionView_->scrollToItemAtIndexPathAtScrollPositionAnimated(ui::IndexPath::indexPathForItemInSection(row, 0),
                                                                         ui::CollectionViewScrollPositionNone, true);
}

// The drawing goes to whatever cell is at the selected row, so the selection has to be made first.
// Nothing happens if that row has no cell at the moment.
void CourseWareMiniView::reloadCellDoodleWithPage(std::int32_t pageId) {
    auto cell = std::dynamic_pointer_cast<CourseWareMiniCell>(
        mainCollectionView_->cellForItemAtIndexPath(ui::IndexPath::indexPathForItemInSection(selectIndex_, 0)));
    if (cell) cell->setDoodleWithPage(pageId);
}

void CourseWareMiniView::pickImageWithCamera() {
    if (auto d = delegate_.lock()) d->pickImageWithCamera();
}

std::optional<ui::Size> CourseWareMiniView::collectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView&,
                                                                                       ui::CollectionViewLayout&,
                                                                                       const ui::IndexPath&) {
    // Repeats the size given to the layout and the cell factories in init(); the three have to
    // agree.
    return kItemSize;
}

std::optional<ui::EdgeInsets> CourseWareMiniView::collectionViewLayoutInsetForSectionAtIndex(ui::CollectionView&,
                                                                                             ui::CollectionViewLayout&,
                                                                                             long) {
    // Same insets as in init(), so a change has to be made in both places.
    return ui::EdgeInsets{kCourseWareMiniViewSpacing, kCourseWareMiniViewSpacing, kCourseWareMiniViewSpacing,
                          kCourseWareMiniViewSpacing};
}

std::int64_t CourseWareMiniView::scrolledPages(ui::Float offsetX, ui::Float width) {
    // Written as a negated comparison so that a NaN width is caught together with zero and
    // negative ones.
    if (!(width > 0) || !std::isfinite(offsetX)) return 0;
    // Cuts towards zero: an offset of 1700 over a width of 1024 gives 1, and a bounce to -50 gives
    // 0.
    const double pages = std::trunc(offsetX / width);
    // Tested before the cast, because converting a double that does not fit the integer type is
    // undefined.
    if (pages > double(std::numeric_limits<std::int32_t>::max()) || pages < double(std::numeric_limits<std::int32_t>::min()))
        return 0;
    return static_cast<std::int64_t>(pages);
}

void CourseWareMiniView::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    // Only writes to the console; scrolling by hand changes neither the selection nor the board's
    // page.
    std::cout << "page:" << scrolledPages(scrollView.contentOffset().x, bounds().size.width) << std::endl;
}

}  // namespace kvr
