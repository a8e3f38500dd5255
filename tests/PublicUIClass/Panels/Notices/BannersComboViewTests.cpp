// The notice pop-up view: which layout a notice gets, its measures, the button zones,
// the close button, the taps, a forced upgrade that stays, and its level under the
// first-install guide.

#include <cmath>
#include <string>
#include <vector>

#include "PublicUIClass/DialogTestFixture.h"
#include "PublicUIClass/NoticeTestSupport.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/TextView.h"

namespace {

using kvr::BannersComboView;
using noticetest::makeNotice;
using noticetest::NoticeFields;
using Layout = BannersComboView::Layout;

// Long enough to need more than the greatest height the pop-up allows, which forces the limited
// layouts.
const std::string kLongNoticeText(1200, 'x');

// Runs the pop-up view without the helper: a recording delegate counts what the view reports. The
// expected measures are written out for a phone of 375 x 667 pt, which gives a margin of about
// 29.3, a box width of about 316.41 and a greatest height of 446.89.
class NoticePopUp : public DialogTest {
protected:
    // Builds the view without putting it on the window, which is enough for tests that just read
    // its measures.
    std::shared_ptr<BannersComboView> popUp(const NoticeFields& fields, std::shared_ptr<ui::Image> picture) {
        auto view = BannersComboView::initWithFrameBannerImageNoticeModel(ui::Screen::mainScreen().bounds(),
                                                                          std::move(picture), makeNotice(fields));
        view->setDelegate(delegate);
        return view;
    }
    // Shows the view as well and lets the animation pass, so that taps and superview checks see
    // the settled state.
    std::shared_ptr<BannersComboView> shown(const NoticeFields& fields, std::shared_ptr<ui::Image> picture) {
        auto view = popUp(fields, std::move(picture));
        view->showComboView();
        pf::testing::runFor(0.3);
        return view;
    }
    // Phone measures: margin, box width and greatest height.
    static constexpr double kMargin = 0.078125 * 375, kW = 375 - 2 * kMargin, kHmax = 667 * 0.67;

