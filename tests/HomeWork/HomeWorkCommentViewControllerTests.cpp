// The annotation screen against the sandbox: the answer's picture fitted into the area
// with the drawing layer on its frame, the tools, saving (strokes kept, the picture with
// its strokes stored on the file server and recorded as the answer's remark, the checking
// screen told the address), failures that keep the screen and its strokes, cancelling,
// and gallery pictures on pad and phone.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BaseDatas/Helper/DataDefault.h"
#include "BaseDatas/Model/DrawModelList.h"
#include "HomeWork/Annotation/HomeWorkCommentView.h"
#include "HomeWork/Annotation/HomeWorkCommentViewController.h"
#include "HomeWorkScreenFixture.h"
#include "Platform/UI/ImageDownloader.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Render.h"
#include "TAVDatas/Model/AnswerItemModel.h"
#include "TAVDatas/Model/HomeWorkDetailModel.h"
#include "TAVDatas/Module/TAVHomeWorkModuleData.h"

namespace kvr {
namespace {

class HwbCommentListener : public HomeWorkCommentViewControllerDelegate {
public:
    std::vector<std::string> urls;
    int images = 0;
    void homeWorkCommentViewResultImage(const std::shared_ptr<ui::Image>&) override { ++images; }
    void homeWorkCommentViewResultImageUrl(const std::string& url) override { urls.push_back(url); }
};

class HomeWorkCommentScreen : public testing::HwbScreenFixture {
protected:
    // The sample answer HW1002-A3 with a picture of the given size stored by the teacher.
    std::shared_ptr<AnswerItemModel> answerWithPicture(ui::Size size) {
        auto answer = AnswerItemModel::create();
        answer->setAnswerId("HW1002-A3");
        answer->setPicUrl(storePicture(testPicture(size, ui::Color::rgb255(250, 246, 230))));
        return answer;
    }
    // Shown, with its picture once it arrived. `refused`: an address the screen must not
    // load: no download of it is sent. One started would be counted by the downloader's
    // worker within moments, long before the wait ends (and such an address, being local
    // or refused at once, never brings a picture).
    std::shared_ptr<HomeWorkCommentViewController> open(const std::shared_ptr<AnswerItemModel>& answer,
                                                        bool refused = false) {
        auto& downloader = ui::ImageDownloader::sharedDownloader();
        const auto sent = downloader.requestCount();
        auto screen = HomeWorkCommentViewController::create();
        screen->setHomeworkId("HW1002");
        screen->setAnswerModel(answer);
        screen->setDelegate(listener);
        nav->presentViewControllerAnimatedCompletion(screen, true);
        pf::testing::runUntil(
            [&] {
                return (screen->imageView() && screen->imageView()->image()) ||
                       (refused && downloader.requestCount() != sent);
            },
            refused ? 0.5 : 10);
        if (refused) EXPECT_EQ(downloader.requestCount(), sent) << "a download of a refused address was sent";
        settle();
        return screen;
    }
    bool presented() const { return nav->presentedViewController() != nullptr; }
    // "保存", then until the upload and the remark have been answered.
    void save(HomeWorkCommentViewController& screen, int taps = 1) {
        // Taps in a row, with nothing run between them.
        for (int i = 0; i < taps; ++i) screen.buttonSumit()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
        ASSERT_TRUE(pf::testing::runUntil([&] { return !screen.isSaving(); }, 60));
        settle();
    }
    static void stroke(HomeWorkCommentView& view, ui::Point from, ui::Point to) {
        auto touch = pf::testing::touchDown(view, from);
        for (int i = 1; i <= 10; ++i)
            pf::testing::touchMove(touch, {from.x + (to.x - from.x) * i / 10, from.y + (to.y - from.y) * i / 10});
        pf::testing::touchUp(touch);
    }
    std::shared_ptr<AnswerItemModel> storedAnswer(const std::string& answerId) {
        std::shared_ptr<HomeWorkDetailModel> detail;
        EXPECT_FALSE(testing::awaitValue(detail, [&](auto deliver, auto fail) {
            TAVHomeWorkModuleData::sharedTAVHomeWorkModuleData()->requestHomeWorkDetailWithIdStartSuccessFailure(
                "HW1002", nullptr, deliver, fail);
        }));
        if (detail)
            for (const auto& a : detail->answers())
                if (a && a->answerId() == answerId) return a;
        return nullptr;
    }

