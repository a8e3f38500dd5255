/*
 * Builds a prompt view inside a host, and finds or removes it later by its tag. The text overloads
 * end in one builder and the icon overloads in showIconForm; they differ in how the frame is made
 * and which blocks are passed on. Both builders reject a null host, resolve the frame, return a
 * prompt that is already there, and only then create one. The tag on the view is the only record
 * kept between calls. Blocks run during the call itself, once the view they receive is in place.
 */
#include "Base/Overlays/RVUIViewHelper.h"

#include "Base/Layout/UIViewCategory.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/View.h"

namespace kvr {

namespace {
ui::FontPtr promptFont() {
    bool pad = ui::Screen::mainScreen().isPad();
    return ui::Font::systemFontOfSize(pad ? 16 : 14);
}

// The prompt is placed in the host's own coordinates, so the fallback takes the host's size but
// not its origin: a host at (0, 64) sized 320 x 416 gives (0, 0, 320, 416).
ui::Rect promptFrame(const ui::View& host, const ui::Rect& frame) {
    if (frame.isEmpty()) return ui::Rect(0, 0, host.frame().size.width, host.frame().size.height);
    return frame;
}

// The search starts at the subviews, so a host that carries the tag itself is not mistaken for its
// own prompt.
std::shared_ptr<ui::View> existingPrompt(const ui::View& host) {
    for (const auto& sub : host.subviews())
        if (auto found = sub->viewWithTag(RVUIViewHelper::kPromptViewTag)) return found;
    return nullptr;
}

std::shared_ptr<ui::View> addPrompt(ui::View& host, const ui::Rect& frame) {
    auto prompt = ui::View::create(frame);
    prompt->setBackgroundColor(ui::Color::clear());
    // Without the tag, neither the check for an existing prompt nor removePromptViewInView could
    // find this view again.
    prompt->setTag(RVUIViewHelper::kPromptViewTag);
    host.addSubview(prompt);
    return prompt;
}

// A centred, wrapping label sized to its text at `width`.
std::shared_ptr<ui::Label> promptLabel(const std::string& text, double grey, double width) {
    auto label = ui::Label::create(ui::Rect(0, 0, width, 0));
    label->setText(text);
    // The grey level comes in on a 0 to 255 scale: 194 gives about 0.76, and 154 a darker 0.60.
    label->setTextColor(ui::Color::white(grey / 255.0));
    label->setFont(promptFont());
    label->setBackgroundColor(ui::Color::clear());
    // Zero lifts the line limit, so long text wraps instead of being cut.
    label->setNumberOfLines(0);
    label->setTextAlignment(ui::TextAlignment::Center);
    // Measured only after text, font and line count are set, since all three decide the size. The
    // height of 1e6 stands for no limit, so only the width constrains the text.
    ui::Size fitted = label->sizeThatFits(ui::Size{width, 1e6});
    label->setFrame(ui::Rect(0, 0, fitted.width, fitted.height));
    return label;
}
}  // namespace

std::shared_ptr<ui::View> RVUIViewHelper::showPromptViewInViewTextTextLabelBlock(const std::shared_ptr<ui::View>& host,
                                                                                 const std::string& text,
                                                                                 LabelBlock textLabelBlock) {
    // A default Rect is empty, which promptFrame turns into the host's whole area.
    return showPromptViewInViewFrameTextTextLabelBlock(host, ui::Rect(), text, std::move(textLabelBlock));
}

std::shared_ptr<ui::View> RVUIViewHelper::showPromptViewInViewViewHeightTextTextLabelBlock(
    const std::shared_ptr<ui::View>& host, double viewHeight, const std::string& text, LabelBlock textLabelBlock) {
    // Checked here as well as in the callee, because the host's width is read to build the frame
    // before the callee runs.
    if (!host) return nullptr;
    return showPromptViewInViewFrameTextTextLabelBlock(host, ui::Rect(0, 0, host->frame().size.width, viewHeight),
                                                       text, std::move(textLabelBlock));
}

std::shared_ptr<ui::View> RVUIViewHelper::showPromptViewInViewFrameTextTextLabelBlock(
    const std::shared_ptr<ui::View>& host, const ui::Rect& frameIn, const std::string& text,
    LabelBlock textLabelBlock) {
    if (!host) return nullptr;
    ui::Rect frame = promptFrame(*host, frameIn);
    // An existing prompt is returned as it is: the new frame and text are ignored and the block
    // does not run. To change what is shown, call removePromptViewInView first.
    if (auto existing = existingPrompt(*host)) return existing;
    auto prompt = addPrompt(*host, frame);
    if (!text.empty()) {
        // Leaves 20 points on either side: a prompt 320 wide wraps its text at 280.
        auto label = promptLabel(text, 194, frame.size.width - 40);
        // The label lives in the prompt's coordinates, so the centre comes from the frame's size
        // alone; adding the origin would shift it.
        label->setCenter(ui::Point{frame.size.width / 2, frame.size.height / 2});
        prompt->addSubview(label);
        // Runs last, so the caller's changes override the defaults above. With empty text there is
        // no label and the block is not called.
        if (textLabelBlock) textLabelBlock(label);
    }
    return prompt;
}

std::shared_ptr<ui::View> RVUIViewHelper::showPromptViewInViewViewHeightIconTextTextLabelBlock(
    const std::shared_ptr<ui::View>& host, double viewHeight, const std::shared_ptr<ui::Image>& icon,
    const std::string& text, LabelBlock textLabelBlock) {
    if (!host) return nullptr;
    return showPromptViewInViewFrameIconTextTextLabelBlock(host, ui::Rect(0, 0, host->frame().size.width, viewHeight),
                                                           icon, text, std::move(textLabelBlock));
}

std::shared_ptr<ui::View> RVUIViewHelper::showPromptViewInViewFrameIconTextTextLabelBlock(
    const std::shared_ptr<ui::View>& host, const ui::Rect& frame, const std::shared_ptr<ui::Image>& icon,
    const std::string& text, LabelBlock textLabelBlock) {
    // The three nulls leave out the button, the cover button and the area callback.
    return showIconForm(host, frame, icon, text, textLabelBlock, nullptr, nullptr, nullptr);
}

std::shared_ptr<ui::View> RVUIViewHelper::showPromptViewInViewFrameIconTextTextLabelBlockButtonBlock(
    const std::shared_ptr<ui::View>& host, const ui::Rect& frame, const std::shared_ptr<ui::Image>& icon,
    const std::string& text, LabelBlock textLabelBlock, ButtonBlock buttonBlock) {
    return showIconForm(host, frame, icon, text, textLabelBlock, buttonBlock, nullptr, nullptr);
}

std::shared_ptr<ui::View> RVUIViewHelper::showPromptViewInViewFrameIconTextTextLabelBlockViewButtonBlockAreaViewBlock(
    const std::shared_ptr<ui::View>& host, const ui::Rect& frame, const std::shared_ptr<ui::Image>& icon,
    const std::string& text, LabelBlock textLabelBlock, ButtonBlock viewButtonBlock, ViewBlock areaViewBlock) {
    return showIconForm(host, frame, icon, text, textLabelBlock, nullptr, viewButtonBlock, areaViewBlock);
}

std::shared_ptr<ui::View> RVUIViewHelper::showIconForm(const std::shared_ptr<ui::View>& host, const ui::Rect& frameIn,
                                                       const std::shared_ptr<ui::Image>& icon, const std::string& text,
                                                       const LabelBlock& textLabelBlock,
                                                       const ButtonBlock& buttonBlock,
                                                       const ButtonBlock& viewButtonBlock,
                                                       const ViewBlock& areaViewBlock) {
    if (!host) return nullptr;
    ui::Rect frame = promptFrame(*host, frameIn);
    // Comes before anything is built, so with a prompt already up none of the four blocks runs.
    if (auto existing = existingPrompt(*host)) return existing;
    auto prompt = addPrompt(*host, frame);

    const ui::Screen& screen = ui::Screen::mainScreen();
    // Screens exactly 480 points high get a shorter area, which moves up everything placed below
    // it.
    double areaHeight = screen.bounds().size.height == 480 ? 126 : 162;
    auto area = ui::View::create(ui::Rect(10, 10, frame.size.width - 20, areaHeight));
    area->setBackgroundColor(ui::Color::clear());
    prompt->addSubview(area);
    // Runs before the icon and label are added, so views the caller puts in the area lie beneath
    // them.
    if (areaViewBlock) areaViewBlock(area);

    std::shared_ptr<ui::ImageView> iconView;
    if (icon) {
        ui::Size size = icon->size();
        iconView = ui::ImageView::create(ui::Rect(0, 0, size.width, size.height));
        iconView->setImage(icon);
        area->addSubview(iconView);
        // The area's centre as the prompt places it, then centred across the area.
        iconView->setCenter(area->center());
        // The centre just set is in the prompt's coordinates. With a 320 wide prompt and a 162
        // high area it is (160, 91), while the middle of the area is x = 150; this call corrects x
        // and leaves the icon at y = 91.
        UIViewCategory::setUIViewCenter(*iconView);
    }
    if (!text.empty()) {
        auto label = promptLabel(text, 154, screen.bounds().size.width - 40);
        area->addSubview(label);
        UIViewCategory::setUIViewCenter(*label);
        // With an icon the label starts 10 points below it; without one it takes the vertical
        // middle of the area.
        if (iconView)
            UIViewCategory::setFrameY(*label, UIViewCategory::getEndYwith(*iconView, 10));
        else
            UIViewCategory::setUIViewMiddle(*label);
        if (textLabelBlock) textLabelBlock(label);
    }
    if (buttonBlock) {
        // Half the 80 point width is taken off the middle to centre the button: in a 320 wide
        // prompt it spans 120 to 200. With a 162 high area its top is at 10 + 162 + 60 = 232.
        auto button = ui::Button::create(
            ui::Rect(frame.size.width / 2 - 40, UIViewCategory::getEndYwith(*area, 60), 80, 36));
        button->titleLabel()->setFont(promptFont());
        button->setBackgroundColor(ui::Color::rgba(0.121, 0.646, 0.435, 1));
        button->setTitleColorForState(ui::Color::white(1), ui::ControlStateNormal);
        prompt->addSubview(button);
        buttonBlock(button);
    }
    // Added last so that it lies over the icon and text and receives taps anywhere on the prompt.
    // The public overloads pass either this block or buttonBlock, not both, so it does not cover
    // the green button.
    if (viewButtonBlock) {
        auto cover = ui::Button::create(ui::Rect(0, 0, frame.size.width, frame.size.height));
        cover->setBackgroundColor(ui::Color::clear());
        prompt->addSubview(cover);
        viewButtonBlock(cover);
    }
    return prompt;
}

void RVUIViewHelper::removePromptViewInView(const std::shared_ptr<ui::View>& host) {
    if (!host) return;
    // Does nothing when no prompt is found, so it can be called without checking first.
    if (auto prompt = existingPrompt(*host)) prompt->removeFromSuperview();
}

}  // namespace kvr
