// The price line's texts, fonts and visibility as a table of offers, and the bookable
// course row: its avatar addresses, its button and its delegate.

#include <cmath>
#include <filesystem>

#include "Platform/Testing/Testing.h"
#include "BaseDatas/Model/CourseOTMDetailModel.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "TAVCourse/Home/PreviewCourseCell.h"
#include "TAVCourse/Booking/CoursePriceView.h"
#include "TAVDatas/Model/SketchTAVModel.h"

namespace {

using kvr::CoursePriceView;

// Builds an offer with just the three values the price line is tested on. An absent text (nullopt)
// and an empty one ("") are passed on as different values, so both can be tried.
std::shared_ptr<kvr::CourseOTMDetailModel> bookingOffer(std::optional<std::string> price,
                                                        std::optional<std::string> origin, float coins) {
    auto model = std::make_shared<kvr::CourseOTMDetailModel>();
    model->setPrice(std::move(price));
    model->setOriginPrice(std::move(origin));
    model->setCoins(coins);
    return model;
}

TEST(BookingPriceLine, EveryElementStartsHiddenAndNoModelChangesNothing) {
    auto view = CoursePriceView::initWithFrameStyle(ui::Rect(0, 0, 320, 40), 2);
    view->setUpUI();
    // Null on a fresh view must not reveal anything: the five elements are still hidden
    // afterwards.
    view->updateUIWithCourseOTMDetailModel(nullptr);
    for (const auto& v : std::vector<std::shared_ptr<ui::View>>{view->priceLabel(), view->originPriceLabel(),
                                                                view->verticalLineView(), view->coinIconImgView(),
                                                                view->coinsLabel()})
        EXPECT_TRUE(v->isHidden());
    // Now the view has content, and the second null must leave it as it was. The old price and
    // coin count stay; they are neither cleared nor hidden.
    view->updateUIWithCourseOTMDetailModel(bookingOffer("199", "299", 3));
    view->updateUIWithCourseOTMDetailModel(nullptr);
    EXPECT_EQ(view->priceLabel()->text(), "￥199");
    EXPECT_EQ(view->coinsLabel()->text(), "3");
}

TEST(BookingPriceLine, TextsFontsAndVisibilityByOffer) {
    // One offer and what the line should show for it. The gap is compared in each row, but
    // originText only when originShown is set and coinsText only when coinsShown is set, so the
    // "0" in rows without coins is not compared.
    struct Case {
        const char* name;
        std::optional<std::string> price, origin;
        float coins;
        const char* priceText;
        bool originShown;
        double gap;
        const char* originText;
        bool coinsShown;
        const char* coinsText;
    };
    // The price texts "0", "0.00", "" and an absent one all read as free. A list price of nothing
    // but spaces or tabs counts as absent, which also brings the gap from 6 to 0. Coins lose their
    // fraction without rounding: 12.9 shows "12". A free course can still show its struck list
    // price, as the first row does with 99.
    const Case cases[] = {
        {"price 0", "0", "99", 0, "免费", true, 6, "原价￥99", false, "0"},
        {"price 0.00", "0.00", std::nullopt, 5, "免费", false, 0, "", true, "5"},
        {"empty price", "", "", 0, "免费", false, 0, "", false, "0"},
        {"no price", std::nullopt, "  ", 0, "免费", false, 0, "", false, "0"},
        {"paid", "199", "299", 12.9f, "￥199", true, 6, "原价￥299", true, "12"},
        {"paid, blank list price, no coins", "199", " \t ", 0, "￥199", false, 0, "", false, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new view for each row, so that visibility left over from the row before can't make a
        // check pass.
        auto view = CoursePriceView::initWithFrameStyle(ui::Rect(0, 0, 320, 40), 1);
        view->setUpUI();
        view->updateUIWithCourseOTMDetailModel(bookingOffer(c.price, c.origin, c.coins));
        EXPECT_FALSE(view->priceLabel()->isHidden());
        EXPECT_EQ(view->priceLabel()->text(), c.priceText);
        EXPECT_EQ(!view->originPriceLabel()->isHidden(), c.originShown);
        EXPECT_EQ(view->originPriceGap(), c.gap);
        if (c.originShown) {
            // The strike is a text attribute, so it has to be read from the attributed text; the
            // plain text would look the same without it. The attributes are taken at index 0, the
            // first character.
            const auto& struck = view->originPriceLabel()->attributedText();
            ASSERT_TRUE(struck);
            EXPECT_EQ(struck->string(), c.originText);
            auto a = struck->attributesAtIndexEffectiveRange(0);
            EXPECT_EQ(a.strikethroughStyle, ui::UnderlineStyle::Single);
            ASSERT_TRUE(a.font);
            EXPECT_EQ(a.font->pointSize(), 12);
        }
        // The divider, the icon and the count appear and disappear together.
        for (const auto& v : std::vector<std::shared_ptr<ui::View>>{view->verticalLineView(), view->coinIconImgView(),
                                                                    view->coinsLabel()})
            EXPECT_EQ(!v->isHidden(), c.coinsShown);
        if (c.coinsShown) {
            EXPECT_EQ(view->coinsLabel()->text(), c.coinsText);
        }
        // The expected text is a char pointer, so it is wrapped in a string to compare characters
        // and not addresses. The free text is in one size, while a paid price mixes two and is
        // checked through its attributes.
        if (std::string(c.priceText) == "免费") {
            EXPECT_EQ(view->priceLabel()->font()->pointSize(), 16);
        } else {
            // The sign in 15-point type, the digits in 21-point.
            const auto& text = view->priceLabel()->attributedText();
            ASSERT_TRUE(text);
            // The sign takes one index, so in "￥199" index 0 is the sign and index 1 the first
            // digit.
            EXPECT_EQ(text->attributesAtIndexEffectiveRange(0).font->pointSize(), 15);
            EXPECT_EQ(text->attributesAtIndexEffectiveRange(1).font->pointSize(), 21);
        }
    }
}

// Records who called, as plain pointers that are used just for identity checks. They own nothing,
// and the test keeps the row alive while it compares them.
class BookingCellDelegate : public kvr::PreviewCourseCellDelegate {
public:
    void previewCourseCellReserveBtnClicked(kvr::PreviewCourseCell& cell, ui::Button& button) override {
        cells.push_back(&cell);
        buttons.push_back(&button);
    }
    std::vector<kvr::PreviewCourseCell*> cells;
    std::vector<ui::Button*> buttons;
};

class BookingCell : public ::testing::Test {
protected:
    void SetUp() override {
        // Screen and idiom are set before the window is created, so window and row are built as on
        // a phone.
        ui::Screen::mainScreen().configureAsPhone();
        pf::Device::setIdiom(pf::DeviceIdiom::Phone);
        window = ui::Window::create();
        window->makeKeyAndVisible();
    }
    void TearDown() override { pf::Device::resetOverrides(); }
    // The row goes into the window and is laid out before it is returned, so the button has a
    // frame that a tap can hit. The caller shares ownership with the window and must remove the
    // row if it wants another in its place.
    std::shared_ptr<kvr::PreviewCourseCell> shownCell() {
        auto cell = kvr::PreviewCourseCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default,
                                                                         kvr::PreviewCourseCell::kReuseIdentifier);
        cell->setFrame(ui::Rect(0, 0, 320, 90));
        window->addSubview(cell);
        cell->layoutIfNeeded();
        return cell;
    }
    // Declared before the window, so it is created first and destroyed after it: the window's
    // whole life falls under this clock.
    pf::testing::VirtualClockScope clock;
    std::shared_ptr<ui::Window> window;
};

TEST_F(BookingCell, ButtonReportsOnlyToADelegate) {
    auto cell = shownCell();
    pf::testing::tap(cell->reserveBtn());  // no delegate: nothing
    auto delegate = std::make_shared<BookingCellDelegate>();
    cell->setDelegate(delegate);
    pf::testing::tap(cell->reserveBtn());
    // Exactly one report: the tap made before the delegate was set is not delivered later.
    ASSERT_EQ(delegate->cells.size(), 1u);
    EXPECT_EQ(delegate->cells[0], cell.get());
    EXPECT_EQ(delegate->buttons[0], cell->reserveBtn().get());
    // This was the test's own reference to the delegate. The tap that follows has nothing to
    // assert; it passes by not reaching the destroyed object.
    delegate.reset();  // held weakly: gone means no report
    pf::testing::tap(cell->reserveBtn());
}

TEST_F(BookingCell, AvatarOnlyFromWebAddressesElseThePlaceholder) {
    // A picture file inside the app's own folders: not an address the server may send.
    const std::string file = pf::AppFolders::documents() + "/booking-avatar.png";
    // Four by four pixels, hence 16 values, with alpha in the top byte: 0xFFFF0000 is opaque red,
    // the same colour as {255, 0, 0, 255} in the check below.
    ui::Bitmap red;
    red.width = red.height = 4;
    red.pixels.assign(16, 0xFFFF0000u);
    ASSERT_TRUE(ui::Image::imageWithBitmap(red, 1)->writePNGToFile(file));
    // No address, an empty one, a bare path and a file URL. The last two name a picture that
    // really exists, so a row that accepted them would turn red.
    for (const std::optional<std::string>& address : {std::optional<std::string>{}, std::optional<std::string>(""),
                                                     std::optional<std::string>(file),
                                                     std::optional<std::string>("file://" + file)}) {
        SCOPED_TRACE(address.value_or("(none)"));
        auto cell = shownCell();
        auto model = kvr::SketchTAVModel::create();
        model->setTeaHeadImg(address);
        model->setTitle("小学数学体验课");
        model->setSubTitle("");
        cell->setModel(model);
        // Gives a load that was wrongly started time to finish; checking at once could find the
        // placeholder merely because the red picture was not in yet.
        pf::testing::runFor(1);
        auto image = cell->avatarImageView()->image();
        ASSERT_TRUE(image);
        // Not the red file: the placeholder, clipped to a circle (clear corners).
        const int mid = image->pixelWidth() / 2;
        EXPECT_NE(image->rgbaAtPixel(mid, mid), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
        // Index 3 is alpha. Zero in the corner shows that the picture has been cut to the circle.
        EXPECT_EQ(image->rgbaAtPixel(0, 0)[3], 0);
        EXPECT_EQ(cell->courseTitleLbl()->text(), "小学数学体验课");
        EXPECT_EQ(cell->descLbl()->text(), "");
        // The window outlives the pass, so the row is taken off before the next one is placed at
        // the same spot.
        cell->removeFromSuperview();
    }
}

}  // namespace
