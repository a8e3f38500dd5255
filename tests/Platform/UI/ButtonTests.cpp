/*
 * Checks a button from its stored content to the picture it draws. Titles, images and colours are
 * stored per control state; the current state picks among them, and the title label and image view
 * show the result. The layout tests then compare the frames of those two subviews, the touch tests
 * follow a press to its actions and probe the area that takes touches, and the render test reads
 * pixels back. The image loader is static and shared by all buttons, so the test that installs one
 * also removes it.
 */
#include <algorithm>
#include <filesystem>

#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Render.h"
#include "BitmapTestSupport.h"
#include "TouchTestSupport.h"

namespace {

using ui::Button;
using ui::ButtonType;
using ui::Color;
using ui::Point;
using ui::Rect;
using ui::Size;

using bitmaptest::solid;

// States are bits and can be combined with |, as a button may be selected and highlighted at once.
constexpr ui::ControlStates kHighlighted = ui::ControlStateHighlighted;
constexpr ui::ControlStates kSelected = ui::ControlStateSelected;
constexpr ui::ControlStates kDisabled = ui::ControlStateDisabled;
constexpr ui::ControlStates kNormal = ui::ControlStateNormal;

TEST(ButtonContent, StatesWithoutTheirOwnValueShowTheNormalOne) {
    auto b = Button::create(Rect(0, 0, 100, 40));
    // The two pictures are separate objects, and the checks compare pointers, so they show which
    // stored image came back and not just one that looks the same.
    auto star = solid(10, 10, 0xFFFF0000);
    auto back = solid(4, 4, 0xFF0000FF);
    b->setTitleForState("Go", kNormal);
    b->setTitleForState("Hold", kHighlighted);
    b->setImageForState(star, kSelected);
    b->setBackgroundImageForState(back, kNormal);
    b->setTitleColorForState(Color::red(), kNormal);
    b->setTitleColorForState(Color::blue(), kDisabled);

    struct Case {
        ui::ControlStates state;
        const char* title;
        bool image;
        Color color;
    };
    // Each kind of content falls back on its own. Highlighted has a title but no colour, so it
    // gives "Hold" in the normal red; selected has an image but no title, so it gives the star
    // with "Go". No image is stored for normal, so the other rows find none.
    for (auto c : {Case{kNormal, "Go", false, Color::red()},
                   Case{kHighlighted, "Hold", false, Color::red()},
                   Case{kSelected, "Go", true, Color::red()},
                   // A combined state falls back to normal, not to one of its parts.
                   Case{kSelected | kHighlighted, "Go", false, Color::red()},
                   Case{kDisabled, "Go", false, Color::blue()}}) {
        SCOPED_TRACE(c.state);
        EXPECT_EQ(b->titleForState(c.state).value_or("-"), c.title);
        EXPECT_EQ(b->imageForState(c.state) == star, c.image);
        EXPECT_EQ(b->backgroundImageForState(c.state), back);
        EXPECT_EQ(b->titleColorForState(c.state), c.color);
    }

    // The current state's content is what the subviews show.
    b->setHighlighted(true);
    EXPECT_EQ(b->currentTitle().value_or("-"), "Hold");
    EXPECT_EQ(b->titleLabel()->text(), "Hold");
    b->setHighlighted(false);
    b->setSelected(true);
    EXPECT_EQ(b->currentImage(), star);
    EXPECT_EQ(b->imageView()->image(), star);
    EXPECT_FALSE(b->imageView()->isHidden());
    // Normal has no image to fall back to, so the image view is hidden instead of keeping the
    // star.
    b->setSelected(false);
    EXPECT_TRUE(b->imageView()->isHidden());

    // Clearing a state's value brings the normal one back.
    b->setTitleForState(std::nullopt, kHighlighted);
    EXPECT_EQ(b->titleForState(kHighlighted).value_or("-"), "Go");
    // With the highlighted title already cleared, no title is left for any state, and the label
    // hides.
    b->setTitleForState(std::nullopt, kNormal);
    EXPECT_FALSE(b->currentTitle());
    EXPECT_TRUE(b->titleLabel()->isHidden());

    // An attributed title wins over the plain one.
    b->setTitleForState("plain", kNormal);
    b->setAttributedTitleForState(ui::AttributedString("rich"), kNormal);
    EXPECT_EQ(b->currentTitle().value_or("-"), "rich");
    EXPECT_EQ(b->titleLabel()->text(), "rich");
}

TEST(ButtonContent, DefaultTitleColoursFollowTheType) {
    auto custom = Button::create();
    custom->setTitleForState("x", kNormal);
    EXPECT_EQ(custom->currentTitleColor(), Color::whiteColor());
    auto system = Button::buttonWithType(ButtonType::System);
    EXPECT_EQ(system->buttonType(), ButtonType::System);
    EXPECT_EQ(system->currentTitleColor(), system->tintColor());
    // No title colour was set, so the tint is the title colour, and a new tint must reach the
    // label at once.
    system->setTintColor(Color::green());
    EXPECT_EQ(system->titleLabel()->textColor(), Color::green());
    system->setEnabled(false);
    EXPECT_NE(system->currentTitleColor(), Color::green());
}

TEST(ButtonContent, HighlightDimsASystemButtonAndDarkensACustomImage) {
    auto system = Button::buttonWithType(ButtonType::System);
    system->setTitleForState("A", kNormal);
    system->setHighlighted(true);
    EXPECT_LT(system->titleLabel()->alpha(), 0.5);
    // Set while the button is already highlighted, so the label's alpha has to be worked out again
    // here and not only when the state changes.
    system->setTitleColorForState(Color::red(), kHighlighted);  // its own look: no fading
    EXPECT_EQ(system->titleLabel()->alpha(), 1);

    auto custom = Button::create();
    // Each colour channel is 0xC8, or 200. Highlighting brings it to 140, which is 0.7 of that.
    auto image = solid(2, 2, 0xFFC8C8C8);
    custom->setImageForState(image, kNormal);
    // Reads the red channel of whatever image the view holds at the time of the call, so each
    // check sees the effect of the line before it.
    auto shown = [&] { return custom->imageView()->image()->rgbaAtPixel(0, 0)[0]; };
    EXPECT_EQ(shown(), 200);
    custom->setHighlighted(true);
    EXPECT_EQ(custom->titleLabel()->alpha(), 1);
    EXPECT_EQ(shown(), 140);
    custom->setAdjustsImageWhenHighlighted(false);
    EXPECT_EQ(shown(), 200);
    custom->setAdjustsImageWhenHighlighted(true);
    // Its channels are 10 and stay 10; darkened like the normal image they would drop to 7.
    custom->setImageForState(solid(2, 2, 0xFF0A0A0A), kHighlighted);  // its own highlighted image
    EXPECT_EQ(shown(), 10);
    custom->setHighlighted(false);
    // No disabled image is stored, so the normal one is shown, changed to look lighter than its
    // 200.
    custom->setEnabled(false);
    EXPECT_GT(shown(), 200);  // lightened
}

// Gives each test a 200 x 60 button with a 20 x 20 image and a title. The title's size is measured
// in SetUp, since it depends on the font, and the tests work out expected frames from it. A title
// of no width would make those positions meaningless, so SetUp fails on it.
class ButtonLayout : public ::testing::Test {
protected:
    void SetUp() override {
        button = Button::create(Rect(0, 0, 200, 60));
        button->setImageForState(solid(20, 20, 0xFFFF0000), kNormal);
        button->setTitleForState("Title", kNormal);
        title = button->titleLabel()->sizeThatFits({0, 0});
        ASSERT_GT(title.width, 0);
    }
    // Marks the button first, because layoutIfNeeded leaves a view alone that is not marked as
    // needing layout.
    void layout() {
        button->setNeedsLayout();
        button->layoutIfNeeded();
    }
    Rect imageFrame() const { return button->imageView()->frame(); }
    Rect titleFrame() const { return button->titleLabel()->frame(); }
    std::shared_ptr<Button> button;
    Size title;
};

TEST_F(ButtonLayout, ImageThenTitleCentredAsAGroup) {
    layout();
    // Image and title are centred as one block with no gap between them. With a title 40 wide, the
    // image starts at (200 - 60) / 2 = 70 and the title at 90.
    double left = (200 - 20 - title.width) / 2;
    EXPECT_EQ(imageFrame(), Rect(left, 20, 20, 20));
    EXPECT_EQ(titleFrame(), Rect(left + 20, (60 - title.height) / 2, title.width, title.height));
}

TEST_F(ButtonLayout, ANewTitleFontLaysTheButtonOutAgain) {
    layout();
    double before = titleFrame().width();
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(30));
    // Called without setNeedsLayout on purpose: the font change itself must have marked the
    // button. The wider title also pushes the image left, as the pair stays centred.
    button->layoutIfNeeded();
    EXPECT_GT(titleFrame().width(), before * 1.5);
    EXPECT_DOUBLE_EQ(imageFrame().origin.x, (200 - 20 - titleFrame().width()) / 2);
}

