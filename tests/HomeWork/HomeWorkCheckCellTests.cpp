// The teacher's checking page: the annotated picture shown before the answer picture, the
// text under the picture or at the top when there is none, the height rule after a load,
// the scroll content, and the taps told to the checking screen.

#include <gtest/gtest.h>

#include "HomeWork/Check/HomeWorkCheckCell.h"
#include "HomeWorkPictureFixture.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/ScrollView.h"
#include "TAVDatas/Model/AnswerItemModel.h"

namespace kvr {
namespace {

struct CheckCellRecorder : HomeWorkCheckCellDelegate {
    std::vector<std::shared_ptr<AnswerItemModel>> comments;
    int imageClicks = 0;
    void homeWorkCheckCellComment(const std::shared_ptr<AnswerItemModel>& m) override { comments.push_back(m); }
    void homeWorkCheckCellImageClick() override { ++imageClicks; }
};

class HomeWorkCheckCellTest : public hwtest::PadPictureScreenFixture {
protected:
    std::shared_ptr<HomeWorkCheckCell> placedCell() {
        auto cell = HomeWorkCheckCell::create({0, 64, 1024 - 360, 704});
        cell->setDelegate(recorder);
        root->view()->addSubview(cell);
        return cell;
    }
    static std::shared_ptr<AnswerItemModel> answer(std::optional<std::string> pic, std::optional<std::string> remark,
                                                   std::string text) {
        auto a = AnswerItemModel::create();
        a->setAnswerId("A1");
        a->setPicUrl(std::move(pic));
        a->setRemarkPicUrl(std::move(remark));
        a->setPicDesc(std::move(text));
        return a;
    }
    std::shared_ptr<CheckCellRecorder> recorder = std::make_shared<CheckCellRecorder>();
};

TEST_F(HomeWorkCheckCellTest, TheAnnotatedPictureShowsWithTheTextUnderIt) {
    auto cell = placedCell();
    const std::string remark = pictureUrl("red", 600, 300);
    cell->setAnswerModel(answer(pictureUrl("blue", 300, 400), remark, "第1-3题：解方程"));
    EXPECT_EQ(cell->imageView()->url(), remark);
    EXPECT_FALSE(cell->imageView()->isHidden());
    EXPECT_FALSE(cell->buttonComment()->isHidden());
    EXPECT_EQ(cell->buttonComment()->titleForState(ui::ControlStateNormal), "添加批注");
    cell->layoutIfNeeded();
    const ui::Float width = 1024 - 490;
    EXPECT_EQ(cell->imageView()->frame(), (ui::Rect{30, 30, width, width * 0.75}));
    // After the load the picture's own ratio decides its height.
    ASSERT_TRUE(pf::testing::runUntil(
        [&] { return cell->imageView()->image() && cell->imageView()->image()->size().width == 600; }, 20));
    pf::testing::runFor(0.5);
    cell->layoutIfNeeded();
    EXPECT_NEAR(cell->imageView()->frame().size.height, width / 2, 0.01);
    EXPECT_NEAR(cell->constraintHeight()->multiplier(), 0.5, 1e-9);
    const ui::Rect label = cell->label()->frame();
    EXPECT_NEAR(label.origin.y, 30 + width / 2 + 30, 0.01);
    EXPECT_NEAR(cell->scrollView()->contentSize().height, width / 2 + 30 + 30 + label.size.height + 30, 0.01);
    EXPECT_EQ(cell->scrollView()->contentSize().width, width);
    // The button sits on the picture's top right corner.
    EXPECT_EQ(cell->buttonComment()->frame(), (ui::Rect{30 + width - 10 - 80, 40, 80, 30}));
    ASSERT_TRUE(ui::render(window, galleryPath("CheckCell")));
}

TEST_F(HomeWorkCheckCellTest, ATextOnlyAnswerHidesPictureAndButton) {
    auto cell = placedCell();
    cell->setAnswerModel(answer(std::nullopt, std::string(""), "只写了文字的答案"));
    cell->resetScrollerViewContentSize();
    EXPECT_TRUE(cell->imageView()->isHidden());
    EXPECT_TRUE(cell->buttonComment()->isHidden());
    const ui::Rect label = cell->label()->frame();
    EXPECT_EQ(label.origin.y, 30);
    EXPECT_GT(label.size.height, 0);
    EXPECT_NEAR(cell->scrollView()->contentSize().height, 30 + label.size.height + 30, 0.01);
    // Reused for an answer with a picture: the label goes back under it.
    cell->setAnswerModel(answer(pictureUrl("green", 400, 300), std::nullopt, "有图"));
    cell->layoutIfNeeded();
    EXPECT_FALSE(cell->imageView()->isHidden());
    EXPECT_GT(cell->label()->frame().origin.y, cell->imageView()->frame().size.height);
}

// Addresses of other hosts count as none: the answer picture stands in for a foreign
// annotated one, and an answer with nothing loadable shows its text only.
TEST_F(HomeWorkCheckCellTest, OnlyTheFileServersPicturesAreLoaded) {
    auto cell = placedCell();
    const std::string own = pictureUrl("blue", 300, 400);
    struct Case {
        std::optional<std::string> pic, remark, loaded;
    };
    for (const Case& c : {Case{own, foreignUrl("red", 30, 30), own}, Case{foreignUrl("red", 30, 30), std::nullopt, std::nullopt},
                          Case{foreignUrl("red", 30, 30), foreignUrl("green", 30, 30), std::nullopt}}) {
        cell->setAnswerModel(answer(c.pic, c.remark, "答案"));
        const bool shown = c.loaded.has_value();
        EXPECT_EQ(cell->imageView()->isHidden(), !shown);
        EXPECT_EQ(cell->buttonComment()->isHidden(), !shown);
        if (shown) EXPECT_EQ(cell->imageView()->url(), c.loaded);
    }
    // The own picture's fetch is real: wait for it, then give a foreign one time to show up.
    EXPECT_TRUE(pf::testing::runUntil([&] { return served_.load() >= 1; }));
    pf::testing::runFor(1);
    EXPECT_EQ(served_.load(), 1);
}

TEST_F(HomeWorkCheckCellTest, TapsGoToTheDelegate) {
    auto cell = placedCell();
    auto model = answer(pictureUrl("blue", 300, 200), std::nullopt, "答案");
    cell->setAnswerModel(model);
    cell->layoutIfNeeded();
    pf::testing::tap(cell->buttonComment());
    ASSERT_EQ(recorder->comments.size(), 1u);
    EXPECT_EQ(recorder->comments[0], model);
    pf::testing::tap(cell->imageView(), ui::Point{100, 300});
    EXPECT_EQ(recorder->imageClicks, 1);
    // A failed picture keeps the 3:4 rule.
    cell->setAnswerModel(answer(brokenUrl(), std::nullopt, "坏图"));
    pf::testing::runFor(2);
    EXPECT_NEAR(cell->constraintHeight()->multiplier(), 0.75, 1e-9);
}

}  // namespace
}  // namespace kvr
