// The lesson clock in each state, the end-of-lesson panel, the ready prompt and the start
// badge at phone and pad sizes, written to PNG for a person to look at; the pixels that
// matter are checked here.

#include <array>
#include <cstdlib>

#include "Base/BaseHelper/BaseHelper.h"
#include "ClockFixture.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Render.h"
#include "TAVCourse/Classroom/CountdownView.h"
#include "TAVCourse/Classroom/CourseReadyAlertView.h"

namespace clocktest {
namespace {

using ClockPixel = std::array<std::uint8_t, 4>;

bool clockNear(const ClockPixel& p, int r, int g, int b, int slack = 12) {
    return std::abs(p[0] - r) <= slack && std::abs(p[1] - g) <= slack && std::abs(p[2] - b) <= slack;
}

class ClockGallery : public ClockTest {
protected:
    struct Board {
        std::shared_ptr<ui::View> view;
        std::shared_ptr<kvr::CourseEndedAlertView> panel;
        std::shared_ptr<kvr::CourseReadyAlertView> prompt;
        std::shared_ptr<kvr::CountdownView> badge;
        std::vector<std::shared_ptr<kvr::CoursePowerButton>> teacher, student;
    };

    // One clock in a slot, with its class-time label under it.
    std::shared_ptr<kvr::CoursePowerButton> place(Board& board, ui::Rect slot) {
        auto b = makeButton();
        b->setFrame({slot.origin.x, slot.origin.y, slot.size.width, b->powerButtonHeight()});
        board.view->addSubview(b);
        classTime_->setFrame({slot.origin.x, slot.origin.y + b->powerButtonHeight() + 4, slot.size.width, 18});
        board.view->addSubview(classTime_);
        return b;
    }

    Board build(ui::Float width, ui::Float height) {
        Board board;
        board.view = ui::View::create({0, 0, width, height});
        board.view->setBackgroundColor(ui::Color::rgb255(48, 52, 60));
        window_->addSubview(board.view);
        const ui::Float step = width / 5;
        // The teacher's control: preparing, may start, in class (a running clock), finished.
        signInAs(1);
        for (int state = 0; state < 4; ++state) {
            auto b = place(board, {16 + step * state, 16, 90, 0});
            if (state == 2) {
                b->setPowerStatus(1);
                press(b);
            } else {
                b->setPowerStatus(state);
            }
            board.teacher.push_back(b);
        }
        // The other roles' status line: created, counting, count ran out, in class, finished.
        signInAs(4);
        for (int look = 0; look < 5; ++look) {
            auto b = place(board, {8 + step * look, 110, step - 16, 0});
            if (look == 1 || look == 2)
                b->willStartClassWithDateAndEndAndClickStartTimeAndClickEndTimeAndServerTime(
                    in(look == 1 ? 1506 : 1), in(4000), std::nullopt, std::nullopt, in(0));
            if (look == 3) {
                b->setStatus(2);
                b->startClassTime();
            }
            if (look == 4) {
                b->setStatus(3);
                b->setDownClass();
            }
            board.student.push_back(b);
        }
        board.panel = makePanel();
        board.panel->setFrame({16, height - 188 - 16, 330, 188});
        board.view->addSubview(board.panel);
        board.panel->setEndDateAndSysDate(in(-600), in(0));
        auto label = kvr::CoursePowerButton::getTimeLabel();
        label->setText("距离上课时间还有5分钟");
        board.prompt = kvr::CourseReadyAlertView::initWithTimeLabel(label);
        board.prompt->setFrame({16 + 330 + 16, height - 188 - 16, 330, 188});
        board.view->addSubview(board.prompt);
        auto white = ui::View::create({width - 96, 170, 80, 46});
        white->setBackgroundColor(ui::Color::whiteColor());
        board.view->addSubview(white);
        board.badge = kvr::CountdownView::create({10, 8, 60, 30});
        board.badge->setBackgroundColor(ui::Color::whiteColor());
        board.badge->setRestTime(1505);
        white->addSubview(board.badge);
        pf::testing::runFor(2);
        return board;
    }

    std::shared_ptr<ui::Image> shoot(ui::View& view, const std::string& name) {
        view.layoutIfNeeded();
        const std::string path = pf::testing::outputDirectory() + "/clock-" + name + ".png";
        EXPECT_TRUE(ui::render(view, path, 1)) << path;
        return ui::renderToImage(view, 1, true);
    }
    static ui::Point in(const ui::View& view, const ui::View& board, ui::Float x, ui::Float y) {
        return view.convertPointToView({x, y}, &board);
    }
    using ClockTest::in;

    void checkBoard(const Board& board, const std::shared_ptr<ui::Image>& shot) {
        ASSERT_TRUE(shot);
        auto at = [&](const ui::View& v, ui::Float x, ui::Float y) {
            const ui::Point p = in(v, *board.view, x, y);
            return shot->rgbaAtPixel(int(p.x), int(p.y));
        };
        // The green of the panel's left button, beside its title.
        const auto& left = *board.panel->leftActionButton();
        EXPECT_TRUE(clockNear(at(left, 6, 22), 150, 177, 93)) << "panel button";
        // The panel is black at 0.7 over the board's grey: 48 * 0.3 = 14.
        EXPECT_TRUE(clockNear(at(*board.panel, 4, 60), 14, 16, 18, 6)) << "panel dim";
        EXPECT_TRUE(clockNear(at(*board.prompt, 4, 60), 14, 16, 18, 6)) << "prompt dim";
        // The badge stands on white, its time in the badge green somewhere on its line.
        bool green = false;
        for (int x = 0; x < 60 && !green; ++x)
            for (int y = 16; y < 30 && !green; ++y) green = clockNear(at(*board.badge, x, y), 144, 195, 31, 40);
        EXPECT_TRUE(green) << "badge time";
        // The teacher's preparing icon is drawn in the clock green; the running class shows
        // its clock in green, the finished one in grey.
        const auto& icon = *board.teacher[0]->iconImageView();
        bool iconGreen = false;
        for (int x = 0; x < 24 && !iconGreen; ++x)
            for (int y = 0; y < 24 && !iconGreen; ++y) iconGreen = clockNear(at(icon, x, y), 150, 176, 93, 30);
        EXPECT_TRUE(iconGreen) << "preparing icon";
        EXPECT_EQ(board.teacher[2]->textLabel()->text(), "下课");
        EXPECT_EQ(board.teacher[3]->textLabel()->textColor(), kvr::CoursePowerButton::finishedGrey());
        EXPECT_EQ(board.student[1]->distanceLabel()->isHidden(), false);
        EXPECT_EQ(board.student[2]->textLabel()->text(), "待上课");
        EXPECT_EQ(board.student[3]->textLabel()->text(), "上课中");
        EXPECT_EQ(board.student[4]->textLabel()->text(), "已下课");
    }
};

TEST_F(ClockGallery, EveryPictureTheViewsNameIsInTheBundles) {
    for (const char* name : {"waitClass", "startClass", "finishClass", "finishedClass", "classing", "closeView",
                             "readyForClass"})
        EXPECT_TRUE(kvr::BaseHelper::themeImageWithImageName(name)) << name;
}

TEST_F(ClockGallery, PadAndPhone) {
    ui::Screen::mainScreen().configureAsPad();
    auto pad = build(1024, 420);
    checkBoard(pad, shoot(*pad.view, "pad"));
    pad.view->removeFromSuperview();

    ui::Screen::mainScreen().configureAsPhone();
    auto phone = build(736, 420);
    checkBoard(phone, shoot(*phone.view, "phone"));
}

}  // namespace
}  // namespace clocktest