TEST_F(ButtonLayout, AlignmentsAndInsets) {
    using H = ui::ContentHorizontalAlignment;
    using V = ui::ContentVerticalAlignment;
    // Insets are given as top, left, bottom, right. The expected positions are for the 200 x 60
    // button, so a right inset of 10 moves the right edge to 190.
    struct Case {
        const char* name;
        H h;
        V v;
        ui::EdgeInsets content, image, titleInsets;
        double imageX, imageY, titleX;  // titleX < 0: right after the image
    };
    const double w = title.width;
    // Image insets move only the image: in the fifth case it goes to 6 while the title stays at
    // 20. In the last case, with w = 40, the block starts at 70; the image moves right by 40 to
    // 110 and the title left by 20 to 70, so the title ends where the image begins.
    std::vector<Case> cases = {
        {"left", H::Left, V::Center, {}, {}, {}, 0, 20, -1},
        {"left with content insets", H::Left, V::Top, {5, 8, 0, 0}, {}, {}, 8, 5, -1},
        {"right", H::Right, V::Bottom, {}, {}, {}, 200 - 20 - w, 40, 200 - w},
        {"right with content insets", H::Right, V::Center, {0, 0, 0, 10}, {}, {}, 190 - 20 - w, 20, 190 - w},
        {"image moved by its insets", H::Left, V::Center, {}, {0, 6, 0, 0}, {}, 6, 20, 20},
        // The usual trick to put the title first: shift each by the other's width.
        {"title before image", H::Center, V::Center, {}, {0, w, 0, -w}, {0, -20, 0, 20},
         (200 - 20 - w) / 2 + w, 20, (200 - 20 - w) / 2},
    };
    // All five settings are written on each pass, as the cases share one button and would
    // otherwise inherit values from the case before.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        button->setContentHorizontalAlignment(c.h);
        button->setContentVerticalAlignment(c.v);
        button->setContentEdgeInsets(c.content);
        button->setImageEdgeInsets(c.image);
        button->setTitleEdgeInsets(c.titleInsets);
        layout();
        EXPECT_DOUBLE_EQ(imageFrame().origin.x, c.imageX);
        EXPECT_DOUBLE_EQ(imageFrame().origin.y, c.imageY);
        EXPECT_DOUBLE_EQ(titleFrame().origin.x, c.titleX < 0 ? imageFrame().maxX() : c.titleX);
    }
}

