// The teacher's checking screen: the opening page and the bar by the answers' marks, marks
// sent one request per tap (the shown one not again, a refused one leaving the selection),
// moving between answers, finishing (refused locally with an unmarked answer, else "done",
// the notice and the way back to the detail, which reloads only after a change), the
// picture browser over the answers' pictures, an annotation's address shown at once, and
// gallery pictures.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "HomeWork/Browser/HWPhotoBrowser.h"
#include "HomeWork/Check/HomeWorkCheckViewController.h"
#include "HomeWorkScreenFixture.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/ScrollView.h"
#include "TAVDatas/Model/AnswerItemModel.h"
#include "TAVDatas/Model/HomeWorkDetailModel.h"
#include "TAVDatas/Module/TAVHomeWorkModuleData.h"

namespace kvr {
namespace {

using nlohmann::json;

// Stands in for the homework detail the checking screen returns to.
class HwbDetailStandIn : public BaseViewController {
public:
    static std::shared_ptr<HwbDetailStandIn> create() { return ui::make<HwbDetailStandIn>(); }
    KVR_CLASS_NAME(HomeworkDetailViewController)

protected:
    HwbDetailStandIn() = default;
};

std::shared_ptr<AnswerItemModel> hwbAnswer(const std::string& id, std::int64_t checked, std::string picUrl = "",
                                           std::string remark = "") {
    auto answer = AnswerItemModel::create();
    answer->setAnswerId(id);
    answer->setChecked(checked);
    if (!picUrl.empty()) answer->setPicUrl(picUrl);
    if (!remark.empty()) answer->setRemarkPicUrl(remark);
    answer->setPicDesc("第" + id + "题");
    return answer;
}

class HomeWorkCheckScreen : public testing::HwbScreenFixture {
protected:
    void SetUp() override {
        HwbScreenFixture::SetUp();
        if (HasFatalFailure()) return;
        // The pad's checking column beside the user centre's list.
        window->setFrame({0, 0, 1024 - 430, 768});
        detail = HwbDetailStandIn::create();
        nav->pushViewControllerAnimated(detail, false);
        pf::testing::runFor(1);
        pf::NotificationCenter::defaultCenter().addObserver(this, "cn.brelo.kvr.HomeworkAnswerUploadSuc",
                                                            [this](const pf::Notification& n) {
                                                                notices.push_back(n.objectAs<std::string>());
                                                            });
    }
    void TearDown() override {
        pf::NotificationCenter::defaultCenter().removeObserver(this);
        HwbScreenFixture::TearDown();
    }
    std::shared_ptr<HomeWorkCheckViewController> openCheck(HomeWorkCheckViewController::AnswerList answers,
                                                           const std::string& homeworkId = "HW1002") {
        auto screen = HomeWorkCheckViewController::create();
        screen->setHomeworkId(homeworkId);
        screen->setDataSource(std::move(answers));
        nav->pushViewControllerAnimated(screen, false);
        pf::testing::runFor(2);
        return screen;
    }
    HomeWorkCheckViewController::AnswerList storedAnswers(const std::string& homeworkId) {
        std::shared_ptr<HomeWorkDetailModel> got;
        EXPECT_FALSE(testing::awaitValue(got, [&](auto deliver, auto fail) {
            TAVHomeWorkModuleData::sharedTAVHomeWorkModuleData()->requestHomeWorkDetailWithIdStartSuccessFailure(
                homeworkId, nullptr, deliver, fail);
        }));
        return got ? got->answers() : HomeWorkCheckViewController::AnswerList{};
    }
    std::vector<json> checksSent() const {
        std::vector<json> out;
        for (const auto& r : server_->requestsTo("homework/check")) out.push_back(json::parse(r.fieldsJson));
        return out;
    }
    static std::string nextTitle(const HomeWorkCheckViewController& screen) {
        return screen.buttonNext()->titleForState(ui::ControlStateNormal).value_or("");
    }

