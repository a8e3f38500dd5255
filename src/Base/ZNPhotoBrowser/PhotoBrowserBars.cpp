/*
 * Builds the two bars laid over a photo: a bottom bar with title, counter and description or a
 * delete button, and a top bar with a back button. The bottom bar creates each subview the first
 * time its accessor is called, and layoutForType() picks which of them are attached. Taps travel
 * from a button through a weak self pointer to an action method, and from there to the delegate if
 * it is still alive.
 */
#include "Base/ZNPhotoBrowser/PhotoBrowserBars.h"

#include <cstdio>

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TextView.h"

namespace kvr {

namespace {
ui::Float barScreenWidth() { return ui::Screen::mainScreen().bounds().size.width; }
}  // namespace

std::shared_ptr<PhotoBottomContentView> PhotoBottomContentView::initWithFrame(const ui::Rect& frame) {
    auto bar = ui::make<PhotoBottomContentView>(frame);
    bar->setBackgroundColor(ui::Color::black());
    // A new bar still has the default type 0 here, so this factory gives the information layout.
    bar->layoutForType(bar->bottomContentTypeType_);
    return bar;
}

std::shared_ptr<PhotoBottomContentView> PhotoBottomContentView::initWithFrameBottomContentType(const ui::Rect& frame,
                                                                                              long type) {
    auto bar = ui::make<PhotoBottomContentView>(frame);
    // Layout runs after ui::make has returned, not in the constructor, because editButton() needs
    // sharedAs() and so an object that already has a shared owner.
    bar->layoutForType(type);
    return bar;
}

void PhotoBottomContentView::layoutForType(long type) {
    const ui::Float w = barScreenWidth();
    if (type == 0) {
        // This alpha covers the whole bar, text included, while the top bar fades just its
        // background colour.
        setAlpha(0.7);
        addSubview(titleLabel());
        // On a 375 wide screen the counter spans x 295 to 370, and the title, 375 - 90 = 285 wide
        // from x 5, ends at 290, so the two don't overlap. Change both widths together.
        countLabel()->setFrame({w - 80, 5, 75, 25});
        addSubview(countLabel());
        addSubview(declareTextView());
    } else {
        countLabel()->setFrame({w - 80, 5, 75, 25});
        addSubview(editButton());
        addSubview(titleLabel());
    }
}

const std::shared_ptr<ui::Label>& PhotoBottomContentView::titleLabel() {
    if (!titleLabel_) {
        titleLabel_ = ui::Label::create({5, 5, barScreenWidth() - 90, 25});
        titleLabel_->setTextColor(ui::Color::whiteColor());
        titleLabel_->setFont(ui::Font::systemFontOfSize(16));
    }
    return titleLabel_;
}

const std::shared_ptr<ui::Label>& PhotoBottomContentView::countLabel() {
    if (!countLabel_) {
        countLabel_ = ui::Label::create();
        countLabel_->setTextColor(ui::Color::whiteColor());
        countLabel_->setTextAlignment(ui::TextAlignment::Center);
        countLabel_->setFont(ui::Font::systemFontOfSize(17));
    }
    return countLabel_;
}

const std::shared_ptr<ui::TextView>& PhotoBottomContentView::declareTextView() {
    if (!declareTextView_) {
        // Asking titleLabel() for its frame creates the title if needed, so the order of calls
        // doesn't matter. The title ends at y 30, so the text starts at 35 and ends at 115.
        declareTextView_ = ui::TextView::create({0, titleLabel()->frame().maxY() + 5, barScreenWidth(), 80});
        declareTextView_->setFont(ui::Font::systemFontOfSize(14));
        declareTextView_->setBackgroundColor(ui::Color::clear());
        declareTextView_->setTextColor(ui::Color::whiteColor());
        declareTextView_->setEditable(false);
    }
    return declareTextView_;
}

const std::shared_ptr<ui::Button>& PhotoBottomContentView::editButton() {
    if (!editButton_) {
        editButton_ = ui::Button::create({barScreenWidth() - 30, 10, 20, 20});
        editButton_->setImageForState(ui::Image::imageNamed("pic.bundle/btnDelete"), ui::ControlStateNormal);
        // The bar owns the button and the button keeps the handler, so a strong pointer here would
        // form a cycle and neither would be freed.
        std::weak_ptr<PhotoBottomContentView> weak = sharedAs<PhotoBottomContentView>();
        editButton_->addTargetActionForControlEvents(
            [weak](ui::Control&) {
                if (auto self = weak.lock()) self->editButtonAction();
            },
            ui::ControlEventTouchUpInside);
    }
    return editButton_;
}

// Doesn't touch the counter text; that is rebuilt by setCurrentPhotoIndex(), which must follow for
// a new count to show.
void PhotoBottomContentView::setPhotoToolBarDetailInfoPromulgatorNamePhotoCount(const std::string& desc,
                                                                                const std::string& title,
                                                                                std::int64_t count) {
    titleLabel()->setText(title);
    declareTextView()->setText(desc);
    count_ = count;
}

void PhotoBottomContentView::setCurrentPhotoIndex(std::uint64_t index) {
    currentPhotoIndex_ = index;
    countLabel()->setText(std::to_string(index) + "/" + std::to_string(count_));
}

void PhotoBottomContentView::editButtonAction() {
    // The stored index counts from 1 and the delegate's from 0. The cast to a signed type comes
    // before the subtraction, so a bar whose index was never set passes -1.
    if (auto d = delegate_.lock()) d->deleteCurrentPhotoWithPhotoIndex(static_cast<std::int64_t>(currentPhotoIndex_) - 1);
}

void PhotoBroswerNavigationView::init() {
    ui::View::init();
    setBackgroundColor(ui::Color::black().withAlpha(0.7));
    backButton_ = ui::Button::create({10, 9, 25, 25});
    backButton_->setImageForState(BaseHelper::themeImageWithImageName("back_icon"), ui::ControlStateNormal);
    backButton_->setImageForState(BaseHelper::themeImageWithImageName("back_over"), ui::ControlStateSelected);
    std::weak_ptr<PhotoBroswerNavigationView> weak = sharedAs<PhotoBroswerNavigationView>();
    backButton_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->backBUttonAction();
        },
        ui::ControlEventTouchUpInside);
    addSubview(backButton_);
    // The back button spans x 10 to 35 and the title starts there, leaving 35 free on each side so
    // that its text is centred in the bar. At width 375 it spans 35 to 340.
    titleLabel_ = ui::Label::create({35, 20, frame().size.width - 70, 44});
    titleLabel_->setFont(ui::Font::systemFontOfSize(18));
    titleLabel_->setBackgroundColor(ui::Color::clear());
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setTextColor(ui::Color::whiteColor());
    addSubview(titleLabel_);
}

void PhotoBroswerNavigationView::backBUttonAction() {
    if (auto d = delegate_.lock()) d->customNavigationBackAction();
}

}  // namespace kvr