TEST_F(ButtonLayout, ImageInsetsShrinkTheImageToTheirArea) {
    // Insets that leave a 24 x 24 area in the middle of a 60 x 60 button.
    auto b = Button::create(Rect(0, 0, 60, 60));
    b->setImageForState(solid(40, 40, 0xFFFF0000), kNormal);
    // 18 off each side of 60 leaves 24, so the 40 x 40 image has to shrink to fit.
    b->setImageEdgeInsets({18, 18, 18, 18});
    b->layoutIfNeeded();
    EXPECT_EQ(b->imageView()->frame(), Rect(18, 18, 24, 24));
    // A long title never runs past the content area.
    b->setTitleForState("a title far too long for the button", kNormal);
    // With the insets gone the image takes more of the width, and the title has to be cut to what
    // remains inside the 60.
    b->setImageEdgeInsets({});
    b->setNeedsLayout();
    b->layoutIfNeeded();
    EXPECT_LE(b->titleLabel()->frame().maxX(), 60);
}

TEST_F(ButtonLayout, FittingSizes) {
    // A button without content still asks for a size of its own, 30 x 34, and not for zero.
    EXPECT_EQ(Button::create()->intrinsicContentSize(), (Size{30, 34}));
    auto t = Button::create();
    t->setTitleForState("Title", kNormal);
    // A lone title gets 12 of extra height and no extra width.
    EXPECT_EQ(t->intrinsicContentSize(), (Size{title.width, title.height + 12}));

    button->setContentEdgeInsets({5, 10, 5, 10});
    // The width is 20 for the image, the title, and 10 + 10 of insets. The height is the taller of
    // image and title plus 5 + 5; the 12 of the title-only button is not added here. A title 18
    // high would give 20 + 10 = 30.
    EXPECT_EQ(button->intrinsicContentSize(), (Size{20 + title.width + 20, std::max(20.0, title.height) + 10}));
    button->sizeToFit();
    EXPECT_EQ(button->frame().size, button->intrinsicContentSize());
    EXPECT_EQ(button->frame().origin, (Point{0, 0}));
}

using ButtonTouches = touchtest::TouchFixture;

