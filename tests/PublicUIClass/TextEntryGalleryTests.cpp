/*
 * Draws the text entry widgets on two pages, once at phone size and once at pad size, and saves
 * each page as a picture. The first page stacks single widgets from top to bottom with a running
 * y; the second shows chat rows above the shared chat bar with its face panel open. After a second
 * of virtual time each page is drawn again into memory, where a few pixels are compared with
 * expected colours. Places needed for those checks are noted during layout, while y still has the
 * right value.
 */
#include <gtest/gtest.h>

#include <string>

#include "Base/Theme/ThemeColorHelper.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Labels/AttributedLabel.h"
#include "PublicUIClass/TextInput/AutoSizeTextView.h"
#include "PublicUIClass/ChatInput/BaseToolView.h"
#include "PublicUIClass/ChatInput/ChatFaceView.h"
#include "PublicUIClass/ChatInput/ChatToolHelperView.h"
#include "PublicUIClass/ChatInput/ChatToolView.h"
#include "PublicUIClass/Search/VUMSearchBar.h"
#include "PublicUIClass/Buttons/CustomButton.h"
#include "PublicUIClass/Emoji/Glyphet.h"
#include "PublicUIClass/TextInput/LimitTextView.h"
#include "PublicUIClass/TextInput/PWTextView.h"
#include "PublicUIClass/TextInput/PlaceholderTextView.h"
#include "PublicUIClass/ChatInput/RecordView.h"
#include "PublicUIClass/ChatInput/ToolbarView.h"

namespace {

struct RgbPixel {
    int r, g, b;
};

// Takes points and multiplies by the image's scale, so callers can use frame coordinates at any
// scale. Channels go from 0..1 to 0..255 with rounding: 0.5 becomes int(128.0) = 128.
RgbPixel pixelAt(const ui::Image& image, ui::Float x, ui::Float y) {
    ui::Color c = image.colorAtPixel(static_cast<int>(x * image.scale()), static_cast<int>(y * image.scale()));
    return {int(c.r * 255 + 0.5), int(c.g * 255 + 0.5), int(c.b * 255 + 0.5)};
}

// Greys have nearly equal channels, so the spread tells colour from grey: (200, 150, 130) gives 70
// and passes, (120, 120, 120) gives 0. A spread of exactly 60 does not pass.
bool colourful(RgbPixel p) { return std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 60; }

// Somewhere in the rect a pixel is clearly coloured (not grey, white or black).
bool hasColourIn(const ui::Image& image, const ui::Rect& r) {
    // Steps by one point, which at scale 2 reads every second pixel across and down. An empty rect
    // gives false.
    for (ui::Float y = r.minY(); y < r.maxY(); y += 1)
        for (ui::Float x = r.minX(); x < r.maxX(); x += 1)
            if (colourful(pixelAt(image, x, y))) return true;
    return false;
}

// The parameter is true for the pad and false for the phone.
class TextEntryGallery : public ::testing::TestWithParam<bool> {
protected:
    pf::testing::VirtualClockScope clock;
};

}  // namespace

