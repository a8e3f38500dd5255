#pragma once
// The empty-state prompt laid over a screen's content: an optional icon, a grey text
// and a reload button or tap area, as one subview tagged kPromptViewTag. A host holds
// at most one: showing again returns the prompt already there, unchanged.

#include <functional>
#include <memory>
#include <string>

#include "Platform/UI/Geometry.h"

namespace ui {
class Button;
class Image;
class Label;
class View;
}  // namespace ui

namespace kvr {

class RVUIViewHelper {
public:
    static constexpr long kPromptViewTag = -11111;
    using LabelBlock = std::function<void(const std::shared_ptr<ui::Label>&)>;
    using ButtonBlock = std::function<void(const std::shared_ptr<ui::Button>&)>;
    using ViewBlock = std::function<void(const std::shared_ptr<ui::View>&)>;

    // Text only; an empty frame stands for the host's whole area.
    static std::shared_ptr<ui::View> showPromptViewInViewTextTextLabelBlock(const std::shared_ptr<ui::View>& host,
                                                                            const std::string& text,
                                                                            LabelBlock textLabelBlock = nullptr);
    static std::shared_ptr<ui::View> showPromptViewInViewViewHeightTextTextLabelBlock(
        const std::shared_ptr<ui::View>& host, double viewHeight, const std::string& text,
        LabelBlock textLabelBlock = nullptr);
    static std::shared_ptr<ui::View> showPromptViewInViewFrameTextTextLabelBlock(const std::shared_ptr<ui::View>& host,
                                                                                 const ui::Rect& frame,
                                                                                 const std::string& text,
                                                                                 LabelBlock textLabelBlock = nullptr);
    // With an icon (none leaves it out).
    static std::shared_ptr<ui::View> showPromptViewInViewViewHeightIconTextTextLabelBlock(
        const std::shared_ptr<ui::View>& host, double viewHeight, const std::shared_ptr<ui::Image>& icon,
        const std::string& text, LabelBlock textLabelBlock = nullptr);
    static std::shared_ptr<ui::View> showPromptViewInViewFrameIconTextTextLabelBlock(
        const std::shared_ptr<ui::View>& host, const ui::Rect& frame, const std::shared_ptr<ui::Image>& icon,
        const std::string& text, LabelBlock textLabelBlock = nullptr);
    // A green 80 x 36 button 60 points below the icon area when a button block is given.
    static std::shared_ptr<ui::View> showPromptViewInViewFrameIconTextTextLabelBlockButtonBlock(
        const std::shared_ptr<ui::View>& host, const ui::Rect& frame, const std::shared_ptr<ui::Image>& icon,
        const std::string& text, LabelBlock textLabelBlock, ButtonBlock buttonBlock);
    // A clear button over the whole prompt when a cover block is given.
    static std::shared_ptr<ui::View> showPromptViewInViewFrameIconTextTextLabelBlockViewButtonBlockAreaViewBlock(
        const std::shared_ptr<ui::View>& host, const ui::Rect& frame, const std::shared_ptr<ui::Image>& icon,
        const std::string& text, LabelBlock textLabelBlock, ButtonBlock viewButtonBlock, ViewBlock areaViewBlock);
    static void removePromptViewInView(const std::shared_ptr<ui::View>& host);

private:
    static std::shared_ptr<ui::View> showIconForm(const std::shared_ptr<ui::View>& host, const ui::Rect& frame,
                                                  const std::shared_ptr<ui::Image>& icon, const std::string& text,
                                                  const LabelBlock& textLabelBlock, const ButtonBlock& buttonBlock,
                                                  const ButtonBlock& viewButtonBlock, const ViewBlock& areaViewBlock);
};

}  // namespace kvr