TEST_F(ButtonTouches, TapShowsTheHighlightedStateAndSendsThePrimaryAction) {
    auto b = Button::buttonWithType(ButtonType::System);
    b->setFrame(Rect(10, 10, 100, 44));
    b->setTitleForState("Send", kNormal);
    b->setTitleForState("Sending", kHighlighted);
    window->addSubview(b);
    std::vector<std::string> seen;
    // The cast holds because the sender is the button this handler was added to. The handler reads
    // the title while the action runs, which records the state the button is in at that moment.
    b->addTargetActionForControlEvents([&](ui::Control& s) { seen.push_back("up:" + *static_cast<Button&>(s).currentTitle()); },
                                       ui::ControlEventTouchUpInside);
    b->addTargetActionForControlEvents([&](ui::Control&) { seen.push_back("primary"); },
                                       ui::ControlEventPrimaryActionTriggered);
    auto t = pf::testing::touchDown(*b, Point{5, 5});
    EXPECT_EQ(t->view(), b);  // the title label and image view take no touches
    EXPECT_EQ(b->titleLabel()->text(), "Sending");
    pf::testing::touchUp(t);
    EXPECT_EQ(b->titleLabel()->text(), "Send");
    // "up:Send" and not "up:Sending" shows that the highlight ends before the actions are sent.
    // The list also fixes their order: touch up inside first, then the primary action.
    EXPECT_EQ(seen, (std::vector<std::string>{"up:Send", "primary"}));
}

TEST(ButtonImages, AddressesGoToTheLoader) {
    auto b = Button::create();
    // Another test may have made the shared downloader, which installs its loader.
    Button::setImageURLLoader({});
    // Without a loader the setter reports false, so a caller can tell that no request was made.
    EXPECT_FALSE(b->setImageWithURLStringForState("http://x/y.png", kNormal));
    std::vector<std::string> calls;
    // Stands in for a download: it notes the request and stores a picture right away for the state
    // it was given, so the last check can find an image for the selected state.
    Button::setImageURLLoader([&](const std::shared_ptr<Button>& button, const std::string& url,
                                  ui::ControlStates state, bool background) {
        calls.push_back(url + (background ? " bg " : " img ") + std::to_string(state));
        button->setImageForState(solid(3, 3, 0xFF00FF00), state);
    });
    EXPECT_TRUE(b->setImageWithURLStringForState("http://x/y.png", kSelected));
    EXPECT_TRUE(b->setBackgroundImageWithURLStringForState("http://x/z.png", kNormal));
    // An empty address is refused before the loader is called, which is why only two calls are
    // recorded.
    EXPECT_FALSE(b->setImageWithURLStringForState("", kNormal));
    // The stored function refers to the local list of calls, so it must be removed before the test
    // returns; a later request would otherwise write to a list that is gone.
    Button::setImageURLLoader({});
    EXPECT_EQ(calls, (std::vector<std::string>{"http://x/y.png img 4", "http://x/z.png bg 0"}));
    EXPECT_TRUE(b->imageForState(kSelected));
}

// Darkest red channel over a rect of a picture drawn at scale 2.
int darkest(const ui::Image& img, const Rect& r) {
    int least = 255;
    for (int y = int(r.minY() * 2); y < int(r.maxY() * 2); ++y)
        for (int x = int(r.minX() * 2); x < int(r.maxX() * 2); ++x) least = std::min<int>(least, img.rgbaAtPixel(x, y)[0]);
    return least;
}

