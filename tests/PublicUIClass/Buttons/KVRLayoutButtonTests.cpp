#include <gtest/gtest.h>

#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Buttons/KVRLayoutButton.h"
#include "PublicUIClass/Buttons/RVTabBarButton.h"
#include "PublicUIClass/Buttons/VUMIconTextButton.h"

namespace {

std::shared_ptr<ui::Image> square(ui::Float side) {
    ui::Bitmap bitmap;
    bitmap.width = bitmap.height = static_cast<int>(side);
    bitmap.pixels.assign(static_cast<std::size_t>(bitmap.width * bitmap.height), 0xff000000u);
    return ui::Image::imageWithBitmap(std::move(bitmap), 1);
}

TEST(KVRLayoutButton, CentresImageAndTitleAsOneGroup) {
    struct Case {
        unsigned style;
        ui::Rect frame;
    };
    for (const Case& c : {Case{0, ui::Rect(0, 0, 100, 40)}, Case{2, ui::Rect(0, 0, 100, 80)}, Case{7, ui::Rect(0, 0, 100, 40)}}) {
        auto button = kvr::KVRLayoutButton::initWithFrame(c.frame);
        button->layoutStyle = c.style;
        button->setImageForState(square(20), ui::ControlStateNormal);
        button->setTitleForState("课程", ui::ControlStateNormal);
        button->layoutIfNeeded();
        const ui::Rect image = button->imageView()->frame(), title = button->titleLabel()->frame();
        EXPECT_EQ(image.size, (ui::Size{20, 20}));
        if (c.style == 0) {
            EXPECT_EQ(image.origin.y, 10);
            EXPECT_DOUBLE_EQ(image.origin.x + (20 + 8 + title.size.width) / 2, 50);
            EXPECT_DOUBLE_EQ(title.origin.x, image.maxX() + 8);
            EXPECT_DOUBLE_EQ(title.midY(), 20);
        } else if (c.style == 2) {
            EXPECT_EQ(image.origin.x, 40);
            EXPECT_DOUBLE_EQ(image.origin.y + (20 + 8 + title.size.height) / 2, 40);
            EXPECT_DOUBLE_EQ(title.origin.y, image.maxY() + 8);
            EXPECT_DOUBLE_EQ(title.midX(), 50);
        }
    }
    // An empty title: the image sits half the spacing left of the centre.
    auto bare = kvr::KVRLayoutButton::initWithFrame(ui::Rect(0, 0, 100, 40));
    bare->setImageForState(square(20), ui::ControlStateNormal);
    bare->layoutIfNeeded();
    EXPECT_EQ(bare->imageView()->frame().origin.x, 36);

    auto tab = kvr::RVTabBarButton::initWithFrame(ui::Rect(0, 0, 64, 49));
    tab->setImageForState(square(24), ui::ControlStateNormal);
    tab->setTitleForState("我的", ui::ControlStateNormal);
    tab->layoutIfNeeded();
    EXPECT_EQ(tab->imageView()->frame().origin, (ui::Point{20, 2}));
    EXPECT_EQ(tab->titleLabel()->frame().origin.y, 26);
}

TEST(VUMIconTextButton, LayoutAndLooks) {
    auto button = kvr::VUMIconTextButton::initWithFrameTitleSubTitle(ui::Rect(0, 0, 200, 60), "直播", "今晚八点");
    EXPECT_EQ(button->iconImgView->frame(), ui::Rect(10, 10, 40, 40));
    EXPECT_EQ(button->topTitleLabel->frame(), ui::Rect(60, 8, 150, 20));
    EXPECT_EQ(button->subTitleLabel->frame(), ui::Rect(60, 29, 150, 20));
    auto single = kvr::VUMIconTextButton::initWithFrameTitleSubTitle(ui::Rect(0, 0, 200, 60), "直播", "");
    EXPECT_FALSE(single->subTitleLabel);
    EXPECT_EQ(single->topTitleLabel->frame().origin.y, 20);

    auto window = ui::Window::create(ui::Rect(0, 0, 320, 480));
    window->makeKeyAndVisible();
    window->addSubview(button);
    auto finger = pf::testing::touchDown(*button);
    EXPECT_EQ(button->themeColor(), ui::Color::whiteColor());
    EXPECT_EQ(button->layer()->borderColor(), ui::Color::lightGray());
    pf::testing::touchUp(finger);
    EXPECT_EQ(button->layer()->borderColor(), ui::Color::whiteColor());

    button->setEnabled(false);
    EXPECT_EQ(button->topTitleLabel->textColor(), ui::Color::lightGray());
    button->setEnabled(true);
    EXPECT_EQ(button->topTitleLabel->textColor(), ui::Color::whiteColor());
}

TEST(VUMIconTextButton, IconGivenAfterTheColourIsTintedToo) {
    auto button = kvr::VUMIconTextButton::initWithFrameTitleSubTitle(ui::Rect(0, 0, 200, 60), "作业", "");
    button->setThemeColor(ui::Color::fromHex("e47f11"));
    button->iconImgView->setImage(square(40));
    button->click();
    auto pressed = button->iconImgView->image();
    ASSERT_TRUE(pressed);
    EXPECT_EQ(pressed->rgbaAtPixel(5, 5), (std::array<std::uint8_t, 4>{170, 170, 170, 255}));
    button->click();
    auto normal = button->iconImgView->image();
    ASSERT_TRUE(normal);
    EXPECT_EQ(normal->rgbaAtPixel(5, 5), (std::array<std::uint8_t, 4>{0xe4, 0x7f, 0x11, 255}));
    // A new colour re-tints the same picture.
    button->setThemeColor(ui::Color::fromHex("4a90e2"));
    EXPECT_EQ(button->iconImgView->image()->rgbaAtPixel(5, 5), (std::array<std::uint8_t, 4>{0x4a, 0x90, 0xe2, 255}));
}

}  // namespace
