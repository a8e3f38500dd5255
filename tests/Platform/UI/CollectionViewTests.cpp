// Collection view: flow layout frames in both directions, per-item answers, headers and
// footers (pinned too), reuse, selection, updates, and a custom layout.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/UI/CollectionView.h"
#include "Platform/UI/CollectionViewFlowLayout.h"
#include "Platform/Testing/ScrollTestingSupport.h"
#include "TouchTestSupport.h"

namespace {

using ui::CollectionView;
using ui::CollectionViewFlowLayout;
using ui::Float;
using ui::IndexPath;
using ui::Rect;
using ui::Size;

struct Item : ui::CollectionViewCell {
    static std::shared_ptr<Item> create(const Rect& f) { return ui::make<Item>(f); }
    explicit Item(const Rect& f) : CollectionViewCell(f) {}
    IndexPath shown;
};

struct Header : ui::CollectionReusableView {
    static std::shared_ptr<Header> create(const Rect& f) { return ui::make<Header>(f); }
    explicit Header(const Rect& f) : CollectionReusableView(f) {}
    long section = -1;
};

struct CollectionSource : ui::CollectionViewDataSource, ui::CollectionViewDelegateFlowLayout {
    std::vector<long> counts{0};
    std::function<std::optional<Size>(const IndexPath&)> sizeFor;
    std::vector<std::string> calls;
    long cellsMade = 0;