TEST(ButtonRender, PictureShowsBackgroundImageAndTitle) {
    auto b = Button::buttonWithType(ButtonType::System);
    b->setFrame(Rect(0, 0, 160, 48));
    b->setBackgroundColor(Color::whiteColor());
    // Caps of 1 on a 4 x 4 picture leave the middle 2 x 2 to stretch over the button.
    b->setBackgroundImageForState(solid(4, 4, 0xFFFFFF00)->resizableImageWithCapInsets({1, 1, 1, 1}), kNormal);
    b->setImageForState(solid(16, 16, 0xFF0000FF), kNormal);
    b->setTitleForState("OK", kNormal);
    b->setTitleColorForState(Color::black(), kNormal);
    std::string path = pf::testing::outputDirectory() + "/button-system.png";
    ASSERT_TRUE(ui::render(*b, path, 2));
    EXPECT_TRUE(std::filesystem::exists(path));

    auto img = ui::renderToImage(*b, 2);
    ASSERT_TRUE(img);
    // Read after drawing, as the test makes no layout call of its own. The title is the same when
    // highlighted, so the rect also serves for the second picture.
    Rect imageRect = b->imageView()->frame(), titleRect = b->titleLabel()->frame();
    auto px = [&](Point p) { return img->rgbaAtPixel(int(p.x * 2), int(p.y * 2)); };
    EXPECT_EQ(px({2, 2}), (std::array<std::uint8_t, 4>{255, 255, 0, 255}));  // background image, stretched
    EXPECT_EQ(px({imageRect.midX(), imageRect.midY()}), (std::array<std::uint8_t, 4>{0, 0, 255, 255}));
    int normalInk = darkest(*img, titleRect);
    EXPECT_LT(normalInk, 60);  // black text drawn

    b->setHighlighted(true);
    auto pressed = ui::renderToImage(*b, 2);
    ASSERT_TRUE(pressed);
    ASSERT_TRUE(ui::render(*b, pf::testing::outputDirectory() + "/button-system-highlighted.png", 2));
    // Black at alpha a over yellow leaves a red value of 255 x (1 - a): an alpha of 0.2 gives 204,
    // while unfaded text would stay near 0.
    EXPECT_GT(darkest(*pressed, titleRect), 150);  // faded over the yellow background
}

}  // namespace

namespace {

TEST(ButtonTouchArea, EdgesGrowTheAreaOnlyWhenAllFourAreSet) {
    auto b = Button::create(Rect(100, 100, 70, 30));
    // The area is in the button's own coordinates, so it starts at 0, 0 although the frame starts
    // at 100, 100.
    EXPECT_EQ(b->enlargedRect(), Rect(0, 0, 70, 30));
    EXPECT_FALSE(b->hitTestWithEvent(Point(-2, 15), nullptr));
    // Top and bottom add 10 each and left and right 5 each: 70 + 10 = 80 wide and 30 + 20 = 50
    // high, with the origin moved to -5, -10.
    b->setEnlargedEdgeWithTopLeftBottomRight(10, 5, 10, 5);
    EXPECT_EQ(b->enlargedRect(), Rect(-5, -10, 80, 50));
    EXPECT_FLOAT_EQ(b->enlargedEdge(), 10);
    struct Case {
        Point point;
        bool takes;
    };
    // The grown area spans x from -5 to 75 and y from -10 to 40. The points lie on its top left
    // corner, just inside the opposite one, just past the left and bottom edges, and in the
    // middle.
    for (const auto& c : std::vector<Case>{{{-5, -10}, true},
                                           {{74.9, 39.9}, true},
                                           {{-5.5, 15}, false},
                                           {{35, 40.5}, false},
                                           {{35, 15}, true}}) {
        EXPECT_EQ(b->hitTestWithEvent(c.point, nullptr) == b, c.takes) << c.point.x << "," << c.point.y;
    }
    // One value replaces all four edges and does not add to them: 70 + 4 by 30 + 4.
    b->setEnlargedEdge(2);
    EXPECT_EQ(b->enlargedRect(), Rect(-2, -2, 74, 34));
}

TEST(ButtonTouchArea, HiddenDisabledOrNearlyClearButtonsTakeNoTouch) {
    struct Case {
        const char* name;
        std::function<void(Button&)> change;
        bool takes;
    };
    // The limit itself is excluded: alpha 0.01 takes no touch, and 0.011 does. Each case gets a
    // new button, so one change cannot affect the next.
    for (const auto& c : std::vector<Case>{{"alpha 0.011", [](Button& b) { b.setAlpha(0.011); }, true},
                                           {"alpha 0.01", [](Button& b) { b.setAlpha(0.01); }, false},
                                           {"alpha 0.005", [](Button& b) { b.setAlpha(0.005); }, false},
                                           {"hidden", [](Button& b) { b.setHidden(true); }, false},
                                           {"no interaction", [](Button& b) { b.setUserInteractionEnabled(false); },
                                            false}}) {
        auto b = Button::create(Rect(0, 0, 70, 30));
        c.change(*b);
        EXPECT_EQ(b->hitTestWithEvent(Point(35, 15), nullptr) == b, c.takes) << c.name;
    }
}

TEST(ButtonTouchArea, ASubviewNeverTakesTheButtonsTouch) {
    auto b = Button::create(Rect(0, 0, 100, 40));
    auto inner = Button::create(Rect(10, 5, 30, 30));
    b->addSubview(inner);
    // The point lies inside the inner button, which spans x 10..40 and y 5..35, so an ordinary
    // search for the deepest view would return that one.
    EXPECT_EQ(b->hitTestWithEvent(Point(20, 20), nullptr), b);
}

}  // namespace
