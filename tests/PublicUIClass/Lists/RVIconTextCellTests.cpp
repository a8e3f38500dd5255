#include <gtest/gtest.h>

#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TextLayout.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Lists/NumberCircle.h"
#include "PublicUIClass/Lists/RVIconTextCell.h"
#include "PublicUIClass/Lists/RVIconTextCell2.h"
#include "PublicUIClass/Lists/RVIconTextCellExt.h"
#include "PublicUIClass/Lists/RVIconTextCellModel.h"
#include "PublicUIClass/Emoji/Glyphet.h"

namespace {

using kvr::NumberCircle;
using kvr::RVIconTextCell;
using kvr::RVIconTextCellModel;

TEST(NumberCircle, ShapeAndTextByNumber) {
    struct Case {
        std::int64_t number;
        bool hidden;
        ui::Float left, right;
        const char* text;
    };
    for (const Case& c : {Case{0, true, 3, 21, "0"}, Case{-4, true, 3, 21, "-4"}, Case{5, false, 3, 21, "5"},
                          Case{42, false, 1, 23, "42"}, Case{100, false, 0, 24, "99+"},
                          Case{12345, false, 0, 24, "99+"}}) {
        auto badge = NumberCircle::initWithFrame(ui::Rect(35, 2, 50, 50));
        EXPECT_EQ(badge->frame(), ui::Rect(35, 2, 24, 24));
        badge->setNumber(c.number);
        EXPECT_EQ(badge->isHidden(), c.hidden) << c.number;
        auto shape = NumberCircle::shapeForNumber(c.number, 24);
        const ui::Float right = shape.pill ? shape.second.maxX() : shape.first.maxX();
        EXPECT_EQ(shape.first.minX(), c.left) << c.number;
        EXPECT_EQ(right, c.right) << c.number;
        EXPECT_EQ(NumberCircle::textForNumber(c.number), c.text);
    }
    auto badge = NumberCircle::initWithFrame(ui::Rect(0, 0, 24, 24));
    badge->setNumber(0);
    badge->setNumber(3);
    EXPECT_FALSE(badge->isHidden());
    auto image = ui::renderToImage(*badge, 1);
    EXPECT_EQ(image->rgbaAtPixel(5, 12), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(image->rgbaAtPixel(1, 12)[3], 0);
}

class IconTextCellTest : public ::testing::Test {
protected:
    void SetUp() override { ui::Screen::mainScreen().setBounds(ui::Rect(0, 0, 320, 568)); }
    void TearDown() override { ui::Screen::mainScreen().configureAsPhone(); }
    static std::shared_ptr<RVIconTextCellModel> model(std::int64_t count, bool flag, const char* title) {
        auto m = std::make_shared<RVIconTextCellModel>();
        m->count = count;
        m->isIconFlag = flag;
        m->titleText = title;
        m->timeText = "10:30";
        return m;
    }
};

TEST_F(IconTextCellTest, LayoutAndTheBadgeOrFlag) {
    auto cell = RVIconTextCell::initWithStyleReuseIdentifierCellHeightHaveLine(ui::TableViewCellStyle::Default, "c",
                                                                               60, true);
    EXPECT_EQ(cell->iconImgView->frame(), ui::Rect(10, 10, 40, 40));
    EXPECT_EQ(cell->numberView->frame().origin, (ui::Point{35, 2}));
    EXPECT_EQ(cell->flagImgView->frame().origin, (ui::Point{42, 12}));
    EXPECT_EQ(cell->timeLabel->frame(), ui::Rect(165, 11, 120, 20));
    EXPECT_EQ(cell->titleLabel->frame(), ui::Rect(60, 10, 105, 20));
    EXPECT_EQ(cell->subTitleLabel->frame(), ui::Rect(60, 35, 230, 20));
    ASSERT_TRUE(cell->lineView);
    EXPECT_EQ(cell->lineView->frame(), ui::Rect(10, 59, 300, 1));

    cell->setModel(model(7, false, "张老师"));
    EXPECT_TRUE(cell->flagImgView->isHidden());
    EXPECT_TRUE(cell->numberView->isHidden());
    cell->flagImgView.reset();
    cell->setModel(model(7, false, "张老师"));
    EXPECT_EQ(cell->numberView->number(), 7);
    // Reused for another row, the cell shows that row's badge and title only.
    cell->setModel(model(0, false, ""));
    EXPECT_TRUE(cell->numberView->isHidden());
    EXPECT_EQ(cell->titleLabel->text(), "");
    cell->setModel(nullptr);
    EXPECT_EQ(cell->titleLabel->text(), "");
}

TEST_F(IconTextCellTest, FollowButtonAndReLayouts) {
    struct Follow : kvr::RVIconTextCellDelegate {
        int taps = 0;
        void rightButtonActionWithSelf(RVIconTextCell&) override { ++taps; }
    };
    auto window = ui::Window::create(ui::Rect(0, 0, 320, 568));
    window->makeKeyAndVisible();
    auto cell = RVIconTextCell::initWithStyleReuseIdentifierCellHeight(ui::TableViewCellStyle::Default, "c", 70);
    window->addSubview(cell);
    auto follow = std::make_shared<Follow>();
    cell->setDelegate(follow);
    const auto& button = cell->rightButton();
    EXPECT_EQ(button, cell->rightButton());
    EXPECT_EQ(button->frame(), ui::Rect(250, 23, 60, 25));
    pf::testing::tap(*button);
    EXPECT_EQ(follow->taps, 1);
    EXPECT_EQ(button->currentTitle(), "关 注");
    button->setSelected(true);
    EXPECT_EQ(button->currentTitle(), "取消关注");

    cell->setModel(model(0, false, "李"));
    cell->updateLabelTitleWidthAfterTimeSet();
    const ui::Rect time = cell->timeLabel->frame();
    EXPECT_DOUBLE_EQ(time.maxX(), cell->arrowImgView->frame().minX() - 10);
    EXPECT_DOUBLE_EQ(cell->titleLabel->frame().maxX(), time.minX() - 10);

    auto ext = kvr::RVIconTextCellExt::initWithStyleReuseIdentifierCellHeightHaveLine(ui::TableViewCellStyle::Default,
                                                                                      "e", 60, false);
    auto m = std::make_shared<kvr::RVIconTextCellModelExt>();
    m->titleText = std::string(40, 'W');
    m->timeText = "昨天";
    m->attacthTitle = "班主任";
    ext->setIconTextCellModelExt(m);
    EXPECT_DOUBLE_EQ(ext->attachTitleLabel->frame().minX(), ext->titleLabel->frame().maxX() + 5);
    EXPECT_DOUBLE_EQ(ext->timeLabel->frame().maxX(), 305);
    // The cut title leaves room for the attached text and the time's own text.
    const ui::Float timeText = ui::TextLayout::sizeWithFont("昨天", ext->timeLabel->font()).width;
    EXPECT_NEAR(ext->attachTitleLabel->frame().maxX(), 320 - timeText - 20, 1);
}

TEST_F(IconTextCellTest, SubtitleDrawsFaceCodesAsPictures) {
    auto compact = kvr::RVIconTextCell2::initWithStyleReuseIdentifierCellHeight(ui::TableViewCellStyle::Default, "c",
                                                                               60);
    EXPECT_EQ(compact->numberCircle->frame().origin, (ui::Point{35, 5}));
    EXPECT_EQ(compact->subTitleLabel->frame(), ui::Rect(60, 35, 246, 20));
    auto& subtitle = *compact->subTitleLabel;
    EXPECT_FALSE(subtitle.isUserInteractionEnabled());
    EXPECT_TRUE(subtitle.disableThreeCommon());
    subtitle.setText(std::string("好<f000>的<f999>"));
    ASSERT_TRUE(subtitle.attributedText());
    // A known code becomes a picture; an unknown one stays text.
    EXPECT_EQ(subtitle.attributedText()->string().find("<f000>"), std::string::npos);
    EXPECT_NE(subtitle.attributedText()->string().find("<f999>"), std::string::npos);
}

}  // namespace