    long numberOfSectionsInCollectionView(CollectionView&) override { return static_cast<long>(counts.size()); }
    long collectionViewNumberOfItemsInSection(CollectionView&, long s) override {
        return counts[static_cast<std::size_t>(s)];
    }
    ui::CollectionViewCellPtr collectionViewCellForItemAtIndexPath(CollectionView& cv, const IndexPath& ip) override {
        auto cell = std::dynamic_pointer_cast<Item>(cv.dequeueReusableCellWithReuseIdentifierForIndexPath("item", ip));
        if (cell && cell->shown == IndexPath{-1, -1}) ++cellsMade;
        if (cell) cell->shown = ip;
        return cell;
    }
    std::shared_ptr<ui::CollectionReusableView> collectionViewViewForSupplementaryElementOfKindAtIndexPath(
        CollectionView& cv, const std::string& kind, const IndexPath& ip) override {
        auto v = std::dynamic_pointer_cast<Header>(
            cv.dequeueReusableSupplementaryViewOfKindWithReuseIdentifierForIndexPath(kind, "header", ip));
        if (v) v->section = ip.section;
        return v;
    }
    std::optional<Size> collectionViewLayoutSizeForItemAtIndexPath(CollectionView&, ui::CollectionViewLayout&,
                                                                   const IndexPath& ip) override {
        return sizeFor ? sizeFor(ip) : std::nullopt;
    }
    void collectionViewDidSelectItemAtIndexPath(CollectionView&, const IndexPath& ip) override {
        calls.push_back("select " + std::to_string(ip.row));
    }
    void collectionViewDidDeselectItemAtIndexPath(CollectionView&, const IndexPath& ip) override {
        calls.push_back("deselect " + std::to_string(ip.row));
    }
};

class Collection : public touchtest::TouchFixture {
protected:
    void SetUp() override {
        TouchFixture::SetUp();
        flow = CollectionViewFlowLayout::create();
        source = std::make_shared<CollectionSource>();
        make(Rect(0, 0, 320, 480));
    }
    void make(const Rect& frame) {
        if (cv) cv->removeFromSuperview();
        cv = CollectionView::create(frame, flow);
        cv->registerCellFactoryForCellWithReuseIdentifier(
            [] {
                auto c = Item::create(Rect{});
                c->shown = {-1, -1};
                return c;
            },
            "item");
        cv->registerClassForSupplementaryViewOfKindWithReuseIdentifier<Header>(ui::CollectionElementKindSectionHeader,
                                                                             "header");
        window->addSubview(cv);
    }
    void attach() {
        cv->setDataSource(source);
        cv->setDelegate(source);
        cv->layoutIfNeeded();
    }
    Rect frameOf(long item, long section = 0) { return cv->layoutAttributesForItemAtIndexPath({section, item})->frame; }
    std::shared_ptr<CollectionViewFlowLayout> flow;
    std::shared_ptr<CollectionSource> source;
    std::shared_ptr<CollectionView> cv;
};

TEST_F(Collection, FlowLayoutFrames) {
    struct Case {
        const char* name;
        ui::CollectionViewScrollDirection direction;
        Size item;
        Float line, inter;
        std::vector<Rect> frames;
        Size content;
    } cases[] = {
        {"rows that fill exactly",
         ui::CollectionViewScrollDirection::Vertical,
         {100, 50},
         10,
         0,
         {Rect(10, 10, 100, 50), Rect(110, 10, 100, 50), Rect(210, 10, 100, 50), Rect(10, 70, 100, 50),
          Rect(110, 70, 100, 50)},
         {320, 130}},
        {"full rows spread, the last keeps the minimum",
         ui::CollectionViewScrollDirection::Vertical,
         {90, 50},
         10,
         10,
         {Rect(10, 10, 90, 50), Rect(115, 10, 90, 50), Rect(220, 10, 90, 50), Rect(10, 70, 90, 50),
          Rect(110, 70, 90, 50)},
         {320, 130}},
        {"horizontal columns",
         ui::CollectionViewScrollDirection::Horizontal,
         {50, 50},
         10,
         10,
         {Rect(10, 10, 50, 50), Rect(10, 75, 50, 50), Rect(10, 140, 50, 50), Rect(70, 10, 50, 50),
          Rect(70, 70, 50, 50)},
         {130, 200}},
    };
    source->counts = {5};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        flow->setScrollDirection(c.direction);
        flow->setItemSize(c.item);
        flow->setMinimumLineSpacing(c.line);
        flow->setMinimumInteritemSpacing(c.inter);
        flow->setSectionInset({10, 10, 10, 10});
        make(c.direction == ui::CollectionViewScrollDirection::Vertical ? Rect(0, 0, 320, 480) : Rect(0, 0, 320, 200));
        attach();
        for (long i = 0; i < 5; ++i) {
            EXPECT_EQ(frameOf(i), c.frames[static_cast<std::size_t>(i)]) << i;
            auto cell = cv->cellForItemAtIndexPath({0, i});
            ASSERT_TRUE(cell);
            EXPECT_EQ(cell->frame(), c.frames[static_cast<std::size_t>(i)]);
        }
        EXPECT_EQ(cv->contentSize(), c.content);
    }
}

TEST_F(Collection, PerItemSizesCentreInTheirLineAndTooWideItemsGetALineEach) {
    source->counts = {4};
    source->sizeFor = [](const IndexPath& ip) -> std::optional<Size> {
        if (ip.row == 1) return Size{100, 80};
        if (ip.row == 2) return Size{400, 30};  // wider than the view
        return std::nullopt;
    };
    flow->setItemSize({100, 40});
    attach();
    EXPECT_EQ(frameOf(0), Rect(0, 20, 100, 40));
    EXPECT_EQ(frameOf(1), Rect(220, 0, 100, 80)) << "spread to the edge, the line as tall as its tallest";
    EXPECT_EQ(frameOf(2), Rect(0, 90, 400, 30));
    EXPECT_EQ(frameOf(3), Rect(0, 130, 100, 40));
}

