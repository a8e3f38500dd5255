#include "Base/Layout/UIButtonCategory.h"

#include <map>

#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageDownloader.h"

namespace kvr {

namespace {
// Identifies the block's target entry among the button's targets.
const char overviewKey = 0;

struct StoredBlock {
    std::weak_ptr<const ui::Object> owner;
    std::function<void()> block;
    ui::ControlEvents events = 0;
};

// The block of each button, main thread only; entries of buttons gone are swept.
std::map<const void*, StoredBlock>& storedBlocks() {
    static std::map<const void*, StoredBlock> blocks;
    return blocks;
}

StoredBlock* blockOf(const ui::Control& control) {
    auto& blocks = storedBlocks();
    auto it = blocks.find(&control);
    if (it == blocks.end()) return nullptr;
    if (it->second.owner.expired()) {
        blocks.erase(it);
        return nullptr;
    }
    return &it->second;
}
}  // namespace

void UIButtonCategory::handleControlEventWithBlock(ui::Button& button, ui::ControlEvents events,
                                                   std::function<void()> block) {
    auto& blocks = storedBlocks();
    if (blocks.size() > 64) {
        for (auto it = blocks.begin(); it != blocks.end();)
            it = it->second.owner.expired() ? blocks.erase(it) : std::next(it);
    }
    StoredBlock* stored = blockOf(button);
    if (!stored) {
        stored = &blocks[static_cast<const ui::Control*>(&button)];
        stored->owner = button.sharedAs<ui::Object>();
    }
    stored->block = std::move(block);
    stored->events |= events;
    // One entry for every event registered so far, so a tap runs the block once.
    button.removeTargetActionForControlEvents(&overviewKey, ui::ControlEventAllEvents);
    button.addTargetActionForControlEvents(&overviewKey, [](ui::Control& sender) { callActionBlock(sender); },
                                           stored->events);
}

void UIButtonCategory::callActionBlock(ui::Control& sender) {
    StoredBlock* stored = blockOf(sender);
    if (!stored || !stored->block) return;
    auto block = stored->block;  // the block may replace itself
    block();
}

void UIButtonCategory::setButtonImgNameImgSize(ui::Button& button, const std::string& imgName, ui::Size imgSize) {
    button.setImageForState(ui::Image::imageNamed(imgName), ui::ControlStateNormal);
    ui::Size size = button.frame().size;
    double v = (size.height - imgSize.height) / 2, h = (size.width - imgSize.width) / 2;
    button.setImageEdgeInsets(ui::EdgeInsets{v, h, v, h});
}

void UIButtonCategory::setImageForStateWithURLString(const std::shared_ptr<ui::Button>& button,
                                                     ui::ControlStates state, const std::string& urlString) {
    ui::ImageDownloader::setButtonImageWithURLForState(button, urlString, state);
}

}  // namespace kvr
