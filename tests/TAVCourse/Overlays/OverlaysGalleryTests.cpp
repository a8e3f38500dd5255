// The entry overlay's progress and error screens on pad and phone, the photo-offer panel,
// the photo-source menu, the tablet side bar by viewer role and the phone tool column,
// written to PNG for a person to look at; the pixels that matter are checked here.

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Base/BaseHelper/BaseHelper.h"
#include "OverlaysFixture.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Render.h"
#include "TAVCourse/Board/CourseCameraTool.h"
#include "TAVCourse/Classroom/CourseCameraView.h"
#include "TAVCourse/Board/CourseCommonAlertView.h"
#include "TAVCourse/Classroom/SideToolViewController.h"
#include "TAVCourse/Classroom/SidebarItem.h"
#include "TAVCourse/Classroom/SidebarTableViewCell.h"
#include "TAVCourse/Classroom/SidebarViewController.h"
#include "Platform/Testing/TestingSupport.h"

namespace overlaytest {
namespace {

// Draws the classroom overlays and side columns at tablet and phone sizes and checks chosen pixels
// and frames. A picture test sizes the screen, builds its views on the fixture's window and calls
// shoot, which writes a PNG and returns the same window as an image. Sample points are mostly
// found by converting a view's bounds to window coordinates, which serve directly as pixel
// positions because the scale is 1. Colours are compared channel by channel within a slack,
// leaving alpha out, so smoothing and rounding do not matter. The last test takes no picture and
// checks how a dragged rectangle is held inside the screen.
bool overlaysNear(const std::array<std::uint8_t, 4>& p, int r, int g, int b, int slack = 16) {
    return std::abs(p[0] - r) <= slack && std::abs(p[1] - g) <= slack && std::abs(p[2] - b) <= slack;
}

class OverlaysGallery : public OverlayTest {
protected:
    // The bounds are set after the device kind, so the size passed in is the one that stands. The
    // window was made in SetUp for another size and has to be resized by hand.
    void useScreen(ui::Float width, ui::Float height, bool pad) {
        auto& screen = ui::Screen::mainScreen();
        if (pad)
            screen.configureAsPad();
        else
            screen.configureAsPhone();
        screen.setBounds({0, 0, width, height});
        window_->setFrame(screen.bounds());
    }
    // Layout is forced first, so the picture shows final frames. A failed write is reported but
    // does not stop the method, and the caller still gets the second, in-memory rendering to
    // check.
    std::shared_ptr<ui::Image> shoot(const std::string& name) {
        window_->layoutIfNeeded();
        const std::string path = pf::testing::outputDirectory() + "/overlays-" + name + ".png";
        EXPECT_TRUE(ui::render(*window_, path, 1)) << path;
        return ui::renderToImage(*window_, 1, true);
    }
};

TEST_F(OverlaysGallery, EntryOverlayProgressAndErrorScreens) {
    const struct {
        const char* name;
        ui::Float width, height;
        bool pad;
    } screens[] = {{"pad", 1024, 768, true}, {"phone", 667, 375, false}};
    for (const auto& s : screens) {
        SCOPED_TRACE(s.name);
        useScreen(s.width, s.height, s.pad);
        auto view = overlay();
        view->setProgress(0.63);
        view->showInView(nullptr);
        // 63 ticks at 0.2 s, the first at once, end at 12.4 s, so the bar is at rest when the
        // picture is taken.
        pf::testing::runFor(13);
        auto progress = shoot(std::string("entry-progress-") + s.name);
        ASSERT_TRUE(progress);
        // The fill is the accent colour just left of its end; the background light grey.
        const ui::Rect bar = view->progressView()->convertRectToView(view->progressView()->bounds(), window_.get());
        const int midY = int(bar.origin.y + bar.size.height / 2);
        // Halfway along the bar lies inside the 63 % fill at both screen sizes.
        EXPECT_TRUE(overlaysNear(progress->rgbaAtPixel(int(bar.origin.x + bar.size.width * 0.5), midY), 89, 75, 143));
        EXPECT_TRUE(overlaysNear(progress->rgbaAtPixel(4, 4), 241, 241, 241, 3));
        EXPECT_EQ(view->progressLabel()->text(), "63%");

        view->displayOffCourseErrorUI();
        auto closed = shoot(std::string("entry-closed-") + s.name);
        ASSERT_TRUE(closed);
        const ui::Rect button = view->errorButton()->convertRectToView(view->errorButton()->bounds(), window_.get());
        // The button's border and title are the accent colour.
        int accent = 0;
        // Adds up matching pixels; the wider slack of 30 also takes in some of the smoothed edges
        // of the title. The total must exceed the button's width, which is more than one
        // horizontal border line of one pixel could supply.
        for (int x = int(button.origin.x); x < int(button.origin.x + button.size.width); ++x)
            for (int y = int(button.origin.y); y < int(button.origin.y + button.size.height); ++y)
                accent += overlaysNear(closed->rgbaAtPixel(x, y), 89, 75, 143, 30);
        EXPECT_GT(accent, int(button.size.width));
        // Goes straight from one error screen to another; this picture is only written out, not
        // checked.
        view->displayNetworkErrorUI();
        shoot(std::string("entry-network-") + s.name);
        // Clears the window, so the phone picture does not contain the tablet's overlay.
        view->removeFromSuperview();
    }
}

// Accepts the panel's actions and does nothing with them, since the test only looks at the
// drawing.
struct GalleryPanelClassroom : kvr::CourseCommonAlertViewDelegate {
    void courseCommonAlertViewActionLeft() override {}
    void courseCommonAlertViewActionRight() override {}
    void courseCommonAlertViewActionCloseWithResultPageId(const std::string&, std::int64_t) override {}
};

TEST_F(OverlaysGallery, PhotoPanelAndSourceMenu) {
    useScreen(1024, 768, true);
    auto root = ui::View::create(window_->bounds());
    root->setBackgroundColor(ui::Color::fromHex("f1f1f1"));
    window_->addSubview(root);
    auto panel = kvr::CourseCommonAlertView::create();
    // The local pointer keeps the delegate alive to the end of the test, whether or not the panel
    // holds on to it.
    auto classroom = std::make_shared<GalleryPanelClassroom>();
    panel->setDelegate(classroom);
    panel->showIn(root);
    // The .invalid domain is reserved and never resolves, so the outcome does not depend on a
    // network.
    panel->setImageUrlAndRole("https://elsewhere.invalid/p.png", 4);
    pf::testing::runFor(0.3);
    auto menu = kvr::CourseCameraTool::initWithFrame({400, 300, 40, 40});
    menu->show();
    auto picture = shoot("photo-panel-and-menu");
    ASSERT_TRUE(picture);
    const ui::Rect right = panel->buttonRight()->convertRectToView(panel->buttonRight()->bounds(), window_.get());
    // Six points in from the corner the sample meets the button's fill, clear of its border and
    // title.
    EXPECT_TRUE(overlaysNear(picture->rgbaAtPixel(int(right.origin.x + 6), int(right.origin.y + 6)), 150, 176, 93));
    // The thumbnail stays grey for a picture it may not fetch.
    const ui::Rect thumb = panel->imageView()->convertRectToView(panel->imageView()->bounds(), window_.get());
    const auto grey = picture->rgbaAtPixel(int(thumb.origin.x + 3), int(thumb.origin.y + 3));
    EXPECT_TRUE(overlaysNear(grey, 128, 128, 128, 24));
    // The bubble is dark where its rows are.
    EXPECT_TRUE(overlaysNear(picture->rgbaAtPixel(int(menu->frame().origin.x + 30), int(menu->frame().origin.y + 10)),
                             49, 49, 49, 24));
    // The menu was shown without being given a parent, so the test closes it itself.
    menu->close();
}

// Builds the rows a viewer of the given role sees; roles 2 and 3 share the last list. Every list
// has the exit at row 0 and a person at row 1, and the tests rely on this when they rename row 1.
// The actions are null because no row is tapped.
std::vector<std::shared_ptr<kvr::SidebarItem>> galleryItems(long role) {
    using kvr::SidebarItem;
    auto image = [](const char* name) { return kvr::BaseHelper::themeImageWithImageName(name); };
    auto person = [](const char* desc) {
        return SidebarItem::initWithAvatarImageAndDescAndAction(SidebarItem::Avatar{}, desc, nullptr);
    };
    auto exit = SidebarItem::initWithAvatarImageAndDescAndAction(image("exist"), "退出", nullptr);
    auto chat = SidebarItem::initWithNomalImageAndSelectedImageAndAction(image("chat"), image("chat"), nullptr);
    if (role == 1)
        return {exit, person("学生未加入"), person("辅导员"), person(""),
                SidebarItem::initWithNomalImageAndSelectedImageAndAction(image("teacher_pickUpHeadNormal"),
                                                                         image("teacher_pickUpHeadSelected"), nullptr),
                chat};
    if (role == 4) return {exit, person("老师未加入"), person("辅导员"), person(""), chat};
    // Row 2 has neither image, which leaves an empty row between the student and the visibility
    // switch.
    return {exit, person("学生未加入"), SidebarItem::initWithNomalImageAndSelectedImageAndAction(nullptr, nullptr, nullptr),
            SidebarItem::initWithNomalImageAndSelectedImageAndAction(image("invisibility"), image("online"), nullptr), chat,
            person("老师未加入")};
}

TEST_F(OverlaysGallery, TabletSideBarByViewerRole) {
    useScreen(1024, 768, true);
    const struct {
        long role;
        const char* name;
    } roles[] = {{1, "teacher"}, {4, "student"}, {3, "assistant"}, {2, "parent"}};
    for (const auto& r : roles) {
        SCOPED_TRACE(r.name);
        // The bar is not passed a role, so the signed-in user is changed before the bar is created
        // to agree with the items chosen below.
        signIn(static_cast<std::uint64_t>(r.role));
        auto column = ui::View::create({0, 0, 90, 768});
        column->setBackgroundColor(ui::Color::fromHex("f1f1f1"));
        window_->addSubview(column);
        auto bar = kvr::SidebarViewController::create();
        bar->view()->setFrame({0, 20, 90, r.role == 1 || r.role == 4 ? 569.0 : 601.0});
        column->addSubview(bar->view());
        bar->setItems(galleryItems(r.role));
        // The updates that follow address rows by index, so the items have to be set and laid out
        // first.
        bar->view()->layoutIfNeeded();
        // A member joins at row 1 and speaks.
        bar->reloadMicroPhoneVisableAtIndex(true, 1);
        bar->reloadDescWithDescAtIndex("张小明", 1);
        auto picture = shoot(std::string("sidebar-") + r.name);
        ASSERT_TRUE(picture);
        // Row 1's avatar lies dimmed under its indicator: darker than the placeholder grey.
        const ui::Rect row1 = bar->itemsTableView()->rectForRowAtIndexPath({1, 0});
        const ui::Rect inWindow = bar->itemsTableView()->convertRectToView(row1, window_.get());
        const auto dimmed = picture->rgbaAtPixel(int(inWindow.origin.x + 24), int(inWindow.origin.y + 25));
        // The red channel is enough here, as the test only asks whether a grey has become darker.
        EXPECT_LT(dimmed[0], 130);
        // Each role's column takes the same place, so the old one is removed before the next is
        // drawn.
        column->removeFromSuperview();
    }
}

// A student's bar with the teacher and the assistant named: each caption is drawn whole,
// as many inked pixels as the same text in a label with room to spare, and inside its row.
TEST_F(OverlaysGallery, TabletSideBarCaptionsAreNotCut) {
    useScreen(1024, 768, true);
    signIn(4);
    auto column = ui::View::create({0, 0, 90, 768});
    column->setBackgroundColor(ui::Color::fromHex("f1f1f1"));
    window_->addSubview(column);
    auto bar = kvr::SidebarViewController::create();
    bar->view()->setFrame({0, 20, 90, 569});
    column->addSubview(bar->view());
    bar->setItems(galleryItems(4));
    bar->view()->layoutIfNeeded();
    bar->setAssitantVisable(true);
    bar->reloadDescWithDescAtIndex("王老师Wang", 1);
    bar->reloadDescWithDescAtIndex("赵辅导", 2);
    // New captions can change the labels' frames, so the table is laid out again before anything
    // is measured.
    bar->itemsTableView()->layoutIfNeeded();
    auto picture = shoot("sidebar-student-names");
    ASSERT_TRUE(picture);
    // Counts pixels whose red value is below 200 (0xc8). The f1f1f1 backdrop has 241 and is left
    // out, while dark text is counted.
    auto inked = [](const ui::Image& image, const ui::Rect& r) {
        int n = 0;
        for (int y = int(r.minY()); y < int(r.maxY()); ++y)
            for (int x = int(r.minX()); x < int(r.maxX()); ++x)
                if (image.rgbaAtPixel(x, y)[0] < 0xc8) ++n;
        return n;
    };
    for (long row : {1L, 2L}) {
        SCOPED_TRACE(row);
        // The cast gives null for a missing cell or one of another type, and the assertion then
        // ends the test before the label is used.
        auto cell = std::dynamic_pointer_cast<kvr::SidebarTableViewCell>(bar->itemsTableView()->cellForRowAtIndexPath({row, 0}));
        ASSERT_TRUE(cell);
        const auto& label = cell->descLabel();
        const ui::Rect caption = label->convertRectToView(label->bounds(), window_.get());
        const ui::Rect rowRect = cell->convertRectToView(cell->bounds(), window_.get());
        // The caption's box must end inside its row; the ink itself is checked further down.
        EXPECT_LE(caption.maxY(), rowRect.maxY());
        // The same caption with room to spare, on the same backdrop.
        auto roomy = ui::Label::create({0, 0, 90, 40});
        // Backdrop, font, colour, alignment and width match the cell's caption, so a difference in
        // the ink count comes from clipping and not from style.
        roomy->setBackgroundColor(ui::Color::fromHex("f1f1f1"));
        roomy->setFont(label->font());
        roomy->setTextColor(label->textColor());
        roomy->setTextAlignment(ui::TextAlignment::Center);
        roomy->setText(label->text());
        auto whole = ui::renderToImage(*roomy, 1, true);
        ASSERT_TRUE(whole);
        const int want = inked(*whole, roomy->bounds());
        // Guards the comparison below: with an empty reference, want - 2 would be negative and
        // even a blank caption would pass.
        ASSERT_GT(want, 20);
        // The caption's own box and a few points around it, so ink cut off shows as missing.
        const ui::Rect around{caption.minX(), caption.minY() - 3, caption.size.width, caption.size.height + 6};
        // Two pixels may be missing, because text placed at a fractional position is smoothed a
        // little differently.
        EXPECT_GE(inked(*picture, around), want - 2) << label->text() << " is cut";
        // The row's divider runs along its bottom: the caption's ink stays above it.
        int lowest = -1;
        for (int y = int(around.minY()); y < int(around.maxY()); ++y)
            for (int x = int(around.minX()); x < int(around.maxX()); ++x)
                if (picture->rgbaAtPixel(x, y)[0] < 0xc8) lowest = y;
        // Rows are scanned downwards, so lowest ends as the last one with ink. For a cell ending
        // at 200 the divider is in pixel row 199, and ink may reach 198 at most.
        EXPECT_LT(lowest, int(rowRect.maxY()) - 1) << label->text() << " meets the row's divider";
    }
    column->removeFromSuperview();
}

TEST_F(OverlaysGallery, PhoneToolColumn) {
    useScreen(667, 375, false);
    auto board = ui::View::create(window_->bounds());
    board->setBackgroundColor(ui::Color::whiteColor());
    window_->addSubview(board);
    using kvr::SidebarItem;
    auto image = [](const std::string& name) { return kvr::BaseHelper::themeImageWithImageName(name); };
    std::vector<std::shared_ptr<SidebarItem>> items;
    // The theme names follow two patterns: camera gives camera_normal and camera_selected, while
    // pickUpHead gives pickUpHeadNormal and pickUpHeadSelected without an underscore.
    for (const char* tool : {"draw", "camera", "microphone", "pickUpHead", "chat"}) {
        const std::string n = tool;
        const bool head = n == "pickUpHead";
        items.push_back(SidebarItem::initWithNomalImageAndSelectedImageAndAction(
            image(n + (head ? "Normal" : "_normal")), image(n + (head ? "Selected" : "_selected")), nullptr));
    }
    auto column = kvr::SideToolViewController::create();
    // Five items in 220 points leave 44 for each, making squares in a column 44 wide. It sits
    // against the right edge, centred vertically at y 77.5.
    column->view()->setFrame({667 - 44, (375 - 220) / 2.0, 44, 220});
    window_->addSubview(column->view());
    column->setItems(items);
    auto picture = shoot("phone-tool-column");
    ASSERT_TRUE(picture);
    // Half-black squares over the white board.
    const auto square = picture->rgbaAtPixel(667 - 40, int((375 - 220) / 2.0) + 3);
    EXPECT_TRUE(overlaysNear(square, 128, 128, 128, 8));
}

TEST_F(OverlaysGallery, TheFloatingRectangleSnapsBackInsideTheScreen) {
    useScreen(1024, 768, true);
    auto view = kvr::CourseCameraView::create();
    // Creating the view is enough to put it on the window, at the right edge: 1024 - 160 = 864.
    // The screen size therefore has to be set beforehand.
    ASSERT_EQ(view->superview(), window_);
    EXPECT_EQ(view->frame(), ui::Rect(864, 50, 160, 120));
    // Pulls from the middle of the 160 by 120 rectangle past the right and top edges; x is held at
    // 864 and y at 0. The frame is read without advancing the clock, so the correction has to be
    // in place when the drag ends.
    pf::testing::drag(*view, {80, 60}, {200, -100});
    EXPECT_EQ(view->frame().origin.x, 1024 - 160);
    EXPECT_EQ(view->frame().origin.y, 0);
    // The opposite corner: x stops at 0 and y at 768 - 120 = 648, so the whole rectangle stays
    // visible.
    pf::testing::drag(*view, {80, 60}, {-900, 900});
    EXPECT_EQ(view->frame().origin.x, 0);
    EXPECT_EQ(view->frame().origin.y, 768 - 120);
    view->removeFromSuperview();
}

}  // namespace
}  // namespace overlaytest