TEST_F(Collection, HeadersFootersAndPinning) {
    source->counts = {30, 30};
    flow->setItemSize({100, 100});
    flow->setMinimumInteritemSpacing(10);
    flow->setMinimumLineSpacing(0);
    flow->setHeaderReferenceSize({0, 30});
    flow->setFooterReferenceSize({0, 20});
    attach();
    // 10 lines of 3 per section.
    auto header = [&](long s) {
        return cv->collectionViewLayout()
            ->layoutAttributesForSupplementaryViewOfKindAtIndexPath(ui::CollectionElementKindSectionHeader, {s, 0})
            ->frame;
    };
    EXPECT_EQ(header(0), Rect(0, 0, 320, 30));
    EXPECT_EQ(frameOf(0), Rect(0, 30, 100, 100));
    auto footer = cv->collectionViewLayout()->layoutAttributesForSupplementaryViewOfKindAtIndexPath(
        ui::CollectionElementKindSectionFooter, {0, 0});
    EXPECT_EQ(footer->frame, Rect(0, 1030, 320, 20));
    EXPECT_EQ(header(1), Rect(0, 1050, 320, 30));
    EXPECT_EQ(cv->contentSize().height, 2 * 1050);
    auto shown = std::dynamic_pointer_cast<Header>(
        cv->supplementaryViewForElementKindAtIndexPath(ui::CollectionElementKindSectionHeader, {0, 0}));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->section, 0);
    EXPECT_FALSE(cv->supplementaryViewForElementKindAtIndexPath(ui::CollectionElementKindSectionFooter, {0, 0}))
        << "no footer view is registered";

    struct Case {
        Float offset;
        Float header0, header1;
    } cases[] = {
        {500, 500, 1050},          // pinned to the top of its section
        {1010, 1030 - 30, 1050},   // pushed up by the section's end
        {1100, 1030 - 30, 1100},   // the next one takes over
    };
    flow->setSectionHeadersPinToVisibleBounds(true);
    for (auto& c : cases) {
        SCOPED_TRACE(c.offset);
        cv->setContentOffset({0, c.offset});
        EXPECT_EQ(header(0).minY(), c.header0);
        EXPECT_EQ(header(1).minY(), c.header1);
        if (auto v = cv->supplementaryViewForElementKindAtIndexPath(ui::CollectionElementKindSectionHeader, {1, 0})) {
            EXPECT_EQ(v->frame().minY(), c.header1);
        }
    }
}

TEST_F(Collection, ReusesCellsWhileScrolling) {
    source->counts = {3000};
    flow->setItemSize({100, 100});
    attach();
    auto visible = cv->visibleCells().size();
    EXPECT_EQ(visible, 15u);  // 5 lines of 3 meet the 480-point view
    for (Float y = 0; y < 20000; y += 37) cv->setContentOffset({0, y});
    for (auto& cell : cv->visibleCells()) {
        auto item = std::dynamic_pointer_cast<Item>(cell);
        EXPECT_EQ(cv->indexPathForCell(*cell), item->shown);
    }
    EXPECT_LE(source->cellsMade, static_cast<long>(visible) + 6);
}