    std::shared_ptr<HwbDetailStandIn> detail;
    std::vector<std::string> notices;
};

TEST_F(HomeWorkCheckScreen, TheOpeningPageAndTheBarFollowTheMarks) {
    ASSERT_TRUE(signIn("teacher01"));
    struct Case {
        std::vector<std::int64_t> marks;
        std::int64_t page;
        bool lastHidden;
        const char* next;
        std::int64_t selectedStatus;  // 0: none
    };
    for (const Case& c : {Case{{1, 0, 0}, 1, false, "下一个", 0}, Case{{0, 2, 0}, 0, true, "下一个", 0},
                          Case{{1, 3, 2}, 2, false, "完成批改", 2}, Case{{0}, 0, true, "完成批改", 0},
                          Case{{3}, 0, true, "完成批改", 3}}) {
        HomeWorkCheckViewController::AnswerList answers;
        for (std::size_t i = 0; i < c.marks.size(); ++i)
            answers.push_back(hwbAnswer("A" + std::to_string(i + 1), c.marks[i]));
        auto screen = openCheck(answers);
        EXPECT_EQ(screen->title(), "批改作业");
        EXPECT_EQ(screen->page(), c.page) << c.marks.size();
        EXPECT_EQ(screen->buttonLast()->isHidden(), c.lastHidden);
        EXPECT_EQ(nextTitle(*screen), c.next);
        EXPECT_EQ(screen->buttonNext()->isSelected(), std::string(c.next) == "完成批改");
        auto selected = screen->arrayToolSelectButton();
        if (c.selectedStatus == 0)
            EXPECT_FALSE(selected);
        else
            EXPECT_EQ(selected, screen->getToolButton(c.selectedStatus));
        // Each page is as wide as the column.
        EXPECT_EQ(screen->collectionView()->contentOffset().x, c.page * screen->collectionView()->bounds().size.width);
        nav->popToViewControllerAnimated(detail, false);
        pf::testing::runFor(1);
    }
    // The marks in button order: right, half right, wrong.
    auto screen = openCheck({hwbAnswer("A1", 0)});
    std::vector<std::int64_t> statuses;
    for (const auto& t : screen->arrayTool()) statuses.push_back(t.status);
    EXPECT_EQ(statuses, (std::vector<std::int64_t>{1, 3, 2}));
    // Leaving with nothing changed: back to the detail without a reload.
    screen->popViewController();
    pf::testing::runFor(1);
    EXPECT_EQ(nav->topViewController(), detail);
    EXPECT_EQ(screen->detailReloads(), 0);
}

// "下一个" walks to the last answer, which offers "完成批改", whatever the screen's width:
// beside the pad's user centre list, the pad's whole width, a phone. Each page shows one
// whole answer, its column never wider than the page nor narrower than nothing.
TEST_F(HomeWorkCheckScreen, NextReachesTheLastAnswerOnEveryWidth) {
    struct Case {
        bool pad;
        double width;
    };
    for (const Case& c : {Case{true, 1024 - 360}, Case{true, 1024}, Case{false, 375}, Case{false, 320}, Case{false, 489},
                         Case{false, 490}, Case{false, 491}, Case{false, 568}, Case{false, 667}}) {
        SCOPED_TRACE(std::to_string(c.width));
        useDevice(c.pad);
        if (!c.pad) ui::Screen::mainScreen().setBounds({0, 0, c.width, 667});
        window->setFrame({0, 0, c.width, c.pad ? 768.0 : 667.0});
        auto stand = HwbDetailStandIn::create();
        nav->pushViewControllerAnimated(stand, false);
        pf::testing::runFor(1);
        auto screen = openCheck({hwbAnswer("A1", 0, "", ""), hwbAnswer("A2", 1), hwbAnswer("A3", 2)});
        ASSERT_EQ(screen->page(), 0);
        auto& pages = *screen->collectionView();
        for (std::int64_t expected : {1, 2}) {
            ASSERT_EQ(nextTitle(*screen), "下一个");
            tapButton(screen->buttonNext());
            pf::testing::runFor(1);
            EXPECT_EQ(screen->page(), expected);
        }
        EXPECT_EQ(nextTitle(*screen), "完成批改");
        EXPECT_TRUE(screen->buttonNext()->isSelected());
        EXPECT_EQ(screen->arrayToolSelectButton(), screen->getToolButton(2));
        auto cell = screen->getCurrentCell();
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->answerModel(), screen->dataSource()[2]);
        // The last page is the one in view, whole.
        const ui::Rect shown = cell->convertRectToView(cell->bounds(), nullptr);
        EXPECT_NEAR(shown.origin.x, pages.convertRectToView(pages.bounds(), nullptr).origin.x, 0.5);
        EXPECT_LE(cell->bounds().size.width, pages.bounds().size.width + 0.5);
        cell->layoutIfNeeded();
        const double column = cell->scrollView()->frame().size.width;
        EXPECT_GT(column, 60);
        EXPECT_LE(column, cell->bounds().size.width + 0.5);
        // A phone has no list beside the checking: at any width its page is the column.
        if (!c.pad) EXPECT_NEAR(column, c.width, 0.5);
        EXPECT_NEAR(cell->imageView()->frame().size.width, column - 60, 0.5);
        EXPECT_NEAR(cell->label()->frame().size.width, column - 60, 0.5);
        EXPECT_GE(cell->scrollView()->contentSize().width, 0);
        // Every mark button is in the bar, none under "上一个".
        const auto& tools = screen->arrayToolButton();
        const ui::Rect lastTool = tools.back()->convertRectToView(tools.back()->bounds(), screen->containerBottom().get());
        EXPECT_GE(tools.front()->frame().size.width, 40);
        EXPECT_LE(lastTool.maxX(), screen->buttonLast()->frame().minX());
        EXPECT_GE(screen->buttonLast()->frame().minX(), 0);
        // "完成批改" asks, then refuses with the first answer unmarked.
        tapButton(screen->buttonNext());
        ASSERT_TRUE(shownAlert());
        EXPECT_EQ(shownAlert()->lblTitle()->text(), "确定完成批改");
        ASSERT_TRUE(tapAlertButton("确定"));
        ASSERT_TRUE(shownAlert());
        EXPECT_EQ(shownAlert()->lblTitle()->text(), "未完成提示");
        ASSERT_TRUE(tapAlertButton("确定"));
        if (c.width == 375) EXPECT_TRUE(ui::render(window, galleryFolder() + "/check-phone.png", 1));
        if (c.width == 568) EXPECT_TRUE(ui::render(window, galleryFolder() + "/check-phone-wide.png", 1));
        if (c.width == 1024 - 360) EXPECT_TRUE(ui::render(window, galleryFolder() + "/check-pad-column.png", 1));
    }
}

TEST_F(HomeWorkCheckScreen, MarksAreSentPerTapAndFinishingClosesTheHomework) {
    ASSERT_TRUE(signIn("teacher01"));
    auto answers = storedAnswers("HW1002");
    ASSERT_EQ(answers.size(), 2u);
    auto screen = openCheck(answers);
    ASSERT_EQ(screen->page(), 0);

    // "正确": one request; the selection moves and the answer carries the mark.
    tapButton(screen->arrayToolButton()[0]);
    settle();
    ASSERT_EQ(checksSent().size(), 1u);
    EXPECT_EQ(checksSent()[0]["check"], 1);
    EXPECT_EQ(checksSent()[0]["answerId"], answers[0]->answerId().value_or(""));
    EXPECT_EQ(screen->arrayToolSelectButton(), screen->arrayToolButton()[0]);
    EXPECT_EQ(answers[0]->checked(), 1);
    // The mark shown is not sent again.
    tapButton(screen->arrayToolButton()[0]);
    settle();
    EXPECT_EQ(checksSent().size(), 1u);
    // A refused mark: the server's text, the selection and the answer stay.
    server_->setFault("homework/check", {0, 500, false, false, 1});
    tapButton(screen->arrayToolButton()[1]);
    settle();
    EXPECT_FALSE(toast().empty());
    EXPECT_EQ(screen->arrayToolSelectButton(), screen->arrayToolButton()[0]);
    EXPECT_EQ(answers[0]->checked(), 1);

    // To the last answer: "完成批改" with it unmarked is refused here.
    tapButton(screen->buttonNext());
    pf::testing::runFor(1);
    EXPECT_EQ(screen->page(), 1);
    EXPECT_FALSE(screen->buttonLast()->isHidden());
    EXPECT_EQ(nextTitle(*screen), "完成批改");
    EXPECT_FALSE(screen->arrayToolSelectButton());
    tapButton(screen->buttonNext());
    ASSERT_TRUE(shownAlert());
    EXPECT_EQ(shownAlert()->lblTitle()->text(), "确定完成批改");
    ASSERT_TRUE(tapAlertButton("确定"));
    ASSERT_TRUE(shownAlert());
    EXPECT_EQ(shownAlert()->lblTitle()->text(), "未完成提示");
    EXPECT_EQ(shownAlert()->lblMsg()->text(), "当前还有未批改的答案，请完成后再提交");
    ASSERT_TRUE(tapAlertButton("确定"));
    EXPECT_TRUE(server_->requestsTo("homework/done").empty());

    // "上一个" and back, then the last mark and finishing for real.
    tapButton(screen->buttonLast());
    pf::testing::runFor(1);
    EXPECT_EQ(screen->page(), 0);
    EXPECT_EQ(screen->arrayToolSelectButton(), screen->arrayToolButton()[0]);
    tapButton(screen->buttonNext());
    pf::testing::runFor(1);
    tapButton(screen->arrayToolButton()[2]);
    settle();
    EXPECT_EQ(answers[1]->checked(), 2);
    tapButton(screen->buttonNext());
    ASSERT_TRUE(tapAlertButton("确定"));
    settle();
    EXPECT_EQ(server_->requestsTo("homework/done").size(), 1u);
    EXPECT_EQ(notices, (std::vector<std::string>{"HW1002"}));
    EXPECT_EQ(nav->topViewController(), detail);
    EXPECT_EQ(screen->detailReloads(), 1);
    // The service has the marks and the homework checked.
    const auto stored = storedAnswers("HW1002");
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0]->checked(), 1);
    EXPECT_EQ(stored[1]->checked(), 2);
}

