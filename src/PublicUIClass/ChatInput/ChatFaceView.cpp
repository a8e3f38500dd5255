/*
 * Lays out the face keyboard as pages inside a paging scroll view and reports picked faces to a
 * weakly held delegate. The single instance sits in a function-local static guarded by a mutex,
 * and the creating functions go through makeInstance, which refuses a second one. init loads the
 * face table once and builds all buttons up front, and each button keeps its index into that table
 * for addFace. Scrolling feeds back into the page indicator.
 */
#include "PublicUIClass/ChatInput/ChatFaceView.h"

#include <cmath>
#include <mutex>

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/PageControl.h"
#include "Platform/UI/Screen.h"

namespace kvr {

namespace {

std::mutex& instanceLock() {
    static std::mutex m;
    return m;
}
std::shared_ptr<ChatFaceView>& sharedFaceView() {
    static std::shared_ptr<ChatFaceView> one;
    return one;
}

// Looks in the shared image cache first and fills it on a miss. A null cache entry counts as a
// miss, and a failed load is not stored, so the next request tries again.
std::shared_ptr<ui::Image> faceImage(const std::string& code) {
    auto& cache = BaseHelper::sharedBaseHelper()->emojiImagesDictionary();
    if (auto it = cache.find(code); it != cache.end() && it->second) return it->second;
    auto image = BaseHelper::themeImageWithImageName("emoji.pics/" + code);
    if (image) cache[code] = image;
    return image;
}

}  // namespace

// Returns nullptr rather than the existing keyboard, which lets a caller tell creating it from
// having to share it.
std::shared_ptr<ChatFaceView> ChatFaceView::makeInstance(const ui::Rect& frame) {
    std::lock_guard<std::mutex> lock(instanceLock());
    if (sharedFaceView()) return nullptr;
    sharedFaceView() = ui::make<ChatFaceView>(frame);
    return sharedFaceView();
}

std::shared_ptr<ChatFaceView> ChatFaceView::sharedChatFaceView() {
    {
        // The lock ends with this block because makeInstance takes the same non-recursive mutex
        // and would deadlock otherwise. If another thread creates the keyboard in between,
        // makeInstance returns nullptr, so its result is ignored and the stored instance is
        // returned.
        std::lock_guard<std::mutex> lock(instanceLock());
        if (sharedFaceView()) return sharedFaceView();
    }
    makeInstance({0, 0, ui::Screen::mainScreen().bounds().size.width, 160});
    return sharedFaceView();
}

std::shared_ptr<ChatFaceView> ChatFaceView::create() {
    return makeInstance({0, 0, ui::Screen::mainScreen().bounds().size.width, 160});
}

std::shared_ptr<ChatFaceView> ChatFaceView::initWithFrame(const ui::Rect& frame) { return makeInstance(frame); }

ui::Rect ChatFaceView::faceButtonFrame(int index, ui::Size size) {
    // For a 320 by 160 keyboard a cell is 45 wide and about 53.3 high. Face 27 is on page 1 with k
    // = 7, so column 0, row 1, and lands at (320, 53).
    const ui::Float w = std::floor(size.width / kColumns);
    const ui::Float h = size.height / 3;
    const int page = index / kFacesPerPage, k = index % kFacesPerPage;
    const int column = k % kColumns, row = k / kColumns;
    return {std::floor(page * size.width + column * w), std::floor(row * h), w, h};
}

ui::Rect ChatFaceView::deleteKeyFrame(int afterIndex, ui::Size size) {
    ui::Rect face = faceButtonFrame(afterIndex, size);
    // The key takes the cell to the right of the given face and uses the width for its height too.
    // After face 19 at width 320 it sits at x = 270, y = 106, 45 by 45.
    return {face.origin.x + face.size.width, face.origin.y, face.size.width, face.size.width};
}

void ChatFaceView::init() {
    View::init();
    setBackgroundColor(ui::Color::white(0.97, 1));
    emojiArray_ = BaseHelper::loadEmojiData();
    const ui::Float screenWidth = ui::Screen::mainScreen().bounds().size.width;
    const ui::Size size = frame().size;

    scrollView_ = ui::ScrollView::create({0, 0, screenWidth, 150});
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setPagingEnabled(true);
    scrollView_->setDelegate(sharedAs<ChatFaceView>());
    addSubview(scrollView_);

    std::weak_ptr<ChatFaceView> weak = sharedAs<ChatFaceView>();
    const int count = static_cast<int>(emojiArray_.size());
    const int pages = pageCount(count);
    for (int i = 0; i < count; ++i) {
        auto button = ui::Button::create(faceButtonFrame(i, size));
        button->setImageEdgeInsets({8, 8, 8, 8});
        // Each table entry is read through its first pair: the key names the picture, the value is
        // the text addFace sends. An entry must therefore hold at least one pair.
        button->setImageForState(faceImage(emojiArray_[i].begin()->first), ui::ControlStateNormal);
        button->setTag(i);
        button->addTargetActionForControlEvents(
            [weak, i](ui::Control&) {
                if (auto self = weak.lock()) self->addFace(i);
            },
            ui::ControlEventTouchUpInside);
        scrollView_->addSubview(button);
        const bool endOfPage = i % kFacesPerPage == kFacesPerPage - 1;
        // A delete key closes each full page and also follows the last face, so 45 faces give keys
        // after faces 19, 39 and 44.
        if (endOfPage || i == count - 1) {
            auto del = ui::Button::create(deleteKeyFrame(i, size));
            del->setImageForState(BaseHelper::themeImageWithImageName("del"), ui::ControlStateNormal);
            del->setImageEdgeInsets({5, 5, 5, 5});
            del->addTargetActionForControlEvents(
                [weak](ui::Control&) {
                    if (auto self = weak.lock()) self->delFace();
                },
                ui::ControlEventTouchUpInside);
            scrollView_->addSubview(del);
        }
    }
    // At the default height of 160 this gives 150, the scroll view's own height, so pages move
    // sideways only.
    scrollView_->setContentSize({size.width * pages, size.height - 10});

    // In the strip under the paged area.
    pageControl_ = ui::PageControl::create({0, 150, screenWidth, 10});
    pageControl_->setNumberOfPages(pages);
    pageControl_->setCurrentPageIndicatorTintColor(ui::Color::gray());
    pageControl_->setPageIndicatorTintColor(ui::Color::lightGray());
    addSubview(pageControl_);
}

void ChatFaceView::setLocation(ui::Point p) {
    location_ = p;
    ui::Rect f = frame();
    setFrame({p.x, p.y, f.size.width, f.size.height});
}

void ChatFaceView::addFace(long tag) {
    // Rejects indexes outside the table, since this method is public and can be called with a tag
    // that no button carries.
    if (tag < 0 || tag >= static_cast<long>(emojiArray_.size())) return;
    std::string text = "[" + emojiArray_[tag].begin()->second + "]";
    if (auto d = delegate_.lock()) d->addFaceWithText(text);
}

void ChatFaceView::delFace() {
    if (auto d = delegate_.lock()) d->delFace();
}

void ChatFaceView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    const ui::Float width = frame().size.width;
    if (width <= 0) return;
    // Rounding down changes the dot once a page boundary is reached: at width 320 an offset of 319
    // is still page 0.
    pageControl_->setCurrentPage(static_cast<long>(std::floor(scrollView.contentOffset().x / width)));
}

}  // namespace kvr