TEST_F(Collection, SelectionReloadAndScrollToItem) {
    source->counts = {60};
    flow->setItemSize({100, 100});
    attach();
    ASSERT_TRUE(pf::testing::tapCell(*cv, {0, 1}));
    ASSERT_TRUE(pf::testing::tapCell(*cv, {0, 4}));
    EXPECT_EQ(source->calls, (std::vector<std::string>{"select 1", "deselect 1", "select 4"}));
    EXPECT_TRUE(cv->cellForItemAtIndexPath({0, 4})->isSelected());
    EXPECT_FALSE(cv->cellForItemAtIndexPath({0, 1})->isSelected());

    cv->setAllowsMultipleSelection(true);
    source->calls.clear();
    pf::testing::tapCell(*cv, {0, 5});
    pf::testing::tapCell(*cv, {0, 4});
    EXPECT_EQ(source->calls, (std::vector<std::string>{"select 5", "deselect 4"}));
    EXPECT_EQ(cv->indexPathsForSelectedItems(), (std::vector<IndexPath>{{0, 5}}));

    cv->reloadItemsAtIndexPaths({{0, 5}});
    EXPECT_TRUE(cv->cellForItemAtIndexPath({0, 5})->isSelected()) << "a reloaded item keeps its selection";

    source->counts = {59};
    cv->deleteItemsAtIndexPaths({{0, 0}});
    EXPECT_EQ(cv->indexPathsForSelectedItems(), (std::vector<IndexPath>{{0, 4}}));
    EXPECT_EQ(cv->numberOfItemsInSection(0), 59);

    cv->scrollToItemAtIndexPathAtScrollPositionAnimated({0, 30}, ui::CollectionViewScrollPositionTop, false);
    EXPECT_EQ(cv->contentOffset().y, 10 * 110);
    cv->scrollToItemAtIndexPathAtScrollPositionAnimated({0, 30}, ui::CollectionViewScrollPositionCenteredVertically,
                                                        false);
    EXPECT_EQ(cv->contentOffset().y, 10 * 110 + 50 - 240);
    EXPECT_TRUE(cv->cellForItemAtIndexPath({0, 30}));
    EXPECT_EQ(cv->indexPathForItemAtPoint({50, 10 * 110 + 5}), (IndexPath{0, 30}));
    EXPECT_FALSE(cv->indexPathForItemAtPoint({105, 10 * 110 + 5})) << "the gap between items";
}

TEST_F(Collection, FewerItemsAfterScrollingShowFromTheTop) {
    source->counts = {60};
    flow->setItemSize({100, 100});
    attach();
    cv->setContentOffset({0, cv->maximumContentOffset().y});
    cv->layoutIfNeeded();
    ASSERT_GT(cv->contentOffset().y, 1000);
    source->counts = {3};
    cv->reloadData();
    cv->layoutIfNeeded();
    EXPECT_EQ(cv->contentOffset().y, 0);
    EXPECT_EQ(cv->indexPathsForVisibleItems().size(), 3u);
}

TEST_F(Collection, CustomLayoutsPlaceItemsThroughTheBaseClass) {
    // Items down a diagonal, 60 points apart.
    struct Diagonal : ui::CollectionViewLayout {
        static std::shared_ptr<Diagonal> create() { return ui::make<Diagonal>(); }
        long prepared = 0;
        long n = 0;
        void prepareLayout() override {
            ++prepared;
            n = collectionView()->numberOfItemsInSection(0);
        }
        Size collectionViewContentSize() const override { return {60.0 * n, 60.0 * n}; }
        std::optional<ui::CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(
            const IndexPath& ip) const override {
            auto a = ui::CollectionViewLayoutAttributes::layoutAttributesForCellWithIndexPath(ip);
            a.frame = Rect(60.0 * ip.row, 60.0 * ip.row, 50, 50);
            return a;
        }
        std::vector<ui::CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const Rect& r) const override {
            std::vector<ui::CollectionViewLayoutAttributes> out;
            for (long i = 0; i < n; ++i)
                if (auto a = layoutAttributesForItemAtIndexPath({0, i}); a->frame.intersects(r)) out.push_back(*a);
            return out;
        }
    };
    auto diagonal = Diagonal::create();
    source->counts = {20};
    cv->setCollectionViewLayout(diagonal);
    attach();
    EXPECT_EQ(cv->contentSize(), (Size{1200, 1200}));
    EXPECT_EQ(cv->visibleCells().size(), 6u);  // 0..5 meet the 320-wide view
    EXPECT_EQ(cv->cellForItemAtIndexPath({0, 3})->frame(), Rect(180, 180, 50, 50));
    long prepared = diagonal->prepared;
    cv->setContentOffset({0, 100});
    EXPECT_EQ(diagonal->prepared, prepared) << "scrolling alone does not prepare again";
    diagonal->invalidateLayout();
    EXPECT_EQ(diagonal->prepared, prepared + 1);
    EXPECT_EQ(diagonal->collectionView(), cv);
    EXPECT_FALSE(flow->collectionView()) << "the old layout is let go";
}

}  // namespace
