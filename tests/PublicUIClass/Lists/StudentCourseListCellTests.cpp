#include <gtest/gtest.h>

#include "Base/Theme/ThemeColorHelper.h"
#include "BaseDatas/Model/CourseStatusModel.h"
#include "BaseDatas/Model/MyCourseModel.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Testing/Pixels.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/BezierPath.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/ShapeLayer.h"
#include "PublicUIClass/Lists/PublicMethodHelp.h"
#include "PublicUIClass/Shapes/CustomBaseView.h"
#include "PublicUIClass/Lists/StudentCourseListCell.h"

namespace {

using kvr::CourseStatusModel;
using kvr::CustomBaseView;
using kvr::MyCourseModel;
using kvr::StudentCourseListCell;
using pf::testing::Rgba;

const ui::Color kStudentCellGrey = ui::Color::rgba(0.4, 0.4, 0.4);

std::shared_ptr<MyCourseModel> studentCourseLesson(std::uint64_t type, std::uint64_t step, const char* desc) {
    auto lesson = MyCourseModel::create();
    lesson->setType(type);
    lesson->setStartTime(pf::Date::dateWithTimeIntervalSinceNow(3600));
    lesson->setEndTime(pf::Date::dateWithTimeIntervalSinceNow(3600 + 45 * 60));
    lesson->setTeaName(std::string("王老师"));
    lesson->setTitle(std::string("二次函数的图像与性质"));
    auto status = CourseStatusModel::create();
    status->setStepStatus(step);
    status->setStepDesc(std::string(desc));
    lesson->setStatus(status);
    return lesson;
}

std::shared_ptr<StudentCourseListCell> studentCourseCell() {
    return StudentCourseListCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, "lesson");
}

TEST(StudentCourseListCell, KindTagSizesToItsTextAndPushesTheTime) {
    pf::testing::VirtualClockScope clock;
    auto cell = studentCourseCell();
    EXPECT_EQ(cell->customBGView()->frame(), ui::Rect(0, 10, 340, 100));
    EXPECT_EQ(cell->timeLabel()->frame(), ui::Rect(27, 18, 170, 15));
    EXPECT_EQ(cell->courseStatusButton()->frame(), ui::Rect(210, 13, 130, 25));
    EXPECT_EQ(cell->headPortraitImageView()->frame(), ui::Rect(10, 42, 60, 60));
    EXPECT_EQ(cell->teacheNameLabel()->frame(), ui::Rect(80, 52, 270, 20));
    EXPECT_EQ(cell->courseContentLabel()->frame(), ui::Rect(80, 77, 245, 16));

    struct Case {
        std::uint64_t type;
        const char* text;
    };
    ui::Float narrowest = 1e9, widest = 0;
    // The same cell shows each in turn, so every width is computed afresh, not kept.
    for (const Case& c : {Case{1, "专题课"}, Case{2, "系列课"}, Case{4, "1对1"}, Case{0, "专题课"},
                          Case{3, "专题课"}, Case{99, "专题课"}}) {
        cell->setMyCourseModel(studentCourseLesson(c.type, 200, "待上课"));
        const ui::Rect tag = cell->courseTypeLabel()->frame();
        EXPECT_EQ(cell->courseTypeLabel()->text(), c.text) << c.type;
        EXPECT_EQ(tag.origin, (ui::Point{10, 20}));
        EXPECT_EQ(tag.size.height, 12);
        EXPECT_EQ(tag.size.width, cell->getCourseTypeWidthWithCourseTypeStr(c.text));
        EXPECT_GT(tag.size.width, 6) << c.type;
        EXPECT_EQ(cell->timeLabel()->frame(), ui::Rect(tag.maxX() + 5, 18, 170, 15)) << c.type;
        narrowest = std::min(narrowest, tag.size.width);
        widest = std::max(widest, tag.size.width);
    }
    EXPECT_GT(widest, narrowest);
    // A tag never grows past the 60-point box plus its padding.
    EXPECT_LE(cell->getCourseTypeWidthWithCourseTypeStr("很长很长很长很长很长很长很长的课程类型"), 66);

    auto lesson = studentCourseLesson(1, 200, "待上课");
    cell->setMyCourseModel(lesson);
    EXPECT_EQ(cell->myCourseModel(), lesson);
    EXPECT_EQ(cell->timeLabel()->text(),
              kvr::PublicMethodHelp::assembleTimeWithStartTimeEndDateFirstFormatSecondFormat(
                  lesson->startTime(), lesson->endTime(), 6, 10));
    EXPECT_TRUE(cell->timeLabel()->text().starts_with("今天 ")) << cell->timeLabel()->text();
    EXPECT_EQ(cell->teacheNameLabel()->text(), "王老师");
    EXPECT_EQ(cell->courseContentLabel()->text(), "二次函数的图像与性质");

    // A reused cell shows none of the earlier lesson's texts when the next one lacks them.
    auto bare = MyCourseModel::create();
    cell->setMyCourseModel(bare);
    EXPECT_EQ(cell->teacheNameLabel()->text(), "");
    EXPECT_EQ(cell->courseContentLabel()->text(), "");
    EXPECT_EQ(cell->timeLabel()->text(), "");
    cell->setMyCourseModel(nullptr);
    EXPECT_EQ(cell->myCourseModel(), bare);
}

