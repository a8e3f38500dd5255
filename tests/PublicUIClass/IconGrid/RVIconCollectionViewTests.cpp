/*
 * Checks an icon grid in its two forms: a horizontally paged strip with page dots, and a plain
 * grid that may end in an "add" item. The paging tests compare item frames, content width and page
 * count, which must agree because layout and dots describe the same pages. Other tests cover tap
 * routing, icon names against web addresses, and the archive of the item model. Item frames are
 * read after reloadData and layoutIfNeeded, since the layout must have run first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/Testing/Testing.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/IconGrid/HorizontalFlowLayout.h"
#include "PublicUIClass/IconGrid/RVIconCollectionCell.h"
#include "PublicUIClass/IconGrid/RVIconCollectionView.h"

namespace {

using kvr::RVCollectionCellModel;
using kvr::RVIconCollectionView;
using ItemList = RVIconCollectionView::ItemList;

// Titles are numbered from 0, so a title tells an item's original index. A count of 0 gives an
// empty list, not a null one.
std::shared_ptr<ItemList> items(int count, const std::string& prefix = "item") {
    auto list = std::make_shared<ItemList>();
    for (int i = 0; i < count; ++i) {
        auto item = RVCollectionCellModel::create();
        item->titleName = prefix + std::to_string(i);
        list->push_back(item);
    }
    return list;
}

// Keeps ordinary and add taps in separate lists, so a tap sent to the wrong callback shows up in
// both.
struct Taps : kvr::RVIconCollectionViewDelegate {
    std::vector<long> selected, added;
    void collectionViewDidSelectItemAtIndexPath(RVIconCollectionView&, const ui::IndexPath& ip) override {
        selected.push_back(ip.row);
    }
    void collectionViewAddItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& ip) override {
        added.push_back(ip.row);
    }
};

TEST(RVIconCollectionView, PagedStripPlacesPagesAndDots) {
    auto strip = RVIconCollectionView::initWithFrameIsHorizontal(ui::Rect(0, 0, 320, 100), true);
    strip->setDataSource(items(10));
    auto cv = strip->iconCollectionView();
    cv->reloadData();
    cv->layoutIfNeeded();
    EXPECT_EQ(cv->contentSize(), (ui::Size{960, 100}));
    struct Case {
        long item;
        ui::Float x;
    };
    // Four cells of 75 fill 300 of 320 points; the 20 left over three gaps give 6 each after
    // rounding down, so columns are 81 apart. Item 4 opens the second page at 320, and item 9 is
    // the second column of the third page.
    for (const Case& c : {Case{0, 0}, Case{1, 81}, Case{2, 162}, Case{3, 243}, Case{4, 320}, Case{9, 640 + 81}}) {
        auto a = cv->layoutAttributesForItemAtIndexPath(ui::IndexPath{0, c.item});
        ASSERT_TRUE(a) << c.item;
        // 12.5 centres a cell of 75 in the height of 100.
        EXPECT_EQ(a->frame, ui::Rect(c.x, 12.5, 75, 75)) << c.item;
    }
    EXPECT_EQ(strip->pageCount(), 3);
    ASSERT_TRUE(strip->dotView());
    // Centred on the strip: 146 + 28 / 2 = 160, half of 320.
    EXPECT_EQ(strip->dotView()->frame(), ui::Rect(146, 90, 28, 5));
    ASSERT_EQ(strip->dotView()->subviews().size(), 3u);
    auto dot = [&](int i) { return std::dynamic_pointer_cast<ui::Button>(strip->dotView()->subviews()[i]); };
    EXPECT_TRUE(dot(0)->isSelected());
    EXPECT_FALSE(dot(1)->isSelected());

    // Settling on the third page moves the selected dot.
    cv->setContentOffset({640, 0});
    // The handler is called by hand as if a swipe had just come to rest; offset 640 over a page
    // width of 320 gives page 2, counted from zero.
    strip->scrollViewDidEndDecelerating(*cv);
    EXPECT_EQ(strip->currentPage(), 2);
    EXPECT_TRUE(dot(2)->isSelected());
    EXPECT_FALSE(dot(0)->isSelected());

    // One page, or none, shows no dots.
    for (int count : {4, 1, 0}) {
        strip->setDataSource(items(count));
        EXPECT_FALSE(strip->dotView()) << count;
        EXPECT_EQ(strip->dotView(), nullptr);
    }
}

TEST(RVIconCollectionView, PagedStripOfSeveralRowsStaysInsideTheStrip) {
    // With no padding a page holds 3 x 6 = 18 items, so 40 need three pages. A padding of 30
    // leaves 150 points, two rows and 12 items per page, so 13 already need a second page and 40
    // need four.
    struct Case {
        int count;
        ui::Float paddingTop;
        ui::Float firstY;
        long pages;
    };
    // 414 x 180 with 60 x 60 cells: 6 columns; three rows centred, or two below a padding of 30.
    for (const Case& c : {Case{13, 0, 0, 1}, Case{40, 0, 0, 3}, Case{13, 30, 30, 2}, Case{40, 30, 30, 4}}) {
        SCOPED_TRACE(std::to_string(c.count) + " items, padding " + std::to_string(c.paddingTop));
        auto strip =
            RVIconCollectionView::initWithFrameCellSizePaddingTopIsHorizontal(ui::Rect(0, 0, 414, 180), {60, 60},
                                                                             c.paddingTop, true);
        strip->setDataSource(items(c.count));
        auto cv = strip->iconCollectionView();
        cv->reloadData();
        cv->layoutIfNeeded();
        // Every item is checked, not just the first, because a miscounted row would push only some
        // cells past the bottom edge.
        for (long n = 0; n < c.count; ++n) {
            auto a = cv->layoutAttributesForItemAtIndexPath(ui::IndexPath{0, n});
            ASSERT_TRUE(a) << n;
            EXPECT_GE(a->frame.minY(), c.firstY) << n;
            EXPECT_LE(a->frame.maxY(), 180) << n;
        }
        EXPECT_EQ(cv->contentSize().width, 414.0 * static_cast<ui::Float>(c.pages));
        // The dots count the same pages as the layout.
        EXPECT_EQ(strip->pageCount(), c.pages);
    }
}

TEST(RVIconCollectionView, PageGeometryEdges) {
    // The gap is the space between neighbouring columns in whole points; pagesOf10 is the page
    // count for ten items.
    struct Case {
        ui::Size bounds;
        long rows, columns, gap, pagesOf10;
    };
    // At 320 x 160 two rows of four make 8 per page, so ten items need two pages. With a single
    // column there is no gap to share the spare width over, so it is 0. The last case still has
    // columns and a gap, but zero rows make zero pages.
    for (const Case& c : {Case{{320, 100}, 1, 4, 6, 3},
                          // One column: every item at the page's left edge.
                          Case{{100, 100}, 1, 1, 0, 10},
                          Case{{320, 160}, 2, 4, 6, 2},
                          // Too small for a cell: no page arithmetic, no pages.
                          Case{{70, 100}, 1, 0, 0, 0}, Case{{320, 50}, 0, 4, 6, 0}}) {
        auto g = kvr::HorizontalPageGeometry::forBounds(c.bounds, {75, 75});
        EXPECT_EQ(g.rows, c.rows);
        EXPECT_EQ(g.columns, c.columns);
        EXPECT_EQ(g.gap, c.gap);
        EXPECT_EQ(g.pagesForCount(10), c.pagesOf10) << c.bounds.width << "x" << c.bounds.height;
    }
    // Sizes that are no number of points lay out nothing; absurdly large ones stay countable.
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    // Each value is tried in the bounds and in the cell size, as either one can spoil the
    // division. A NaN or infinite quotient must not be converted to an integer, which is undefined
    // in C++.
    for (const auto& [bounds, item] : std::vector<std::pair<ui::Size, ui::Size>>{
             {{nan, 100}, {75, 75}}, {{320, nan}, {75, 75}}, {{inf, 100}, {75, 75}}, {{320, inf}, {75, 75}},
             {{320, 100}, {nan, 75}}, {{320, 100}, {75, inf}}, {{-inf, 100}, {75, 75}}}) {
        auto g = kvr::HorizontalPageGeometry::forBounds(bounds, item);
        EXPECT_EQ(g.perPage(), 0) << bounds.width << "x" << bounds.height << " / " << item.width;
        EXPECT_EQ(g.pagesForCount(10), 0);
    }
    // 1e300 / 1e-300 exceeds the range of a double, so the row and column counts have to be
    // limited before they are multiplied. The result must stay positive and hold ten items on one
    // page.
    auto huge = kvr::HorizontalPageGeometry::forBounds({1e300, 1e300}, {1e-300, 1e-300});
    EXPECT_GT(huge.perPage(), 0);
    EXPECT_EQ(huge.pagesForCount(10), 1);
    auto one = kvr::HorizontalPageGeometry::forBounds({100, 100}, {75, 75});
    // One item per page puts item 3 at 3 x 100 = 300, the page's left edge, with no centring of
    // the spare 25 points.
    EXPECT_EQ(one.frameOfItem(3, {100, 100}, {75, 75}, 0).origin, (ui::Point{300, 0}));

    // The same limit seen through the view: 60 points cannot hold a cell of 75, so the content has
    // no size at all rather than one empty page.
    auto narrow = RVIconCollectionView::initWithFrameIsHorizontal(ui::Rect(0, 0, 60, 100), true);
    narrow->setDataSource(items(5));
    narrow->iconCollectionView()->reloadData();
    narrow->iconCollectionView()->layoutIfNeeded();
    EXPECT_EQ(narrow->pageCount(), 0);
    EXPECT_EQ(narrow->iconCollectionView()->contentSize(), (ui::Size{0, 0}));
}

TEST(RVIconCollectionView, AddItemStaysSingleAtTheEnd) {
    auto grid = RVIconCollectionView::initWithFrameAddIcon(ui::Rect(0, 0, 320, 300), true);
    // The add item is there from the start, before any data source has been set.
    ASSERT_EQ(grid->dataSource()->size(), 1u);
    EXPECT_TRUE(grid->lastObjIsAddIconWithIndexPath({0, 0}));

    auto list = items(2);
    grid->setDataSource(list);
    // Setting the same list again must not append a second add item; the view has to notice that
    // the list already ends in one.
    grid->setDataSource(list);
    // The size is read from the caller's own list: the add item is put into the list that was
    // passed in, not into a private copy.
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ(list->back()->titleName, kvr::kAddIconTitleNameText);
    EXPECT_EQ((*list)[1]->titleName, "item1");
    EXPECT_TRUE(grid->lastObjIsAddIconWithIndexPath({0, 2}));
    EXPECT_FALSE(grid->lastObjIsAddIconWithIndexPath({0, 1}));

    // The add title: blank texts are ignored.
    grid->setAddIconTitle("添加");
    grid->setAddIconTitle("  ");
    grid->setAddIconTitle(std::nullopt);
    EXPECT_EQ(grid->addIconTitle(), "添加");
}

TEST(RVIconCollectionView, TapsTellTheAddItemFromOrdinaryOnes) {
    pf::testing::VirtualClockScope clock;
    auto window = ui::Window::create(ui::Rect(0, 0, 320, 480));
    window->makeKeyAndVisible();
    auto grid = RVIconCollectionView::initWithFrameAddIcon(ui::Rect(0, 0, 320, 300), true);
    window->addSubview(grid);
    // Held by the test for its whole length, as the recorded taps are read from it at the end.
    auto taps = std::make_shared<Taps>();
    grid->setDelegate(taps);
    auto list = items(2);
    // A marker title that is not last is an ordinary item.
    (*list)[0]->titleName = kvr::kAddIconTitleNameText;
    grid->setDataSource(list);
    auto cv = grid->iconCollectionView();
    cv->reloadData();
    cv->layoutIfNeeded();
    // The rows are the marker title at 0, an ordinary item at 1 and the add item that
    // setDataSource appended at 2.
    for (long row : {0L, 1L, 2L}) {
        auto a = cv->layoutAttributesForItemAtIndexPath({0, row});
        ASSERT_TRUE(a);
        pf::testing::tap(*cv, ui::Point{a->frame.midX(), a->frame.midY()});
    }
    // Row 0 carries the marker title but counts as ordinary, so the add callback needs both the
    // title and the last position.
    EXPECT_EQ(taps->selected, (std::vector<long>{0, 1}));
    EXPECT_EQ(taps->added, (std::vector<long>{2}));
}

TEST(RVIconCollectionView, LocalIconsAndAddresses) {
    auto grid = RVIconCollectionView::initWithFrame(ui::Rect(0, 0, 320, 300));
    grid->setIsLocalIcon(true);
    auto list = std::make_shared<ItemList>();
    // Two addresses with mixed-case schemes, a theme name, and a name that merely begins with
    // "http". The scheme has to match without regard to case, and the bare prefix must not be
    // enough.
    for (const char* icon : {"HTTP://127.0.0.1:9/a.png", "Https://127.0.0.1:9/b.png", "person_chat", "httpfoo"}) {
        auto item = RVCollectionCellModel::create();
        item->iconName = std::string(icon);
        // Evaluated before the item is appended, so the third one, at index 2, gets the red flag.
        item->isShowRedImg = list->size() == 2;
        list->push_back(item);
    }
    list->push_back(nullptr);
    grid->setDataSource(list);
    auto cv = grid->iconCollectionView();
    // Cells are built during this layout, and building them is what fills in the placeholders
    // checked below.
    cv->reloadData();
    cv->layoutIfNeeded();
    // A loaded address fills in the default placeholder; a theme name does not.
    EXPECT_TRUE((*list)[0]->placeImg);
    EXPECT_TRUE((*list)[1]->placeImg);
    EXPECT_FALSE((*list)[2]->placeImg);
    EXPECT_FALSE((*list)[3]->placeImg);
    auto cell = std::dynamic_pointer_cast<kvr::RVIconCollectionCell>(cv->cellForItemAtIndexPath({0, 2}));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->iconImgView()->image());
    EXPECT_FALSE(cell->flagImgView()->isHidden());
    // An icon of 45 is centred in a cell of 75: (75 - 45) / 2 = 15.
    EXPECT_EQ(cell->iconImgView()->frame(), ui::Rect(15, 0, 45, 45));
    // The flag spans 54 to 64 and so straddles the icon's right edge at 60.
    EXPECT_EQ(cell->flagImgView()->frame(), ui::Rect(54, 4, 10, 10));
    // A null element gets an empty cell.
    auto empty = cv->cellForItemAtIndexPath({0, 4});
    ASSERT_TRUE(empty);
    // The cell exists but is of another type, so code that casts cells must expect a null result.
    EXPECT_FALSE(std::dynamic_pointer_cast<kvr::RVIconCollectionCell>(empty));
}

TEST(RVCollectionCellModel, ArchiveKeepsEverythingButThePlaceholder) {
    RVCollectionCellModel item;
    item.modelId = "m1";
    // An explicit std::string selects the string alternative, which the std::get further down
    // requires; with another alternative it would throw.
    item.iconName = std::string("https://127.0.0.1/i.png");
    item.titleName = "数学";
    item.isSelected = true;
    item.isShowRedImg = true;
    item.placeImg = ui::ImageView::create()->image();
    item.htmlUrl = "https://127.0.0.1/page";
    // The field takes a value of any type. A string comes back from the archive as std::string,
    // and any_cast demands exactly that type.
    item.data = std::string("payload");
    nlohmann::json coder;
    item.encodeWithCoder(coder);
    // Fixes the key name, which reading depends on as well. If the key were missing, operator[]
    // would insert a null and the comparison would fail.
    EXPECT_EQ(coder["IsSelected"], true);
    auto back = RVCollectionCellModel::initWithCoder(coder);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->modelId, "m1");
    EXPECT_EQ(std::get<std::string>(back->iconName), "https://127.0.0.1/i.png");
    EXPECT_EQ(back->titleName, "数学");
    EXPECT_TRUE(back->isSelected);
    EXPECT_TRUE(back->isShowRedImg);
    EXPECT_EQ(back->htmlUrl, "https://127.0.0.1/page");
    EXPECT_EQ(std::any_cast<std::string>(back->data), "payload");
    EXPECT_FALSE(back->placeImg);

    // Wrong kinds leave fields empty; a non-object is no archive.
    auto odd = RVCollectionCellModel::initWithCoder(nlohmann::json{{"TitleName", 3}, {"IsSelected", "yes"}});
    ASSERT_TRUE(odd);
    EXPECT_FALSE(odd->titleName);
    EXPECT_FALSE(odd->isSelected);
    // The null pointer tells a value that is no archive from an object whose fields are merely
    // unusable.
    EXPECT_FALSE(RVCollectionCellModel::initWithCoder(nlohmann::json::array()));
}

}  // namespace
