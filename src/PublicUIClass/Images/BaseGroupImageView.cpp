/*
 * Turns a list of group members into pictures and arranges them as overlapping circles.
 * setGroupImages clears the old circles, stores the list and hands it to CreateImageWithGroup,
 * which appends each picture to a shared list and calls updateUI after each one. updateUI picks
 * the layout purely from the number of pictures so far, so the avatar passes through the smaller
 * layouts while it fills. The pointer in pictures_ identifies the current build, and a download
 * that ends late compares against it before touching the view.
 */
#include "PublicUIClass/Images/BaseGroupImageView.h"

#include <algorithm>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Images/UIImageCategory.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageCache.h"
#include "Platform/UI/ImageDownloader.h"
#include "PublicUIClass/Images/ArcRoundView.h"

namespace kvr {

namespace {

// Stands in for a failed download or an unknown theme name, and is the whole avatar when there is
// no member list.
std::shared_ptr<ui::Image> groupPlaceholder() { return BaseHelper::themeImageWithImageName("person_chat"); }

// The parameter is a copy, so the caller's text keeps its case. The lambda takes unsigned char
// because tolower is undefined for negative char values.
std::string groupLower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Creates the circle on first use and returns the slot itself, so the getters and circleViews
// share one object.
std::shared_ptr<ArcRoundView>& groupCircle(std::shared_ptr<ArcRoundView>& slot) {
    if (!slot) slot = ArcRoundView::create({0, 0, 20, 20});
    return slot;
}

}  // namespace

std::shared_ptr<BaseGroupImageView> BaseGroupImageView::initWithFrame(const ui::Rect& frame) {
    auto view = ui::make<BaseGroupImageView>(frame);
    view->CreateImageWithGroup(nullptr);
    return view;
}

std::shared_ptr<BaseGroupImageView> BaseGroupImageView::initWithFrameGroupString(const ui::Rect& frame,
                                                                                const std::vector<std::string>& members) {
    auto view = ui::make<BaseGroupImageView>(frame);
    view->setBackgroundColor(ui::Color::clear());
    view->setGroupImages(members);
    return view;
}

const std::shared_ptr<ArcRoundView>& BaseGroupImageView::left_top_imgView() { return groupCircle(leftTop_); }
const std::shared_ptr<ArcRoundView>& BaseGroupImageView::right_top_imgView() { return groupCircle(rightTop_); }
const std::shared_ptr<ArcRoundView>& BaseGroupImageView::right_bottom_imgView() { return groupCircle(rightBottom_); }
const std::shared_ptr<ArcRoundView>& BaseGroupImageView::left_bottom_imgView() { return groupCircle(leftBottom_); }

// The result has four entries in this fixed order, with null for a slot that has no circle yet.
std::vector<std::shared_ptr<ArcRoundView>> BaseGroupImageView::circleViews() const {
    return {leftTop_, rightTop_, rightBottom_, leftBottom_};
}

void BaseGroupImageView::setGroupImages(const std::vector<std::string>& members) {
    // updateUI only adds circles and never removes one, so going from four members to two would
    // otherwise leave two old circles on screen.
    for (auto* slot : {&leftTop_, &rightTop_, &rightBottom_, &leftBottom_}) {
        if (*slot) (*slot)->removeFromSuperview();
        slot->reset();
    }
    groupImages_ = members;
    CreateImageWithGroup(&groupImages_);
}

void BaseGroupImageView::CreateImageWithGroup(const std::vector<std::string>* members) {
    if (!members) {
        updateUI({groupPlaceholder()});
        return;
    }
    // A new list starts a new build; downloads of an earlier one land in their own list.
    pictures_ = std::make_shared<std::vector<std::shared_ptr<ui::Image>>>();
    // The callback holds this list by shared pointer, so it outlives a newer build and serves as
    // the token for its own.
    auto pictures = pictures_;
    std::weak_ptr<BaseGroupImageView> weak = sharedAs<BaseGroupImageView>();
    // An empty list runs no layout at all.
    for (const auto& entry : *members) {
        const std::string lower = groupLower(entry);
        if (lower.rfind("http", 0) == 0) {
            // Paths are case-sensitive: the address is loaded and kept as given.
            if (auto cached = ui::ImageCache::sharedImageCache().imageFromDiskCacheForKey(entry)) {
                // Pictures take places by arrival: a cached second member becomes pictures[0]
                // while the first is still downloading.
                pictures->push_back(cached);
                updateUI(*pictures);
                continue;
            }
            ui::ImageDownloader::sharedDownloader().downloadImageWithURLOptionsProgressCompleted(
                entry, 0, nullptr,
                [weak, pictures](const std::shared_ptr<ui::Image>& image, const std::string&, ui::ImageCacheType, bool,
                                 const std::string&) {
                    // A failed download still adds an entry, because the layout depends on the
                    // count.
                    pictures->push_back(image ? image : groupPlaceholder());
                    auto self = weak.lock();
                    // The view may be gone or showing a newer list by now; in either case the
                    // picture stays in its own list and nothing is redrawn.
                    if (self && self->pictures_ == pictures) self->updateUI(*pictures);
                });
            continue;
        }
        auto theme = BaseHelper::themeImageWithImageName(lower);
        pictures->push_back(theme ? theme : groupPlaceholder());
        updateUI(*pictures);
    }
}

void BaseGroupImageView::updateUI(const std::vector<std::shared_ptr<ui::Image>>& pictures) {
    // The one-picture layout stretches this circle over the whole view, and place sets only the
    // centre, so the 20-point size has to be restored first.
    left_top_imgView()->setFrame({0, 0, 20, 20});
    const auto n = pictures.size();
    auto place = [this](const std::shared_ptr<ArcRoundView>& v, const std::shared_ptr<ui::Image>& image, long direction,
                        ui::Point centre) {
        v->setImage(image);
        v->setDirection(direction);
        v->setCenter(centre);
        addSubview(v);
    };
    switch (n) {
        case 1:
            left_top_imgView()->setImage(pictures[0]);
            // Direction -1 also restores the identity transform, before the frame is set.
            left_top_imgView()->setDirection(-1);
            left_top_imgView()->setFrame({0, 0, frame().size.width, frame().size.height});
            addSubview(left_top_imgView());
            break;
        // The first circle covers 2.5 to 22.5 on both axes, the second 17.5 to 37.5. Direction 1
        // is the right-hand bite turned 40 degrees, towards the whole circle at the lower right.
        case 2:
            place(left_top_imgView(), pictures[0], 1, {12.5, 12.5});
            place(right_bottom_imgView(), pictures[1], -1, {27.5, 27.5});
            break;
        // The slot names don't give positions here: the right-bottom slot sits at the lower left
        // and the left-bottom slot at the lower right.
        case 3:
            place(left_top_imgView(), pictures[0], 3, {20, 15});
            place(right_bottom_imgView(), pictures[1], 0, {10, 30});
            place(left_bottom_imgView(), pictures[2], 5, {30, 30});
            break;
        // Each bite faces the next circle round the ring: top left down, bottom left right, bottom
        // right up, top right left.
        case 4:
            place(left_top_imgView(), pictures[0], 2, {10, 10});
            place(right_top_imgView(), pictures[1], 4, {30, 10});
            place(right_bottom_imgView(), pictures[2], 6, {30, 30});
            place(left_bottom_imgView(), pictures[3], 0, {10, 30});
            break;
        default: {
            auto placeholder = groupPlaceholder();
            if (!placeholder) break;
            // The cast drops the fraction, so a width of 50 gives a border of 12.
            const long border = static_cast<long>(placeholder->size().width / 4);
            setBackgroundPatternImage(
                UIImageCategory::imageWithImageBorderBorderColor(placeholder, border, ui::Color::whiteColor()));
            break;
        }
    }
}

}  // namespace kvr