TEST(StudentCourseListCell, StatusButtonLookByStepAndOnReuse) {
    const ui::Color theme = kvr::ThemeColorHelper::currentThemeColor();
    auto fresh = studentCourseCell();
    const auto n = ui::ControlStateNormal;
    EXPECT_FALSE(fresh->courseStatusButton()->titleForState(n));
    EXPECT_FALSE(fresh->courseStatusButton()->imageForState(n));
    EXPECT_EQ(fresh->courseStatusButton()->titleColorForState(n), theme);

    struct Case {
        std::uint64_t step;
        const char* desc;
        bool known, grey, icon;
    };
    auto cell = studentCourseCell();
    for (const Case& c : {Case{200, "待上课", true, true, false}, Case{201, "进入教室", true, false, true},
                          Case{202, "已结束", true, true, false}, Case{201, "进入教室", true, false, true},
                          Case{203, "已取消", true, true, false}, Case{201, "进入教室", true, false, true},
                          Case{0, "未知", false, false, false}, Case{204, "未知", false, false, false},
                          Case{199, "未知", false, false, false}}) {
        cell->setMyCourseModel(studentCourseLesson(4, c.step, c.desc));
        const auto& button = cell->courseStatusButton();
        // An unknown step gives the look of a new cell, not the previous lesson's.
        EXPECT_EQ(button->titleForState(n), c.known ? std::optional<std::string>(c.desc) : std::nullopt) << c.step;
        EXPECT_EQ(button->titleColorForState(n), c.grey ? kStudentCellGrey : theme) << c.step;
        EXPECT_EQ(static_cast<bool>(button->imageForState(n)), c.icon) << c.step;
    }

    cell->setMyCourseModel(studentCourseLesson(4, 201, "进入教室"));
    auto noStatus = studentCourseLesson(4, 201, "进入教室");
    noStatus->setStatus(nullptr);
    cell->setMyCourseModel(noStatus);
    EXPECT_FALSE(cell->courseStatusButton()->titleForState(n));
    EXPECT_FALSE(cell->courseStatusButton()->imageForState(n));
}

TEST(StudentCourseListCell, HeadPictureIsTheRoundPlaceholderUnlessAWebAddress) {
    auto cell = studentCourseCell();
    auto centre = [&] {
        auto image = cell->headPortraitImageView()->image();
        EXPECT_TRUE(image);
        return image ? ui::renderToImage(*cell->headPortraitImageView(), 1)->rgbaAtPixel(30, 30) : Rgba{};
    };
    auto corner = [&] { return ui::renderToImage(*cell->headPortraitImageView(), 1)->rgbaAtPixel(1, 1); };

    auto lesson = studentCourseLesson(1, 200, "待上课");
    cell->setMyCourseModel(lesson);
    const Rgba placeholder = centre();
    EXPECT_EQ(corner()[3], 0) << "the placeholder is cut to a circle";

    // A path in the server's data is not a picture to read, even one inside the app's folders.
    const std::string local = pf::AppFolders::documents() + "/head.png";
    ASSERT_TRUE(pf::FileManager::createFileAtPath(
        local, pf::testing::solidImage(ui::Color::rgba(1, 0, 0), {60, 60}, 2)->pngData()));
    for (const char* text : {"", "   ", "head.png", "file:///etc/passwd", "ftp://example.test/a.png"}) {
        lesson->setTeaHeadImg(std::string(text));
        cell->setMyCourseModel(lesson);
        EXPECT_EQ(centre(), placeholder) << text;
    }
    lesson->setTeaHeadImg(local);
    cell->setMyCourseModel(lesson);
    EXPECT_EQ(centre(), placeholder);
    EXPECT_NE(centre(), pf::testing::kRed);
}