TEST_F(HomeWorkCheckScreen, TheBrowserShowsTheAnswersPicturesAndAnAnnotationShowsAtOnce) {
    ASSERT_TRUE(signIn("teacher01"));
    const std::string plain = storePicture(testPicture({400, 300}, ui::Color::rgb255(250, 246, 230)));
    const std::string remark = storePicture(testPicture({400, 300}, ui::Color::rgb255(255, 200, 200)));
    // An address of another host counts as none.
    std::string foreign = plain;
    foreign.replace(foreign.find("127.0.0.1"), 9, "localhost");
    auto screen = openCheck({hwbAnswer("A1", 0, plain), hwbAnswer("A2", 0, foreign), hwbAnswer("A3", 0, plain, remark),
                             hwbAnswer("A4", 0, plain, foreign)});
    // Page 3 of 4: the browser skips the answer without a picture and shows the annotated one.
    tapButton(screen->buttonNext());
    pf::testing::runFor(1);
    tapButton(screen->buttonNext());
    pf::testing::runFor(1);
    ASSERT_EQ(screen->page(), 2);
    screen->homeWorkCheckCellImageClick();
    pf::testing::runFor(1.5);
    auto browser = std::dynamic_pointer_cast<HWPhotoBrowser>(nav->presentedViewController());
    ASSERT_TRUE(browser);
    EXPECT_FALSE(browser->isEditting());
    ASSERT_EQ(browser->photos()->size(), 3u);
    EXPECT_EQ(browser->currentIndex(), 1);
    EXPECT_EQ((*browser->photos())[1]->orignalImgUrl().value_or(""), remark);
    EXPECT_EQ((*browser->photos())[0]->orignalImgUrl().value_or(""), plain);
    EXPECT_EQ((*browser->photos())[2]->orignalImgUrl().value_or(""), plain);
    browser->dismissBrowser();
    pf::testing::runFor(1.5);

    // A page without a picture opens nothing.
    tapButton(screen->buttonLast());
    pf::testing::runFor(1);
    ASSERT_EQ(screen->page(), 1);
    screen->homeWorkCheckCellImageClick();
    pf::testing::runFor(1.5);
    EXPECT_FALSE(nav->presentedViewController());

    // "添加批注" presents the annotation of that answer; its saved address shows at once.
    tapButton(screen->buttonLast());
    pf::testing::runFor(1);
    auto cell = screen->getCurrentCell();
    ASSERT_TRUE(cell);
    tapButton(cell->buttonComment());
    pf::testing::runFor(1.5);
    auto comment = std::dynamic_pointer_cast<HomeWorkCommentViewController>(nav->presentedViewController());
    ASSERT_TRUE(comment);
    EXPECT_EQ(comment->answerModel(), screen->dataSource()[0]);
    EXPECT_EQ(comment->homeworkId(), "HW1002");
    comment->dismissViewControllerAnimatedCompletion(false);
    screen->homeWorkCommentViewResultImageUrl(remark);
    EXPECT_EQ(screen->dataSource()[0]->remarkPicUrl().value_or(""), remark);
    EXPECT_EQ(screen->getCurrentCell()->answerModel(), screen->dataSource()[0]);
    EXPECT_TRUE(screen->dataChanged());
    settle(2);
    EXPECT_TRUE(ui::render(window, galleryFolder() + "/check-pad.png", 1));
    // The bar: the three marks from the left, the two buttons at the right.
    EXPECT_EQ(screen->containerBottom()->frame().size.height, 60);
    EXPECT_EQ(screen->toolView()->frame(), ui::Rect(20, 0, 240, 60));
    EXPECT_EQ(screen->buttonNext()->frame().maxX(), window->bounds().size.width - 20);
    EXPECT_EQ(screen->buttonLast()->frame().maxX(), screen->buttonNext()->frame().minX() - 20);
    screen->popViewController();
    pf::testing::runFor(1);
    EXPECT_EQ(screen->detailReloads(), 1);
}

}  // namespace
}  // namespace kvr
