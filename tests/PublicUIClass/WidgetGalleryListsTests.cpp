// Renders the list and container widgets at phone and pad sizes into the test output
// folder ("gallery-lists/<widget>-<phone|pad>.png") for a person to look at, and checks
// the pixels that matter.

#include <gtest/gtest.h>

#include <filesystem>

#include "Base/Theme/ThemeColorHelper.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "PublicUIClass/Lists/NumberCircle.h"
#include "PublicUIClass/Lists/RVIconLabelCell.h"
#include "PublicUIClass/Lists/RVIconTextCell.h"
#include "PublicUIClass/Lists/RVIconTextCell2.h"
#include "PublicUIClass/Lists/RVIconTextCellModel.h"
#include "PublicUIClass/Lists/RVNameValueCell.h"
#include "PublicUIClass/Lists/RVNameValueModel.h"
#include "PublicUIClass/IconGrid/RVIconCollectionView.h"
#include "PublicUIClass/Buttons/UIRoundButton.h"
#include "PublicUIClass/Carousels/RVPageScrollView.h"
#include "PublicUIClass/Menus/RectViewForMessage.h"
#include "PublicUIClass/Carousels/ADScrollView.h"
#include "PublicUIClass/Buttons/KVRLayoutButton.h"
#include "PublicUIClass/Charts/PieChartView.h"
#include "PublicUIClass/Buttons/RVSwitchButton.h"
#include "PublicUIClass/Emoji/Glyphet.h"
#include "PublicUIClass/Buttons/UICheckBox.h"
#include "PublicUIClass/Lists/IndexNavigatorView.h"

namespace {

using Pixel = std::array<std::uint8_t, 4>;

// The name ends up both in the picture's file name and in the test's name, so it must keep to
// letters, digits and underscores.
struct Device {
    const char* name;
    bool pad;
};

class WidgetGalleryLists : public ::testing::TestWithParam<Device> {
protected:
    // The size is set before a test body runs, because width() and the frames built from it read
    // the screen at the moment of the call. The folder must exist before shoot writes into it, and
    // creating it again does no harm.
    void SetUp() override {
        if (GetParam().pad)
            ui::Screen::mainScreen().configureAsPad();
        else
            ui::Screen::mainScreen().configureAsPhone();
        std::filesystem::create_directories(folder());
    }
    // The screen is shared by the whole program, so the phone size is put back for tests that
    // follow.
    void TearDown() override { ui::Screen::mainScreen().configureAsPhone(); }