TEST(StudentCourseListCell, SelectionTintsTheCardButNotItsCorners) {
    auto cell = studentCourseCell();
    cell->setFrame(ui::Rect(0, 0, 375, 110));
    cell->setMyCourseModel(studentCourseLesson(1, 201, "进入教室"));
    const auto& card = cell->customBGView();
    cell->setSelectedAnimated(true, false);
    EXPECT_EQ(card->backgroundColor(), kvr::ThemeColorHelper::theNavigationBarColor());
    auto image = ui::renderToImage(*card, 1);
    EXPECT_EQ(image->rgbaAtPixel(0, 0), pf::testing::kWhite);
    EXPECT_EQ(image->rgbaAtPixel(339, 99), pf::testing::kWhite);
    EXPECT_EQ(image->rgbaAtPixel(170, 5), (Rgba{0xf7, 0xf7, 0xf7, 255}));
    cell->setSelectedAnimated(false, false);
    EXPECT_EQ(card->backgroundColor(), ui::Color::whiteColor());
}

TEST(CustomBaseView, CornerRadiusFollowsAtTheNextLayout) {
    auto view = CustomBaseView::initWithFrame(ui::Rect(0, 0, 80, 80));
    EXPECT_EQ(view->maskCornerRadius(), 40);
    ASSERT_FALSE(view->layer()->sublayers().empty());
    EXPECT_EQ(view->layer()->sublayers().front(), view->maskLayer());
    EXPECT_TRUE(view->layer()->masksToBounds());
    EXPECT_EQ(view->maskLayer()->fillRule(), ui::FillRule::EvenOdd);
    EXPECT_EQ(view->maskLayer()->fillColor(), ui::Color::whiteColor());

    view->setBackgroundColor(ui::Color::black());
    view->setFillColor(ui::Color::rgba(1, 0, 0));
    EXPECT_EQ(view->maskLayer()->strokeColor(), ui::Color::rgba(1, 0, 0));
    // Content added later is drawn above the painted corners.
    auto child = ui::View::create(ui::Rect(0, 0, 4, 4));
    child->setBackgroundColor(ui::Color::rgba(0, 0, 1));
    view->addSubview(child);
    EXPECT_EQ(view->layer()->sublayers().front(), view->maskLayer());

    auto at = [&](int x, int y) { return ui::renderToImage(*view, 1)->rgbaAtPixel(x, y); };
    EXPECT_EQ(at(2, 2), pf::testing::kBlue);
    EXPECT_EQ(at(8, 8), pf::testing::kRed);
    EXPECT_EQ(at(40, 40), pf::testing::kBlack);

    view->setMaskCornerRadius(10);
    EXPECT_EQ(view->maskLayer()->cornerRadius(), 10);
    view->setNeedsLayout();
    EXPECT_EQ(at(8, 8), pf::testing::kBlack);
    EXPECT_EQ(at(79, 79), pf::testing::kRed);
    EXPECT_EQ(at(40, 40), pf::testing::kBlack);
}

TEST(StudentCourseListCell, PictureAtPhoneWidth) {
    pf::testing::VirtualClockScope clock;
    ui::Screen::mainScreen().configureAsPhone();
    const ui::Float width = ui::Screen::mainScreen().bounds().size.width;
    auto host = ui::View::create(ui::Rect(0, 0, width, 230));
    host->setBackgroundColor(ui::Color::whiteColor());
    auto open = studentCourseCell();
    open->setFrame(ui::Rect(0, 0, width, 110));
    open->setMyCourseModel(studentCourseLesson(4, 201, "进入教室"));
    host->addSubview(open);
    auto done = studentCourseCell();
    done->setFrame(ui::Rect(0, 115, width, 110));
    auto series = studentCourseLesson(2, 202, "已结束");
    series->setStartTime(pf::Date::dateWithTimeIntervalSinceNow(-3 * 86400));
    series->setEndTime(pf::Date::dateWithTimeIntervalSinceNow(-3 * 86400 + 3600));
    done->setMyCourseModel(series);
    done->setSelectedAnimated(true, false);
    host->addSubview(done);
    EXPECT_TRUE(ui::render(host, pf::testing::outputDirectory() + "/student-course-cell.png", 2));

    // Two pixels a point: the half-point tag outline fills whole pixels.
    auto image = ui::renderToImage(*host, 2);
    // The kind tag's outline and the open status icon are in the theme colour.
    const Rgba theme{0xe4, 0x7f, 0x11, 255};
    EXPECT_EQ(image->rgbaAtPixel(20, 50), theme);
    bool iconSeen = false;
    for (int x = 420; x < 680 && !iconSeen; ++x)
        for (int y = 26; y < 76 && !iconSeen; ++y) iconSeen = image->rgbaAtPixel(x, y) == theme;
    EXPECT_TRUE(iconSeen);
    // The selected card is tinted, its corner still white.
    EXPECT_EQ(image->rgbaAtPixel(600, 2 * (115 + 100)), (Rgba{0xf7, 0xf7, 0xf7, 255}));
    EXPECT_EQ(image->rgbaAtPixel(0, 2 * 125), pf::testing::kWhite);
}

}  // namespace