    std::shared_ptr<HwbCommentListener> listener = std::make_shared<HwbCommentListener>();
};

TEST(HomeWorkCommentFit, WidePicturesFillTheWidthAndTallOnesTheHeight) {
    struct Case {
        ui::Size area, picture, fitted;
    };
    for (const Case& c : {Case{{1024, 698}, {800, 600}, {698.0 * 800 / 600, 698}},
                          Case{{375, 547}, {800, 600}, {375, 281.25}},
                          Case{{1024, 698}, {600, 1200}, {349, 698}},
                          Case{{0, 698}, {600, 1200}, {0, 0}},
                          Case{{1024, 698}, {0, 0}, {0, 0}}}) {
        const ui::Size got = HomeWorkCommentViewController::fittedSize(c.area, c.picture);
        EXPECT_NEAR(got.width, c.fitted.width, 1e-9);
        EXPECT_NEAR(got.height, c.fitted.height, 1e-9);
    }
}

TEST_F(HomeWorkCommentScreen, SavingStoresTheStrokesAndTheAnnotatedPictureAsTheRemark) {
    ASSERT_TRUE(signIn("teacher01"));
    auto answer = answerWithPicture({800, 600});
    ASSERT_FALSE(answer->picUrl().value_or("").empty());
    // An earlier annotated picture is never what is drawn on.
    answer->setRemarkPicUrl(storePicture(testPicture({800, 600}, ui::Color::rgb255(0, 200, 0))));
    auto screen = open(answer);
    ASSERT_TRUE(screen->imageView()->image());
    EXPECT_EQ(screen->imageView()->image()->size(), (ui::Size{800, 600}));

    // The pad's area is the screen less 20 above and the 50 bar: the picture fills its height.
    const ui::Size area = screen->containerMiddle()->bounds().size;
    EXPECT_EQ(area, (ui::Size{1024, 768 - 70}));
    EXPECT_EQ(screen->imageSize(), HomeWorkCommentViewController::fittedSize(area, {800, 600}));
    EXPECT_EQ(screen->drawView()->frame(), screen->imageView()->frame());
    EXPECT_EQ(screen->drawView()->bounds().size, screen->imageSize());
    EXPECT_NEAR(screen->containerImage()->center().x, area.width / 2, 0.5);
    // The pen starts selected.
    EXPECT_TRUE(screen->arrayToolButton()[0]->isSelected());
    EXPECT_EQ(screen->drawView()->drawTypeNumber(), HomeWorkCommentView::kPen);

    auto& layer = *screen->drawView();
    stroke(layer, {100, 200}, {600, 200});
    save(*screen);
    ASSERT_EQ(listener->urls.size(), 1u);
    EXPECT_FALSE(presented());
    EXPECT_EQ(toast(), "批注已保存");
    // The strokes are kept for the answer.
    const auto stored = DataDefault::objectForKeyIsPrivate("kvr.homeworkComment.cache_HW1002-A3", true);
    ASSERT_TRUE(stored.is_object());
    EXPECT_EQ(stored["startPoints"].size(), 1u);
    EXPECT_EQ(stored["startPoints"][0]["lineColor"], "#F11919");

    // The remark is the stored picture at the shown size with red where the stroke went.
    auto remark = storedAnswer("HW1002-A3");
    ASSERT_TRUE(remark);
    EXPECT_EQ(remark->remarkPicUrl().value_or(""), listener->urls[0]);
    auto picture = fetchPicture(listener->urls[0]);
    ASSERT_TRUE(picture);
    EXPECT_NEAR(picture->size().width, screen->imageSize().width, 1);
    EXPECT_NEAR(picture->size().height, screen->imageSize().height, 1);
    const auto ink = picture->rgbaAtPixel(350, 200);
    EXPECT_GT(ink[0], 200);
    EXPECT_LT(ink[1], 90);
    const auto paper = picture->rgbaAtPixel(350, 100);
    EXPECT_GT(paper[0], 235);
    EXPECT_GT(paper[1], 230);

    // Opening again shows the answer's own picture with the saved strokes; cancelling drops
    // what was drawn since.
    auto again = open(answer);
    ASSERT_EQ(again->drawView()->allPoints()->startPoints().size(), 1u);
    stroke(*again->drawView(), {100, 400}, {600, 400});
    tapButton(again->buttonCancel());
    ASSERT_TRUE(shownAlert());
    EXPECT_EQ(shownAlert()->lblMsg()->text(), "确定要放弃此次批注？");
    ASSERT_TRUE(tapAlertButton("确定"));
    EXPECT_FALSE(presented());
    EXPECT_EQ(listener->urls.size(), 1u);
    EXPECT_EQ(DataDefault::objectForKeyIsPrivate("kvr.homeworkComment.cache_HW1002-A3", true)["startPoints"].size(),
              1u);
}

TEST_F(HomeWorkCommentScreen, FailedSavesKeepTheScreenAndItsStrokes) {
    ASSERT_TRUE(signIn("teacher01"));
    auto screen = open(answerWithPicture({600, 1200}));
    // A tall picture fills the height.
    EXPECT_NEAR(screen->imageSize().height, 698, 1e-9);
    EXPECT_NEAR(screen->imageSize().width, 349, 1e-9);
    stroke(*screen->drawView(), {50, 100}, {300, 100});

    // The file server fails: the upload's own text, the screen stays, the strokes are kept.
    server_->setFault("rest/v1/uploadFile", {0, 500});
    save(*screen);
    EXPECT_EQ(toast(), "上传图片失败");
    EXPECT_TRUE(presented());
    EXPECT_TRUE(server_->requestsTo("homework/remark").empty());
    EXPECT_EQ(DataDefault::objectForKeyIsPrivate("kvr.homeworkComment.cache_HW1002-A3", true)["startPoints"].size(),
              1u);
    server_->clearFaults();

    // The app server refuses the remark: its text, the screen stays.
    server_->setFault("homework/remark", {0, 0, true});
    save(*screen);
    EXPECT_EQ(server_->requestsTo("homework/remark").size(), 1u);
    EXPECT_TRUE(presented());
    EXPECT_TRUE(listener->urls.empty());
    EXPECT_FALSE(screen->isSaving());
    server_->clearFaults();

    // A double tap of "保存" saves once.
    save(*screen, 2);
    EXPECT_EQ(server_->requestsTo("homework/remark").size(), 2u);
    EXPECT_EQ(listener->urls.size(), 1u);
    EXPECT_FALSE(presented());
}

TEST_F(HomeWorkCommentScreen, ToolsSwitchTheBrushAndClearAsks) {
    ASSERT_TRUE(signIn("teacher01"));
    auto screen = open(answerWithPicture({800, 600}));
    stroke(*screen->drawView(), {100, 200}, {600, 200});
    tapButton(screen->arrayToolButton()[1]);
    EXPECT_EQ(screen->drawView()->drawTypeNumber(), HomeWorkCommentView::kEraser);
    EXPECT_TRUE(screen->arrayToolButton()[1]->isSelected());
    EXPECT_FALSE(screen->arrayToolButton()[0]->isSelected());
    stroke(*screen->drawView(), {300, 150}, {300, 250});
    // "清除" asks and keeps the brush; "取消" keeps the strokes.
    tapButton(screen->arrayToolButton()[2]);
    ASSERT_TRUE(shownAlert());
    EXPECT_EQ(shownAlert()->lblMsg()->text(), "确定清空吗?");
    ASSERT_TRUE(tapAlertButton("取消"));
    EXPECT_EQ(screen->drawView()->allPoints()->startPoints().size(), 2u);
    tapButton(screen->arrayToolButton()[2]);
    ASSERT_TRUE(tapAlertButton("确定"));
    EXPECT_TRUE(screen->drawView()->allPoints()->startPoints().empty());
    EXPECT_TRUE(screen->arrayToolButton()[1]->isSelected());
    EXPECT_EQ(screen->drawView()->drawTypeNumber(), HomeWorkCommentView::kEraser);
    // The store waits for a save.
    EXPECT_TRUE(DataDefault::objectForKeyIsPrivate("kvr.homeworkComment.cache_HW1002-A3", true).is_null());
}

TEST_F(HomeWorkCommentScreen, AnAddressOffTheConfiguredHostsIsNotLoaded) {
    ASSERT_TRUE(signIn("teacher01"));
    for (const char* url : {"ftp://127.0.0.1/x.jpg", "http://elsewhere.example/x.jpg", "file:///etc/hosts", ""}) {
        auto answer = AnswerItemModel::create();
        answer->setAnswerId("HW1002-A3");
        answer->setPicUrl(std::string(url));
        auto screen = open(answer, true);
        EXPECT_FALSE(screen->imageView()->image()) << url;
        EXPECT_EQ(screen->imageSize(), (ui::Size{})) << url;
        tapButton(screen->buttonCancel());
        ASSERT_TRUE(tapAlertButton("确定"));
    }
}

TEST_F(HomeWorkCommentScreen, GalleryOnPadAndPhone) {
    for (bool pad : {true, false}) {
        useDevice(pad);
        ASSERT_TRUE(signIn("teacher01"));
        auto screen = open(answerWithPicture({800, 600}));
        stroke(*screen->drawView(), {60, 80}, {260, 120});
        stroke(*screen->drawView(), {60, 160}, {200, 230});
        tapButton(screen->arrayToolButton()[1]);
        auto touch = pf::testing::touchDown(*screen->drawView(), ui::Point{120, 200});
        pf::testing::touchMove(touch, {150, 200});
        EXPECT_TRUE(ui::render(window, galleryFolder() + (pad ? "/comment-pad.png" : "/comment-phone.png"), 1));
        pf::testing::touchUp(touch);
        // The bar: the tools in the middle, the two buttons at the ends.
        const ui::Rect bar = screen->containerBottom()->frame();
        EXPECT_EQ(bar.size.height, 50);
        EXPECT_EQ(bar.maxY(), window->bounds().size.height);
        EXPECT_LE(screen->toolView()->frame().maxX(), screen->buttonSumit()->frame().minX());
        EXPECT_GE(screen->toolView()->frame().minX(), screen->buttonCancel()->frame().maxX());
        tapButton(screen->buttonCancel());
        ASSERT_TRUE(tapAlertButton("确定"));
    }
}

}  // namespace
}  // namespace kvr