    // Handed over in popUp(), so a test that wants another delegate has to replace it before it
    // builds the view.
    std::shared_ptr<noticetest::RecordingDelegate> delegate = std::make_shared<noticetest::RecordingDelegate>();
};

TEST_F(NoticePopUp, LayoutByTextPictureKindAndBands) {
    struct Case {
        const char* name;
        std::string text;
        bool picture;
        long type;
        double top, bottom;
        long canClose;
        Layout layout;
        bool closeButton;
    };
    // Text without a picture gives TextOnly. A picture alone is PictureOnly just for the activity
    // type without bands; the upgrade type, a band or some text turns it into Picture. The close
    // button follows canClose, except that the text layout has one even at 0 and a notice with no
    // content has none even at 1.
    for (const auto& c : std::vector<Case>{
             {"nothing", "", false, 2, 0, 0, 1, Layout::None, false},
             {"activity picture", "", true, 2, 0, 0, 0, Layout::PictureOnly, false},
             {"activity picture, closable", "", true, 2, 0, 0, 1, Layout::PictureOnly, true},
             {"upgrade picture", "", true, 1, 0, 0, 1, Layout::Picture, true},
             {"activity picture with bands", "", true, 2, 10, 20, 0, Layout::Picture, false},
             {"text", "新版本已发布", false, 1, 0, 0, 0, Layout::TextOnly, true},
             {"picture and text", "新版本已发布", true, 2, 0, 0, 0, Layout::Picture, false},
         }) {
        SCOPED_TRACE(c.name);
        NoticeFields fields;
        fields.type = c.type, fields.content = c.text, fields.top = c.top, fields.bottom = c.bottom, fields.canClose = c.canClose;
        auto view = shown(fields, c.picture ? noticetest::noticePicture() : nullptr);
        EXPECT_EQ(view->layout(), c.layout);
        EXPECT_EQ(view->closeButton() != nullptr, c.closeButton);
        // showComboView() was called for this row too, so a notice with nothing in it must refuse
        // to go on the window.
        EXPECT_EQ(view->superview() == window, c.layout != Layout::None);
        EXPECT_EQ(view->tag(), 9991);
        if (c.layout != Layout::None) {
            EXPECT_TRUE(BannersComboView::isShow());
        }
        // Removed directly, so the window holds no earlier pop-up when isShow() is asked in the
        // next row.
        view->removeFromSuperview();
    }
}

TEST_F(NoticePopUp, PictureOnlyIsTakenAtTwoPixelsAPointAndReportsATap) {
    NoticeFields fields;
    fields.type = 2, fields.canClose = 1;
    auto view = shown(fields, noticetest::noticePicture(400, 300, 0));
    // 400 x 300 pixels give 200 x 150 pt, centred on the screen at (187.5, 333.5).
    const ui::Rect f = view->comboImageview()->frame();
    EXPECT_EQ(f.size, (ui::Size{200, 150}));
    EXPECT_DOUBLE_EQ(f.midX(), 187.5);
    EXPECT_DOUBLE_EQ(f.midY(), 333.5);
    // The button is centred on the picture's upper right corner. The corner is at (287.5, 258.5),
    // so the button starts at (277.5, 248.5).
    EXPECT_EQ(view->closeButton()->frame(), ui::Rect(f.maxX() - 10, f.minY() - 10, 20, 20));
    // A picture too large for the box is shrunk to fit it.
    auto big = popUp(fields, noticetest::noticePicture(2000, 1000, 0));
    // At two pixels a point this picture would be 1000 pt wide, so it is cut down to the box width
    // of about 316.41.
    EXPECT_NEAR(big->comboImageview()->frame().size.width, kW, 0.01);
    pf::testing::tap(view->comboImageview());
    pf::testing::runFor(0.3);
    EXPECT_EQ(delegate->backgrounds, 1);
    // One tap does both: the delegate hears it and the pop-up goes.
    EXPECT_FALSE(view->superview());
}

TEST_F(NoticePopUp, TextBoxHeightAndItsCloseButton) {
    struct Case {
        std::string text;
        bool longText;
    };
    for (const auto& c : std::vector<Case>{{"短", false}, {kLongNoticeText, true}}) {
        SCOPED_TRACE(c.longText);
        NoticeFields fields;
        fields.content = c.text;
        auto view = shown(fields, nullptr);
        ASSERT_EQ(view->layout(), Layout::TextOnly);
        const ui::Rect box = view->comboTextView()->frame();
        if (c.longText) {
            // Long text stops at the greatest height plus 20 pt, 466.89 here.
            EXPECT_NEAR(box.size.height, kHmax + 20, 0.01);
        } else {
            EXPECT_GE(box.size.height, 40);
            EXPECT_LT(box.size.height, 60);
        }
        EXPECT_NEAR(box.size.width, kW - 1, 0.01);
        EXPECT_NEAR(box.midY(), 333.5, 0.01);
        // The button is centred on the right edge of the box and ends 10 pt above it: it starts 30
        // pt higher and is 20 pt tall.
        EXPECT_EQ(view->closeButton()->frame(), ui::Rect(kW + kMargin - 10, box.minY() - 30, 20, 20));
        pf::testing::tap(view->closeButton());
        pf::testing::runFor(0.3);
        EXPECT_FALSE(view->superview());
    }
    // The delegate is kept over both rows, so this is one close for each.
    EXPECT_EQ(delegate->closes, 2);
}

TEST_F(NoticePopUp, PictureWithTextKeepsOrStretchesThePicture) {
    NoticeFields fields;
    fields.type = 1, fields.top = 25, fields.bottom = 25, fields.buttons = {{1, ""}, {2, "https://a.example/x"}};
    // 600 x 800 pixels at box width: H0 = 4/3 W.
    const double H0 = kW * 800 / 600;
    // The picture is about 421.9 pt high at box width. Its upper quarter is a band of 105.5 pt,
    // and the text starts right below it.
    fields.content = "请升级到新版本";
    auto shortText = popUp(fields, noticetest::noticePicture());
    EXPECT_NEAR(shortText->comboImageview()->frame().size.height, H0, 0.01);
    EXPECT_NEAR(shortText->comboTextView()->frame().minY(), 0.25 * H0, 0.01);
    // Still 800 pixels high, so short text leaves the picture as it was.
    EXPECT_EQ(shortText->comboImageview()->image()->pixelHeight(), 800);

    fields.content = kLongNoticeText;
    auto longText = popUp(fields, noticetest::noticePicture());
    const double H = longText->comboImageview()->frame().size.height;
    // Long text makes the picture grow to the greatest height, 446.89. The two bands keep their
    // 210.9 pt together, which leaves about 236 pt for the text.
    EXPECT_NEAR(H, kHmax, 0.01);
    EXPECT_NEAR(longText->comboTextView()->frame().size.height, kHmax - 0.5 * H0, 0.01);
    // Rebuilt: the top and bottom bands of the picture around a band of the middle colour.
    auto stretched = longText->comboImageview()->image();
    EXPECT_EQ(stretched->pixelWidth(), 600);
    // The two bands are a quarter of 800 pixels each, 400 together. The 236 pt between them are
    // drawn at two pixels a point, which makes about 872 pixels in all; the tolerance is for
    // rounding to whole pixels.
    EXPECT_NEAR(stretched->pixelHeight(), 400 + 2 * (kHmax - 0.5 * H0), 1.5);
    // A pixel halfway down lies in the inserted band, so it shows the fill colour.
    const auto middle = stretched->rgbaAtPixel(0, stretched->pixelHeight() / 2);
    EXPECT_EQ(middle[0], 0xff);
    EXPECT_EQ(middle[1], 0xf4);
    // The zones lie on the bottom band.
    ASSERT_EQ(longText->bottomButtons().size(), 2u);
    EXPECT_NEAR(longText->bottomButtons()[1]->frame().minY(), H - 0.25 * H0, 0.01);
}

TEST_F(NoticePopUp, ButtonZonesReportTheirIndexAndAForcedUpgradeStays) {
    struct Case {
        const char* name;
        long type;
        std::vector<std::pair<long, std::string>> buttons;
        long tapped;
        bool stays;
    };
    for (const auto& c : std::vector<Case>{{"two buttons, the second", 2, {{1, ""}, {2, "https://a"}}, 1, false},
                                           {"two buttons, the first", 2, {{1, ""}, {2, "https://a"}}, 0, false},
                                           {"forced upgrade", 1, {{3, "https://a"}}, 0, true}}) {
        SCOPED_TRACE(c.name);
        // One delegate serves all the rows, so the presses of the row before are cleared.
        delegate->buttons.clear();
        NoticeFields fields;
        fields.type = c.type, fields.top = 20, fields.bottom = 25, fields.buttons = c.buttons;
        auto view = shown(fields, noticetest::noticePicture());
        const auto n = static_cast<double>(c.buttons.size());
        ASSERT_EQ(view->bottomButtons().size(), c.buttons.size());
        auto zone = view->bottomButtons()[static_cast<std::size_t>(c.tapped)];
        // The zone's tag is its index plus one, while the delegate hears the index itself: the
        // second zone has tag 2 and reports 1.
        EXPECT_EQ(zone->tag(), c.tapped + 1);
        // The zones share the box width evenly, about 158.2 pt each for two buttons and the full
        // width for one.
        EXPECT_NEAR(zone->frame().size.width, kW / n, 0.01);
        pf::testing::tap(zone);
        pf::testing::runFor(0.3);
        EXPECT_EQ(delegate->buttons, std::vector<long>{c.tapped});
        EXPECT_EQ(view->superview() == window, c.stays);
        // Both ways of dismissing are tried. The ordinary notices are already gone by now and
        // nothing changes for them; the forced upgrade has to withstand both.
        view->dismissComboView();
        BannersComboView::dismissComboViewInKeyWindow();
        pf::testing::runFor(0.3);
        EXPECT_EQ(view->superview() == window, c.stays);
        // Taking the view off its parent is what removes a forced upgrade, since it ignores
        // dismissals.
        view->removeFromSuperview();
    }
}

TEST_F(NoticePopUp, TapsWithoutTheirDelegateOperationLeaveItUp) {
    // This delegate goes without the operations, and it is set before shown() so that the view is
    // built with it.
    delegate = std::make_shared<noticetest::RecordingDelegate>(false);
    NoticeFields fields;
    fields.type = 2, fields.canClose = 1;
    auto view = shown(fields, noticetest::noticePicture(400, 300, 0));
    pf::testing::tap(view->comboImageview());
    pf::testing::tap(view->closeButton());
    pf::testing::runFor(0.3);
    // Both the picture and the close button were tapped. With no delegate operation to take the
    // tap, the view must not dismiss itself.
    EXPECT_EQ(view->superview(), window);
}

TEST_F(NoticePopUp, StaysBelowTheFirstInstallGuide) {
    auto guide = ui::View::create(window->bounds());
    // The tag 9992 is what marks this plain view as the guide for the pop-up.
    guide->setTag(9992);
    window->addSubview(guide);
    NoticeFields fields;
    fields.content = "公告";
    auto view = shown(fields, nullptr);
    const auto& subs = window->subviews();
    // The guide was on the window first, so simply adding the pop-up would have put it on top; it
    // has to go in just below.
    EXPECT_EQ(subs.back(), guide);
    ASSERT_GE(subs.size(), 2u);
    EXPECT_EQ(subs[subs.size() - 2], view);
    // Applied again after the guide moved: the pop-up follows it, just below.
    auto other = ui::View::create(window->bounds());
    window->addSubview(other);
    window->bringSubviewToFront(guide);
    window->bringSubviewToFront(view);
    // After the two moves the pop-up lies over the guide. isShow() is asked before the order is
    // read again, so it has to stay between the moves and the checks.
    EXPECT_TRUE(BannersComboView::isShow());
    const auto& now = window->subviews();
    EXPECT_EQ(now.back(), guide);
    EXPECT_EQ(now[now.size() - 2], view);
}

}  // namespace
