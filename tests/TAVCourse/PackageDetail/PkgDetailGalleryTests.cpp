// Pictures of the package detail at phone and pad sizes with the sandbox's sample package,
// as loaded and with the scheduling footer showing, under the test output folder; the
// pixels that matter are checked.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "Base/Theme/ThemeColorHelper.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ShapeLayer.h"
#include "Platform/UI/Render.h"
#include "TAVCourse/PackageDetail/SketchDetailProgressCell.h"
#include "TAVCourse/PackageDetail/PkgDetailSandboxFixture.h"
#include "TAVCourse/PackageDetail/SketchDetailViewController.h"
#include "TAVCourse/PackageDetail/SketchDetailViewControllerForPad.h"
#include "TAVCourse/PackageDetail/CourseTableFootView.h"
#include "TAVCourse/PackageDetail/StudyProgressView.h"
#include "PublicUIClass/Progress/RLProgressView.h"

namespace kvr {
namespace {

using namespace pkgtest;
using PkgPixel = std::array<std::uint8_t, 4>;

bool pkgCloseTo(const PkgPixel& p, const char* hex, int tolerance = 4) {
    const ui::Color c = ui::Color::fromHex(hex);
    auto near = [tolerance](std::uint8_t v, double f) { return std::abs(int(v) - int(f * 255 + 0.5)) <= tolerance; };
    return near(p[0], c.r) && near(p[1], c.g) && near(p[2], c.b);
}

// Keeps the lessons up to the one in progress, as a package would show while its next
// lesson is still to be scheduled.
template <class Screen>
class PkgGalleryScreen : public Screen {
public:
    PkgGalleryScreen() = default;
    void keepFirst(std::size_t lessons) {
        this->dataSources_.resize(lessons);
        this->placeFooter();
        this->tableView()->reloadData();
    }
};

class PkgGallery : public PkgSandboxFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        pad_ = std::string(GetParam()) == "pad";
        pkgUseDevice(pad_);
        PkgSandboxFixture::SetUp();
        if (HasFatalFailure()) return;
        window_->setFrame(ui::Screen::mainScreen().bounds());
        ASSERT_TRUE(signIn(kPkgStudent));
    }
    std::shared_ptr<ui::Image> shoot(const std::string& name) {
        pf::testing::runFor(0.5);
        window_->layoutIfNeeded();
        const std::string path = pf::testing::outputDirectory() + "/package-detail-" + name + "-" + GetParam() + ".png";
        EXPECT_TRUE(ui::render(window_, path, 1)) << path;
        return ui::renderToImage(*window_, 1, true);
    }
    PkgPixel at(const std::shared_ptr<ui::Image>& image, const ui::View& view, ui::Point inside) {
        const ui::Point p = view.convertPointToView(inside, window_.get());
        return image->rgbaAtPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    // The study progress view of the screen's progress row.
    std::shared_ptr<StudyProgressView> progressOf(const std::shared_ptr<BaseSketchDetailViewController>& screen) {
        auto cell = screen->tableView()->cellForRowAtIndexPath({1, 0});
        if (!cell) return nullptr;
        if (auto phone = std::dynamic_pointer_cast<SketchDetailProgressCell>(cell)) return phone->progressView();
        return std::dynamic_pointer_cast<StudyProgressView>(
            cell->contentView()->viewWithTag(SketchDetailViewControllerForPad::kProgressViewTag));
    }
    std::shared_ptr<BaseSketchDetailViewController> makeScreen() {
        if (pad_) return ui::make<PkgGalleryScreen<SketchDetailViewControllerForPad>>();
        return ui::make<PkgGalleryScreen<SketchDetailViewController>>();
    }
    void keepFirst(const std::shared_ptr<BaseSketchDetailViewController>& screen, std::size_t lessons) {
        if (pad_)
            std::static_pointer_cast<PkgGalleryScreen<SketchDetailViewControllerForPad>>(screen)->keepFirst(lessons);
        else
            std::static_pointer_cast<PkgGalleryScreen<SketchDetailViewController>>(screen)->keepFirst(lessons);
    }

    bool pad_ = false;
};

TEST_P(PkgGallery, SamplePackageAsLoaded) {
    auto screen = makeScreen();
    screen->setSketchId("SK1001");
    open(screen, pad_ ? 8 : 7);
    auto image = shoot("loaded");
    auto progress = progressOf(screen);
    ASSERT_TRUE(progress);
    // 6 of 20 lessons: the bar is filled in the theme colour up to 30 % and grey after it.
    const ui::Rect bar = progress->progressView()->frame();
    EXPECT_TRUE(pkgCloseTo(at(image, *progress, {bar.minX() + bar.size.width * 0.15, bar.midY()}), "e47f11"));
    EXPECT_TRUE(pkgCloseTo(at(image, *progress, {bar.minX() + bar.size.width * 0.6, bar.midY()}), "eaeaea"));
    // The bubble sits over the end of the fill.
    EXPECT_NEAR(progress->progressTopImageView()->center().x, bar.minX() + bar.size.width * 0.3, 0.5);
    if (pad_) {
        // Rows are white cards 30 in from the table's sides, on the screen's grey.
        auto members = screen->tableView()->cellForRowAtIndexPath({0, 0});
        ASSERT_TRUE(members);
        EXPECT_TRUE(pkgCloseTo(at(image, *members, {15, 60}), "f7f7f7"));
        EXPECT_TRUE(pkgCloseTo(at(image, *members, {36, 60}), "fdfdfd", 3));
    }
}

TEST_P(PkgGallery, SamplePackageWaitingForItsNextLesson) {
    auto screen = makeScreen();
    screen->setSketchId("SK1001");
    open(screen, pad_ ? 8 : 7);
    // Up to the lesson in progress (the fourth): fewer lessons listed than booked.
    keepFirst(screen, 4);
    ASSERT_TRUE(screen->isShowSetFootView());
    auto table = screen->tableView();
    std::shared_ptr<ui::View> foot;
    if (pad_) {
        table->scrollToRowAtIndexPathAtScrollPositionAnimated({2, 4}, ui::TableViewScrollPosition::Bottom, false);
        table->layoutIfNeeded();
        auto cell = table->cellForRowAtIndexPath({2, 4});
        ASSERT_TRUE(cell);
        for (const auto& v : cell->contentView()->subviews())
            if (std::dynamic_pointer_cast<CourseTableFootView>(v)) foot = v;
    } else {
        foot = table->tableFooterView();
        table->setContentOffset(ui::Point(0, std::max<ui::Float>(0, table->contentSize().height - table->bounds().size.height)));
    }
    auto footer = std::dynamic_pointer_cast<CourseTableFootView>(foot);
    ASSERT_TRUE(footer);
    EXPECT_FALSE(footer->courseBtn()->isHidden());
    auto image = shoot("waiting");
    // The dashed outline's grey on the box's top edge, somewhere along a dash.
    const ui::Rect dash = footer->dashLayer()->frame();
    int greys = 0;
    for (int x = 20; x < 60; ++x) {
        const auto p = at(image, *footer->containView(), {dash.minX() + x, dash.minY() + 0.2});
        if (p[0] < 250) ++greys;
    }
    EXPECT_GT(greys, 5);
    // The booking button's title in the theme colour somewhere in its middle line.
    const ui::Rect button = footer->courseBtn()->bounds();
    bool themed = false;
    for (ui::Float x = 0; x < button.size.width && !themed; x += 1)
        themed = pkgCloseTo(at(image, *footer->courseBtn(), {x, button.midY()}), "e47f11", 40);
    EXPECT_TRUE(themed);
}

INSTANTIATE_TEST_SUITE_P(Devices, PkgGallery, ::testing::Values("phone", "pad"));

}  // namespace
}  // namespace kvr
