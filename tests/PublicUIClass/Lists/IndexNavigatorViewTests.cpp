/*
 * Drives an index strip with simulated touches and records what it tells its delegate. Setting the
 * titles sorts them and builds one label per title in equal rows, or takes labels from a block
 * that the caller supplied. A touch is matched against those rows, and the matching index is
 * reported on touch down, move and release.
 */
#include <gtest/gtest.h>

#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Lists/IndexNavigatorView.h"

namespace {

using kvr::IndexNavigatorView;

struct IndexNavigatorViewRecorder : kvr::IndexNavigatorViewDelegate {
    std::vector<long> indexes;
    void selectedIndex(long index) override { indexes.push_back(index); }
};

class IndexNavigatorViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The window is shown and holds the strip before any touch is sent to it.
        window->makeKeyAndVisible();
        window->addSubview(strip);
        strip->setDelegate(recorder);
    }
    std::shared_ptr<ui::Window> window = ui::Window::create(ui::Rect(0, 0, 320, 480));
    std::shared_ptr<IndexNavigatorView> strip = IndexNavigatorView::initWithFrame(ui::Rect(290, 0, 30, 300));
    std::shared_ptr<IndexNavigatorViewRecorder> recorder = std::make_shared<IndexNavigatorViewRecorder>();
};

TEST_F(IndexNavigatorViewTest, ShowsSortedTitlesInEqualRows) {
    strip->setIndexTitleArr({"B", "A", "#", "a"});
    // The order follows character codes: # before the capitals, and the capitals before the small
    // a.
    EXPECT_EQ(strip->indexTitleArr(), (std::vector<std::string>{"#", "A", "B", "a"}));
    const auto& labels = strip->indexTitleLabelArr();
    ASSERT_EQ(labels.size(), 4u);
    for (long i = 0; i < 4; ++i) {
        EXPECT_EQ(labels[i]->tag(), i);
        // Four titles share the height of 300, so each row is 75 high.
        EXPECT_EQ(labels[i]->frame(), ui::Rect(0, 75.0 * i, 30, 75));
        EXPECT_EQ(labels[i]->text(), strip->indexTitleArr()[i]);
    }
    // The backing stays the first subview.
    EXPECT_EQ(strip->subviews().front(), strip->backgroundView());

    // An empty list removes all labels and leaves just the backing view.
    strip->setIndexTitleArr({});
    EXPECT_TRUE(strip->indexTitleLabelArr().empty());
    EXPECT_EQ(strip->subviews().size(), 1u);
}

TEST_F(IndexNavigatorViewTest, ReportsTheTitleUnderTheFingerInEveryPhase) {
    strip->setIndexTitleArr({"B", "A", "#"});
    pf::testing::tap(*strip, ui::Point{15, 150});
    // Three rows of 100 put y = 150 in row 1. A tap reports twice, once on touch down and once on
    // release.
    EXPECT_EQ(recorder->indexes, (std::vector<long>{1, 1}));

    recorder->indexes.clear();
    auto finger = pf::testing::touchDown(*strip, ui::Point{15, 10});
    pf::testing::touchMove(finger, ui::Point{15, 250});
    pf::testing::touchUp(finger);
    // Down at 10 is row 0, the move to 250 is row 2, and the release reports row 2 again.
    EXPECT_EQ(recorder->indexes, (std::vector<long>{0, 2, 2}));
}

TEST_F(IndexNavigatorViewTest, TouchOnNoTitleReportsNothing) {
    strip->setIndexTitleArr({"A", "B"});
    // Below the rows (they span 0..300 only because the strip is 300 high): move past them.
    auto finger = pf::testing::touchDown(*strip, ui::Point{15, 10});
    pf::testing::touchMove(finger, ui::Point{15, 420});
    pf::testing::touchUp(finger);
    // At y = 420 no row is hit, so neither the move nor the release adds a report to the one from
    // touch down.
    EXPECT_EQ(recorder->indexes, (std::vector<long>{0}));

    recorder->indexes.clear();
    strip->setIndexTitleArr({});
    pf::testing::tap(*strip, ui::Point{15, 100});
    EXPECT_TRUE(recorder->indexes.empty());
}

TEST_F(IndexNavigatorViewTest, LabelMakerGetsTheTitleItsLabelShows) {
    std::vector<std::string> asked;
    // The block is set before the titles, because labels are made when the titles arrive.
    strip->setTitleLabelGenerateBlock([&](const std::string& title) {
        asked.push_back(title);
        return ui::Label::create(ui::Rect(0, 0, 5, 5));
    });
    strip->setIndexTitleArr({"C", "A", "B"});
    EXPECT_EQ(asked, (std::vector<std::string>{"A", "B", "C"}));
    for (std::size_t i = 0; i < asked.size(); ++i) {
        // The block returns a label without text, so the strip fills in the title itself, yet it
        // leaves the frame of 5 by 5 alone.
        EXPECT_EQ(strip->indexTitleLabelArr()[i]->text(), asked[i]);
        EXPECT_EQ(strip->indexTitleLabelArr()[i]->frame(), ui::Rect(0, 0, 5, 5));
    }
}

}  // namespace
