// The answer list of the detail: titles by role and for no answers, the rows' mark,
// picture and text layouts, a foreign address skipped, the table sized to its rows, and
// a tap on a picture opening the browser at the right photo with the right source view.

#include <gtest/gtest.h>

#include "Base/BaseHelper/BaseHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/UserModel.h"
#include "HomeWork/Browser/HWPhotoBrowser.h"
#include "HomeWork/Detail/HomeworkAnswerListView.h"
#include "HomeWorkPictureFixture.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layout/LayoutAnchor.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Render.h"
#include "TAVDatas/Model/AnswerItemModel.h"

namespace kvr {
namespace {

// Builds answer lists from hand-made models and checks their titles, rows and photo browser, on a
// phone and on a pad through one template over the two screen fixtures. A test signs in a role
// first, because the title depends on the user. It then lets placed() lay the list out and reads
// the result back through row() and presented(). The user sits in a process-wide object, so
// TearDown clears it before the base fixture takes down the rest.
template <class Base>
class AnswerListFixture : public Base {
protected:
    void TearDown() override {
        VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
        Base::TearDown();
    }
    void signedInAs(std::uint64_t role) {
        auto user = UserModel::create();
        user->setUid("u" + std::to_string(role));
        user->setRole(role);
        VNTGlobal::sharedVNTGlobal()->setUserModel(user);
    }
    std::shared_ptr<HomeworkAnswerListView> placed(const HomeworkAnswerListView::AnswerList& answers) {
        auto list = HomeworkAnswerListView::create();
        // Off, so that only the constraints below place the list. They fix its top and sides and
        // leave the height to the list's own content.
        list->setTranslatesAutoresizingMaskIntoConstraints(false);
        // Reached through this-> because the base is a template parameter, whose members are not
        // found by a plain name.
        auto host = this->root->view();
        host->addSubview(list);
        // The list is 355 wide on the phone (375 less twice 10) and 964 on the pad (1024 less
        // twice 30).
        const ui::Float side = ui::Screen::mainScreen().isPad() ? 30 : 10;
        ui::LayoutConstraint::activateConstraints({
            list->topAnchor().constraintEqualToAnchorConstant(host->topAnchor(), 20),
            list->leftAnchor().constraintEqualToAnchorConstant(host->leftAnchor(), side),
            list->rightAnchor().constraintEqualToAnchorConstant(host->rightAnchor(), -side),
        });
        list->setDataSource(answers);
        // Laid out once before the reload, so the table already has its width when it builds the
        // rows.
        host->layoutIfNeeded();
        // An empty list is never reloaded here; the test for no answers expects it to have no
        // table height constraint.
        if (!answers.empty()) list->reloadData();
        host->layoutIfNeeded();
        return list;
    }
    // No value for pic makes a text-only answer. The default checked value of 0 shows no mark, and
    // remark is the address of the annotated picture, if there is one.
    static std::shared_ptr<AnswerItemModel> answer(std::optional<std::string> pic, std::string text,
                                                   std::int64_t checked = 0, std::optional<std::string> remark = {}) {
        auto a = AnswerItemModel::create();
        a->setPicUrl(std::move(pic));
        a->setRemarkPicUrl(std::move(remark));
        a->setPicDesc(std::move(text));
        a->setChecked(checked);
        return a;
    }
    std::shared_ptr<HomeworkAnswerCell> row(const std::shared_ptr<HomeworkAnswerListView>& list, long i) {
        // Null when the table returns no cell for the row or one of another type, so callers check
        // the result before using a row's views.
        return std::dynamic_pointer_cast<HomeworkAnswerCell>(
            list->answerTableView()->cellForRowAtIndexPath(ui::IndexPath::indexPathForRowInSection(i, 0)));
    }
    std::shared_ptr<HWPhotoBrowser> presented() {
        // Null when nothing is presented or when the presented screen is not the browser.
        return std::dynamic_pointer_cast<HWPhotoBrowser>(this->root->presentedViewController());
    }
};

using HomeworkAnswerListViewTest = AnswerListFixture<hwtest::PictureScreenFixture>;
using HomeworkAnswerListViewPadTest = AnswerListFixture<hwtest::PadPictureScreenFixture>;

TEST_F(HomeworkAnswerListViewTest, TitlesByRoleAndForNoAnswers) {
    signedInAs(4);
    // A new list is created after each sign-in, so each title is made for the user of that moment.
    EXPECT_EQ(HomeworkAnswerListView::create()->titleLabel()->text(), "我的答案");
    for (std::uint64_t role : {1, 2, 3}) {
        signedInAs(role);
        EXPECT_EQ(HomeworkAnswerListView::create()->titleLabel()->text(), "学生的答案") << role;
    }
    // Role 3 is still signed in from the loop, and without answers its title changes from the one
    // checked there.
    auto empty = placed({});
    EXPECT_EQ(empty->titleLabel()->text(), "学生还未提交答案");
    EXPECT_EQ(empty->answerTableView()->numberOfRowsInSection(0), 0);
    EXPECT_FALSE(empty->tableHeightConstraint());
    EXPECT_TRUE(empty->bigImgDataSource()->empty());
    // The phone's marker bar sits left of the title.
    EXPECT_EQ(empty->flagLabel()->frame().size, (ui::Size{3, 12}));
    EXPECT_EQ(empty->titleLabel()->frame().origin.x, 13);
}

TEST_F(HomeworkAnswerListViewTest, RowsShowMarksPicturesAndText) {
    signedInAs(4);
    // Kept in a variable because a second call of pictureUrl would give another address, and the
    // check on the photo compares this one.
    const std::string remark = pictureUrl("red", 400, 300);
    auto list = placed({answer(pictureUrl("blue", 400, 300), "第1题", 1, remark), answer(std::nullopt, "只写了文字", 0),
                        answer(pictureUrl("green", 300, 300), "第3题", 3),
                        answer(std::string("http://elsewhere.example/a.jpg"), "外站图片", 2)});
    // Answers without a usable picture still get a row; they are left out only of the photos.
    ASSERT_EQ(list->answerTableView()->numberOfRowsInSection(0), 4);
    auto annotated = row(list, 0), textOnly = row(list, 1), half = row(list, 2), foreign = row(list, 3);
    ASSERT_TRUE(annotated && textOnly && half && foreign);
    // Marks: right, none, half right, wrong.
    EXPECT_EQ(annotated->iconView()->image(), BaseHelper::themeImageWithImageName("/Homework/homework_detail_right"));
    EXPECT_FALSE(textOnly->iconView()->image());
    EXPECT_EQ(half->iconView()->image(), BaseHelper::themeImageWithImageName("/Homework/homework_detail_part_right"));
    // The comparison above would also hold if both images were null, so this makes sure the mark
    // exists.
    ASSERT_TRUE(half->iconView()->image());
    EXPECT_EQ(annotated->iconView()->frame(), (ui::Rect{0, 0, 24, 24}));
    // The picture at 80 x 80 with the text after it; a text-only row starts at the card's margin.
    EXPECT_EQ(annotated->imgView()->frame(), (ui::Rect{10, 10, 80, 80}));
    // 100 is the picture's left edge at 10, its width of 80 and a gap of 10.
    EXPECT_EQ(annotated->contentLabel()->frame().origin.x, 100);
    EXPECT_EQ(textOnly->imgView()->frame().size, (ui::Size{0, 0}));
    EXPECT_EQ(textOnly->contentLabel()->frame().origin.x, 10);
    EXPECT_FALSE(textOnly->hasPicture());
    // A picture of another host is not loaded and not browsed.
    EXPECT_FALSE(foreign->hasPicture());
    EXPECT_EQ(foreign->imgView()->frame().size, (ui::Size{0, 0}));
    // Rows 0 and 2 give the two photos; the text-only row and the one from another host add none.
    ASSERT_EQ(list->bigImgDataSource()->size(), 2u);
    EXPECT_EQ((*list->bigImgDataSource())[0]->orignalImgUrl(), remark) << "the annotated picture is shown";
    // The table is exactly as high as its rows.
    EXPECT_EQ(list->tableHeightConstraint()->constant(), list->getTableViewHeight());
    EXPECT_EQ(list->answerTableView()->frame().size.height, list->getTableViewHeight());
    EXPECT_EQ(annotated->frame().size.height, 110);
    EXPECT_LT(textOnly->frame().size.height, 110);
    // Waits until the server has answered for two pictures. The extra second then lets the views
    // show them before the list is drawn to a file.
    ASSERT_TRUE(pf::testing::runUntil([&] { return served_.load() >= 2; }, 20));
    pf::testing::runFor(1);
    ASSERT_TRUE(ui::render(window, galleryPath("AnswerList")));
}

TEST_F(HomeworkAnswerListViewTest, ATapOpensTheBrowserOnTheAnswerPictures) {
    signedInAs(1);
    const std::string a = pictureUrl("red", 400, 300), c = pictureUrl("blue", 300, 400);
    auto list = placed({answer(a, "一"), answer(std::nullopt, "二"), answer(c, "三")});
    // Photos are numbered without the text-only row, so rows 0 and 2 become photos 0 and 1.
    ASSERT_EQ(list->bigImgDataSource()->size(), 2u);
    // The third row's picture opens at photo 1, whose source is that row's picture.
    list->imgClick(*row(list, 2));
    auto browser = presented();
    ASSERT_TRUE(browser);
    EXPECT_FALSE(browser->isEditting());
    EXPECT_EQ(browser->currentIndex(), 1);
    // Compares the view itself, not its content: the photo must point at the very picture view in
    // the tapped row.
    EXPECT_EQ((*browser->photos())[1]->srcImageView(), row(list, 2)->imgView());
    EXPECT_EQ((*browser->photos())[0]->srcImageView(), row(list, 0)->imgView());
    // Time for the opening to finish before the browser is told to close.
    pf::testing::runFor(0.6);
    browser->dismissBrowser();
    // The closing must be over too, or presented() below could still find this browser and not
    // show what the next tap did.
    pf::testing::runFor(1);
    // A row without a picture opens nothing.
    list->imgClick(*row(list, 1));
    EXPECT_FALSE(presented());
    // The next list is pinned to the same place, so the first one leaves the screen.
    list->removeFromSuperview();

    // Two answers of one address: either opens at the later one.
    const std::string same = pictureUrl("green", 200, 200);
    auto twice = placed({answer(same, "甲"), answer(same, "乙")});
    twice->imgClick(*row(twice, 0));
    ASSERT_TRUE(presented());
    // Row 0 was tapped, yet the index is 1: a shared address leads to the last photo that has it.
    EXPECT_EQ(presented()->currentIndex(), 1);
}

TEST_F(HomeworkAnswerListViewPadTest, ThePadHidesTheMarkerAndWidensTheRows) {
    signedInAs(1);
    auto list = placed({answer(pictureUrl("blue", 400, 300), "第1-4题：计算", 2), answer(std::nullopt, "第5题")});
    // The marker shrinks to nothing, so the title starts at 0 and not at 13 as on the phone.
    EXPECT_EQ(list->flagLabel()->frame().size, (ui::Size{0, 0}));
    EXPECT_EQ(list->titleLabel()->frame().origin.x, 0);
    // The table starts 20 below the title's height, whatever the font makes that height.
    EXPECT_EQ(list->answerTableView()->frame().origin.y, list->titleLabel()->frame().size.height + 20);
    auto first = row(list, 0);
    ASSERT_TRUE(first);
    // The pad uses a margin of 20 and a picture of 90, against 10 and 80 on the phone; the row
    // grows from 110 to 150.
    EXPECT_EQ(first->imgView()->frame(), (ui::Rect{20, 20, 90, 90}));
    EXPECT_EQ(first->iconView()->frame().size, (ui::Size{28, 28}));
    EXPECT_EQ(first->frame().size.height, 150);
    // One picture is enough here, since the second answer has only text.
    ASSERT_TRUE(pf::testing::runUntil([&] { return served_.load() >= 1; }, 20));
    pf::testing::runFor(1);
    ASSERT_TRUE(ui::render(window, galleryPath("AnswerList")));
}

}  // namespace
}  // namespace kvr