TEST_P(TextEntryGallery, RendersEveryTextEntryWidget) {
    const bool pad = GetParam();
    // The screen must be configured before its size is read, since all frames below are worked out
    // from it.
    if (pad) ui::Screen::mainScreen().configureAsPad();
    else ui::Screen::mainScreen().configureAsPhone();
    const ui::Size screen = ui::Screen::mainScreen().bounds().size;
    const ui::Float w = screen.width;
    auto window = ui::Window::create({0, 0, screen.width, screen.height});
    window->setBackgroundColor(ui::Color::fromHex("f7f7f7"));
    window->makeKeyAndVisible();

    ui::Float y = 10;
    auto glyphet = kvr::Glyphet::create({10, y, w - 20, 0});
    glyphet->setIsNeedAtAndPoundSign(true);
    glyphet->setText("老师好[笑][赞]！今天的作业 http://example.com/hw 请 @小明 看 #口算练习# Good job<f054>");
    glyphet->setBackgroundColor(ui::Color::whiteColor());
    // The label is created with height 0, measured at its final width and then given the height
    // that came out.
    ui::Size gs = glyphet->preferredSizeWithMaxWidth(w - 20);
    glyphet->setFrame({10, y, w - 20, gs.height});
    window->addSubview(glyphet);
    // Kept now because y moves on below, while the picture is checked at the end.
    const ui::Rect firstFace{10, y, 60, gs.height};
    y += gs.height + 10;

    auto attributed = kvr::AttributedLabel::initWithFrame({10, y, w - 20, 24});
    attributed->setFont(ui::Font::systemFontOfSize(16));
    attributed->setText("红色 粗体 下划线");
    // Positions count characters from 0: 0 and 1 are the first word, 3 and 4 the second, 6 to 8
    // the third. 2 and 5 are the spaces between them.
    attributed->setColorFromIndexLength(ui::Color::red(), 0, 2);
    attributed->setFontFromIndexLength(ui::Font::boldSystemFontOfSize(18), 3, 2);
    attributed->setStyleFromIndexLength(1, 6, 3);
    window->addSubview(attributed);
    y += 34;

    auto hint = kvr::PWTextView::initWithFrame({10, y, (w - 30) / 2, 60});
    hint->setPlaceholderText("请输入其他原因（选填）");
    // Two halves with 10 points at both sides and between them: a width of 320 gives 145 each, the
    // second from x 165 to 310.
    auto drawn = kvr::PlaceholderTextView::initWithFrame({20 + (w - 30) / 2, y, (w - 30) / 2, 60});
    drawn->setPlaceholder("评价内容");
    window->addSubview(hint);
    window->addSubview(drawn);
    y += 70;

    auto limit = kvr::LimitTextView::initWithFrame({10, y, w - 20, 100});
    limit->setMaxCount(400);
    limit->textView()->setText("反馈内容：课件加载有点慢😀");
    // The text was set by code and not typed, so the count is asked for before the page is drawn.
    limit->caulateTextLength();
    window->addSubview(limit);
    y += 110;

    auto helper = kvr::ChatToolHelperView::initWithFrame({0, y, w, 44});
    helper->setPlaceholderText("说点什么吧");
    helper->setSendBtnEnable(true);
    window->addSubview(helper);
    y += 54;

    auto toolbar = kvr::ToolbarView::initWithFrame({0, y, w, 44});
    window->addSubview(toolbar);
    y += 54;

    auto voiceBar = kvr::BaseToolView::initWithFrame({0, y, w, 44});
    window->addSubview(voiceBar);
    y += 54;

    auto search = kvr::VUMSearchBar::initWithFrame({0, y, w, 44});
    window->addSubview(search);
    y += 54;

    auto record = kvr::RecordView::initWithFrame({10, y, 150, 150});
    record->updateDisplayWithValue(0.5);
    // Puts the view in its dragged-out state, whose red hint is checked below.
    record->recordDragExit();
    window->addSubview(record);
    auto reply = kvr::AutoSizeTextView::initWithFrame({170, y, w - 180, 40});
    window->addSubview(reply);
    // Lies inside the record view: 5 points in from its left edge and 120 down, ending at 145 of
    // its 150 points. It must be worked out before y is raised.
    const ui::Rect hintBox{15, y + 120, 140, 25};
    y += 160;

    // Lets timed work finish, so that the picture shows a settled page.
    pf::testing::runFor(1);
    const std::string path =
        pf::testing::outputDirectory() + "/text-entry-" + (pad ? "pad" : "phone") + ".png";
    ASSERT_TRUE(ui::render(window, path, 2));
    auto image = ui::renderToImage(*window, 2, true);
    ASSERT_TRUE(image);
    // The first faces are pictures, not text.
    EXPECT_TRUE(hasColourIn(*image, firstFace));
    // The dragged-out hint is red.
    RgbPixel red = pixelAt(*image, hintBox.minX() + 3, hintBox.midY());
    EXPECT_GT(red.r, 200);
    EXPECT_LT(red.g, 80);
    // The one-line bar's send button wears the theme colour.
    ui::Rect send = helper->sendBtn()->frame().offsetBy(0, helper->frame().minY());
    RgbPixel theme = pixelAt(*image, send.midX(), send.minY() + 3);
    // Read from the theme rather than written as a number, so the check follows a change of theme.
    // Its channels run from 0 to 1, hence the factor 255.
    ui::Color accent = kvr::ThemeColorHelper::currentThemeColor();
    EXPECT_NEAR(theme.r, accent.r * 255, 12);
    EXPECT_NEAR(theme.g, accent.g * 255, 12);

    // Second page: a chat screen's bottom, the bar open on its face panel.
    auto chat = ui::Window::create({0, 0, screen.width, screen.height});
    chat->setBackgroundColor(ui::Color::fromHex("f7f7f7"));
    chat->makeKeyAndVisible();
    ui::Float line = 20;
    for (const char* text : {"同学们好，今天我们复习第三单元[笑]", "老师，第二题我不会[疑问][疑问]",
                             "课件在这里 http://example.com/ppt 下课前交作业<f043>"}) {
        auto row = kvr::Glyphet::create({10, line, w - 20, 0});
        row->setText(std::string(text));
        ui::Size rs = row->preferredSizeWithMaxWidth(w - 20);
        row->setFrame({10, line, w - 20, rs.height});
        chat->addSubview(row);
        line += rs.height + 12;
    }
    // One object shared by both runs of this test, so whatever is set on it here carries over to
    // the next run.
    auto bar = kvr::ChatToolView::sharedChatToolView();
    // Sets a type when the bar has none yet; a type chosen earlier is kept.
    if (bar->toolType() == 0) bar->setToolType(2);
    const ui::Float barWidth = bar->frame().size.width;
    bar->setHidden(false);
    // The bar is 244 tall and ends at the bottom of the screen. The scan for faces below starts 44
    // points under its top.
    bar->setFrame({0, screen.height - 244, barWidth, 244});
    bar->faceViewContainer()->setHidden(false);
    bar->menuView()->setHidden(true);
    chat->addSubview(bar);
    pf::testing::runFor(1);
    ASSERT_TRUE(ui::render(chat, pf::testing::outputDirectory() + "/text-entry-chat-" + (pad ? "pad" : "phone") + ".png", 2));
    auto chatImage = ui::renderToImage(*chat, 2, true);
    ASSERT_TRUE(chatImage);
    // The face keyboard shows face pictures.
    EXPECT_TRUE(hasColourIn(*chatImage, {0, screen.height - 200, std::min(w, barWidth), 150}));

    // The bar, the windows and the screen size outlive or reach beyond this test, so they are put
    // back here: the bar must leave this window before another run adds it to a new one.
    bar->removeFromSuperview();
    chat->setHidden(true);
    window->setHidden(true);
    ui::Screen::mainScreen().configureAsPhone();
}

// Names the two runs Phone and Pad in the test report instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(Sizes, TextEntryGallery, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("Pad") : std::string("Phone"); });
