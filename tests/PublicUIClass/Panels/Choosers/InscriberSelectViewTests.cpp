/*
 * Exercises a strip that shows a caption and the current signer in one attributed label and offers
 * the list of names when tapped. The tests read the label's text and the colour at a given
 * character, tap with and without a delegate, then change signer and caption in turn. Later checks
 * in a test build on the state left by earlier ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PublicUIClass/DialogTestFixture.h"
#include "Platform/UI/Label.h"
#include "PublicUIClass/Panels/Choosers/InscriberSelectView.h"

namespace {

using kvr::InscriberSelectView;

class Offer : public kvr::InscriberSelectDelegate {
public:
    std::vector<std::pair<std::string, std::vector<std::string>>> asked;
    void showInscriberViewWithSignerData(const std::string& signer, const std::vector<std::string>& data) override {
        asked.emplace_back(signer, data);
    }
};

using InscriberTest = DialogTest;

// Returns the colour where the fragment first occurs, or clear if none is set there. The fragment
// must occur in the strip's text.
ui::Color colourAt(const InscriberSelectView& strip, const std::string& fragment) {
    const auto& text = *strip.tipsLabel()->attributedText();
    const auto at = text.string().find(fragment);
    // The strip's text is ASCII spaces and CJK only; convert the byte offset to UTF-16 units.
    std::size_t units = 0;
    // Bytes of the form 10xxxxxx continue a character and are not counted. For 张三 in "  落款    张三"
    // the byte offset is 2 + 6 + 4 = 12, which becomes unit 2 + 2 + 4 = 8.
    for (std::size_t i = 0; i < at; ++i)
        if ((static_cast<unsigned char>(text.string()[i]) & 0xC0) != 0x80) ++units;
    return text.attributesAtIndexEffectiveRange(units).foregroundColor.value_or(ui::Color::clear());
}

TEST_F(InscriberTest, SignerShownInBlueAndHandedOnTap) {
    const ui::Color blue = ui::Color::rgba(0.133, 0.353, 0.576, 1);
    auto strip = InscriberSelectView::initWithFrameData(ui::Rect(0, 0, 300, 40), std::vector<std::string>{"张三", "李四"});
    window->addSubview(strip);
    EXPECT_EQ(strip->tipsLabel()->frame(), ui::Rect(0, 0, 300, 40));
    EXPECT_EQ(strip->tipsLabel()->text(), "  落款    张三");
    EXPECT_EQ(colourAt(*strip, "张三"), blue);
    EXPECT_EQ(colourAt(*strip, "落款"), ui::Color::black());

    auto offer = std::make_shared<Offer>();
    pf::testing::tap(strip->tipsLabel());  // no delegate: nothing
    strip->setDelegate(offer);
    pf::testing::tap(strip->tipsLabel());
    ASSERT_EQ(offer->asked.size(), 1u);
    EXPECT_EQ(offer->asked[0].first, "张三");
    // The delegate gets the whole list, including the name already shown.
    EXPECT_EQ(offer->asked[0].second, (std::vector<std::string>{"张三", "李四"}));

    strip->updateViewSigner("李四");
    EXPECT_EQ(strip->tipsLabel()->text(), "  落款    李四");
    EXPECT_EQ(colourAt(*strip, "李四"), blue);
    // A missing signer keeps the previous one instead of clearing it.
    strip->updateViewSigner(std::nullopt);
    EXPECT_EQ(strip->signTitle(), "李四");
    // Changing the caption rebuilds the text around the signer chosen last, not the first name of
    // the list.
    strip->setTips("署名");
    EXPECT_EQ(strip->tipsLabel()->text(), "  署名    李四");
}

TEST_F(InscriberTest, NoNamesIsUnstyledAndAWordHoldingTheNameColoursTheWord) {
    auto empty = InscriberSelectView::initWithFrameData(ui::Rect(0, 0, 300, 40), std::nullopt);
    EXPECT_EQ(empty->signTitle(), "");
    EXPECT_EQ(empty->tipsLabel()->text(), "  落款    ");
    // Unit 2 is the first character of the caption, after the two leading spaces.
    EXPECT_NE(empty->tipsLabel()->attributedText()->attributesAtIndexEffectiveRange(2).foregroundColor,
              ui::Color::rgba(0.133, 0.353, 0.576, 1));

    auto inside = InscriberSelectView::initWithFrameData(ui::Rect(0, 0, 300, 40), std::vector<std::string>{"款"});
    const auto& text = *inside->tipsLabel()->attributedText();
    // "  落款    款": the first "款" (unit 3) is the coloured one.
    EXPECT_TRUE(text.attributesAtIndexEffectiveRange(3).foregroundColor);
    EXPECT_EQ(text.attributesAtIndexEffectiveRange(3).foregroundColor, ui::Color::rgba(0.133, 0.353, 0.576, 1));
    // Unit 8 is the signer itself, after two spaces, two caption characters and four more spaces.
    // It stays black because only the first match is coloured.
    EXPECT_EQ(text.attributesAtIndexEffectiveRange(8).foregroundColor, ui::Color::black());
}

}  // namespace