    static std::string folder() { return pf::testing::outputDirectory() + "/gallery-lists"; }
    ui::Float width() const { return ui::Screen::mainScreen().bounds().size.width; }
    // A white page of the screen's width holding the widget; rendered at scale 1 for the
    // pixel checks and at the screen's scale into the file.
    std::shared_ptr<ui::Image> shoot(const std::string& widget, const std::shared_ptr<ui::View>& view,
                                     ui::Float height) {
        auto page = ui::View::create(ui::Rect(0, 0, width(), height));
        page->setBackgroundColor(ui::Color::whiteColor());
        page->addSubview(view);
        // Child views get their final frames here; drawing comes after it so that the file and the
        // returned image show the same layout.
        page->layoutIfNeeded();
        EXPECT_TRUE(ui::render(page, folder() + "/" + widget + "-" + GetParam().name + ".png", 2));
        // At scale 1 a point is a pixel, so tests can use frame coordinates directly as pixel
        // positions.
        return ui::renderToImage(*page, 1);
    }
};

// Compares all four channels, alpha included, and each may differ by the tolerance at most: with
// 8, a channel of 74 matches 82 but not 83. The slack allows for blending at edges.
bool near(Pixel a, Pixel b, int tolerance = 8) {
    for (int i = 0; i < 4; ++i)
        if (std::abs(int(a[i]) - int(b[i])) > tolerance) return false;
    return true;
}

TEST_P(WidgetGalleryLists, IndexStripAndIconGrid) {
    // Lies against the right edge of the page, so a pixel 2 points in from that edge falls on the
    // strip and not on the bare page.
    auto strip = kvr::IndexNavigatorView::initWithFrame(ui::Rect(width() - 30, 0, 30, 400));
    strip->setIndexTitleArr({"#", "A", "B", "C", "L", "W", "Z"});
    auto image = shoot("index-navigator", strip, 400);
    // The translucent white backing over white stays white; titles are in the theme colour.
    EXPECT_EQ(image->rgbaAtPixel(static_cast<int>(width()) - 2, 2), (Pixel{255, 255, 255, 255}));

    auto grid = kvr::RVIconCollectionView::initWithFrameIsHorizontal(ui::Rect(0, 0, width(), 100), true);
    auto list = std::make_shared<kvr::RVIconCollectionView::ItemList>();
    for (const char* title : {"语文", "数学", "英语", "物理", "化学", "生物", "历史", "地理", "政治", "音乐", "美术",
                              "体育", "科学", "信息", "书法", "劳动", "心理", "写作"}) {
        auto item = kvr::RVCollectionCellModel::create();
        item->titleName = std::string(title);
        // The size is read before the item is added, so it is 1 for the second title alone, and
        // that item carries the red mark.
        item->isShowRedImg = list->size() == 1;
        list->push_back(item);
    }
    grid->setDataSource(list);
    // The new items are in place before the grid is told to load them.
    grid->iconCollectionView()->reloadData();
    auto strip2 = shoot("icon-grid-paged", grid, 100);
    // The dots are used right below, so the test stops here if there are none.
    ASSERT_TRUE(grid->dotView());
    // The first dot is blue, the second grey.
    const ui::Rect dots = grid->dotView()->frame();
    // The grid starts at the page's corner, so the frame of its dots holds for the page too. The
    // two samples are 11 points apart, at 3 and 14, which puts them on neighbouring dots.
    EXPECT_TRUE(near(strip2->rgbaAtPixel(int(dots.minX()) + 3, int(dots.minY()) + 3), Pixel{0x4a, 0x90, 0xe2, 255}));
    EXPECT_TRUE(near(strip2->rgbaAtPixel(int(dots.minX()) + 14, int(dots.minY()) + 3), Pixel{0xc8, 0xc8, 0xc8, 255}));

    auto withAdd = kvr::RVIconCollectionView::initWithFrameAddIcon(ui::Rect(0, 0, width(), 200), true);
    withAdd->setAddIconTitle("添加");
    // Takes the first five of the 18 items. The pointers are copied and not the items, so the
    // second one brings its red mark along.
    auto few = std::make_shared<kvr::RVIconCollectionView::ItemList>(list->begin(), list->begin() + 5);
    withAdd->setDataSource(few);
    withAdd->iconCollectionView()->reloadData();
    shoot("icon-grid-add", withAdd, 200);
}

TEST_P(WidgetGalleryLists, CarouselAndPager) {
    auto carousel = kvr::ADScrollView::initWithFrame(ui::Rect(0, 0, width(), 160));
    carousel->setIsShowTitle(true);
    carousel->setPlaceImage(ui::Image::imageNamed("ResourcesNewCommon.bundle/default.theme/Orbi_logo"));
    // Each entry holds the picture's address and the title, with a comma between them. The
    // addresses point to this machine, so the test does not need an outside server.
    carousel->reloadCollectionViewWithNewList({"https://127.0.0.1:9/b0.png,春季班开课啦", "https://127.0.0.1:9/b1.png,名师答疑",
                                          "https://127.0.0.1:9/b2.png,暑期特训"});
    auto image = shoot("carousel", carousel, 160);
    // The title bar darkens the bottom of the banner; the first dot carries the theme colour.
    EXPECT_LT(image->rgbaAtPixel(5, 155)[0], 200);
    // Read after shoot, when the page has been laid out and the dots have their final place.
    const ui::Rect dots = carousel->dotView()->frame();
    EXPECT_TRUE(near(image->rgbaAtPixel(int(dots.minX()) + 3, int(dots.minY()) + 3), Pixel{0xe4, 0x7f, 0x11, 255}));

    // Colours the first page orange and the others blue, so a pixel tells which page is in view.
    struct Filler : kvr::RVPageScrollViewDelegate {
        void pageViewForSelfViewWithPageViewWithIndex(kvr::RVPageScrollView&, ui::View& page, std::int32_t i) override {
            page.setBackgroundColor(i == 0 ? ui::Color::fromHex("e47f11") : ui::Color::fromHex("4a90e2"));
        }
    };
    // Kept in a local variable, so the delegate stays alive until the pages have been drawn.
    auto filler = std::make_shared<Filler>();
    auto pager = kvr::RVPageScrollView::initWithFrameWithCountHasDotView(ui::Rect(0, 0, width(), 150), 3, true);
    pager->setSelfDelegate(filler);
    // The page is 170 high for a pager of 150, which leaves room for the row of dots checked at y
    // 160. On a width of 320 that row starts at (320 - 80) / 2 = 120, and the sample is taken at
    // 122.
    auto shot = shoot("page-scroll", pager, 170);
    EXPECT_TRUE(near(shot->rgbaAtPixel(10, 10), Pixel{0xe4, 0x7f, 0x11, 255}));
    // The first dot (highlighted) sits in the 80-point row centred under the pages.
    EXPECT_TRUE(near(shot->rgbaAtPixel(int((width() - 80) / 2) + 2, 160), Pixel{0xe4, 0x7f, 0x11, 255}, 40));
}

TEST_P(WidgetGalleryLists, ButtonsPanelAndPie) {
    auto holder = ui::View::create(ui::Rect(0, 0, width(), 300));
    auto row = kvr::RVSwitchButton::initWithFrame(ui::Rect(20, 20, 240, 32));
    // The texts are set first because the next call, which makes the buttons, is given only a
    // border width and a colour.
    row->buttonTexts = {"全部", "未完成", "已完成"};
    row->initButtonWithBorderWidthBorderColor(1, ui::Color::rgb255(0, 147, 221));
    holder->addSubview(row);
    holder->addSubview(kvr::UICheckBox::initWithFrameIsChecked(ui::Rect(20, 70, 30, 30), true));
    // Made without a checked state, so the picture shows it next to the checked box.
    holder->addSubview(kvr::UICheckBox::initWithFrame(ui::Rect(60, 70, 30, 30)));
    auto round = kvr::UIRoundButton::initWithFrameTitleColorSelectTitleColorBorderColorSelectedBColor(
        ui::Rect(110, 70, 80, 30), ui::Color::darkGray(), ui::Color::white(1), ui::Color::gray(),
        kvr::ThemeColorHelper::currentThemeColor());
    round->setTitleForState("关注", ui::ControlStateNormal);
    holder->addSubview(round);
    auto layout = kvr::KVRLayoutButton::initWithFrame(ui::Rect(210, 60, 100, 50));
    layout->setImageForState(ui::Image::imageNamed("radio_over"), ui::ControlStateNormal);
    layout->setTitleForState("单选", ui::ControlStateNormal);
    layout->setTitleColorForState(ui::Color::darkGray(), ui::ControlStateNormal);
    holder->addSubview(layout);
    // Each entry pairs a title with its picture, and the three share a panel as wide as the page.
    auto panel = kvr::RectViewForMessage::initWithFrameArShowSperaBg(
        ui::Rect(0, 120, width(), 80),
        {{"作业", ui::Image::imageNamed("Resources_TAV_iPhone.bundle/default.theme/choose_icon")},
         {"消息", ui::Image::imageNamed("Resources_TAV_iPhone.bundle/default.theme/icon_delete")},
         {"课程", ui::Image::imageNamed("ResourcesNewCommon.bundle/default.theme/Orbi_logo")}},
        true, "");
    holder->addSubview(panel);
    // The switch is 240 wide from x 20, so each of its three segments has 80 points: x 40 lies in
    // the first (20 to 100) and x 140 in the second (100 to 180). The second sample is 4 points
    // under the top edge, above the middle of the segment where the text runs.
    auto image = shoot("buttons-and-panel", holder, 300);
    // The first segment is selected blue, the second white.
    EXPECT_TRUE(near(image->rgbaAtPixel(40, 36), Pixel{0, 147, 221, 255}));
    EXPECT_TRUE(near(image->rgbaAtPixel(20 + 120, 24), Pixel{255, 255, 255, 255}));

    auto pie = kvr::PieChartView::initWithFrame(ui::Rect(0, 0, width(), 220));
    pie->showArrow = true;
    // The shares add up to one: 0.5 + 0.3 + 0.2. The order matters, since the check below expects
    // the first colour to the right of the centre.
    for (auto [title, value, hex] : {std::tuple{"优秀", 0.5f, "e47f11"}, {"良好", 0.3f, "4a90e2"}, {"待提高", 0.2f, "7ed321"}}) {
        auto c = kvr::PieComponent::initWithTitleValueTotalCount(title, value, 40);
        c->colour = ui::Color::fromHex(hex);
        pie->components.push_back(c);
    }
    auto chart = shoot("pie-chart", pie, 220);
    // The chart fills a view 220 high, so its centre is at half the width and at y 110. The sample
    // 75 points to the right must be in the orange slice, while the one just under the centre must
    // be light grey, so the slices don't reach the middle.
    const int cx = static_cast<int>(width() / 2), cy = 110;
    EXPECT_TRUE(near(chart->rgbaAtPixel(cx + 75, cy), Pixel{0xe4, 0x7f, 0x11, 255}));
    EXPECT_TRUE(near(chart->rgbaAtPixel(cx, cy + 2), Pixel{242, 242, 242, 255}, 40));

    auto cells = ui::View::create(ui::Rect(0, 0, width(), 88));
    auto nameValue = kvr::RVNameValueCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, "nv");
    nameValue->setNameValModel(kvr::RVNameValueModel::createModelWithModelIdNameValue("1", "年级", "初中二年级"));
    cells->addSubview(nameValue);
    auto iconLabel = kvr::RVIconLabelCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, "il");
    // The second row starts where the first 44 points end, and two rows make up the page's 88.
    // This picture has no pixel check and is there to be looked at.
    iconLabel->setFrame(ui::Rect(0, 44, width(), 44));
    iconLabel->titleLabel->setText("王老师");
    iconLabel->subTitleLabel->setText("数学 · 初二");
    cells->addSubview(iconLabel);
    shoot("settings-rows", cells, 88);

    auto people = ui::View::create(ui::Rect(0, 0, width(), 130));
    auto person = kvr::RVIconTextCell::initWithStyleReuseIdentifierCellHeightHaveLine(ui::TableViewCellStyle::Default,
                                                                                   "p", 64, true);
    // Count mode: the flag leaves the row.
    person->flagImgView->removeFromSuperview();
    // The view is taken off the row before the pointer is dropped, since the pointer is needed to
    // reach it. The model is set afterwards, so setModel must cope with a cell that has no flag.
    person->flagImgView.reset();
    auto model = std::make_shared<kvr::RVIconTextCellModel>();
    model->titleText = "王老师";
    model->subTitleText = "作业批改好了<f000>";
    model->count = 42;
    // The model is filled in completely before the cell gets it, so the cell sees the count and
    // both texts at once.
    person->setModel(model);
    person->rightButton();
    people->addSubview(person);
    auto compact = kvr::RVIconTextCell2::initWithStyleReuseIdentifierCellHeight(ui::TableViewCellStyle::Default, "q", 64);
    // Sits directly below the first row; the two end at 64 + 64 = 128, inside the page's 130
    // points.
    compact->setFrame(ui::Rect(0, 64, width(), 64));
    compact->titleLabel->setText("数学课堂");
    compact->timeLabel->setText("昨天");
    compact->subTitleLabel->setText("下节课讲函数");
    // This cell is filled field by field and has no model, so its number goes straight to the
    // badge.
    compact->numberCircle->setNumber(5);
    people->addSubview(compact);
    // The badge is sampled at x 38, y 16. That is within the first row, which ends at y 64, so the
    // red belongs to the count of 42 and not to the 5 in the row below. The tolerance of 20 leaves
    // some room for blending.
    auto rows = shoot("people-rows", people, 130);
    // The pill badge is red on the avatar's corner.
    EXPECT_TRUE(near(rows->rgbaAtPixel(35 + 3, 4 + 12), Pixel{255, 0, 0, 255}, 20));
}

// Runs every test above at both sizes and uses the device's name as the ending of the test name.
INSTANTIATE_TEST_SUITE_P(Sizes, WidgetGalleryLists, ::testing::Values(Device{"phone", false}, Device{"pad", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
