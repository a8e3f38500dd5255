/*
 * Builds the bar's two subviews, a text field and a cancel button, and turns their events into
 * calls on the bar's delegate. Editing start, editing end and the return key arrive through
 * FieldDelegate; typed changes and cancel taps arrive through closures registered in init(). Both
 * routes lock a weak reference to the bar first and then its delegate, and do nothing when either
 * is gone.
 */
#include "Platform/UI/SearchBar.h"

#include "Platform/UI/Button.h"

namespace ui {

namespace {
constexpr Float kCancelWidth = 60;
constexpr Float kSearchBarMargin = 8;
}  // namespace

class SearchBar::FieldDelegate : public TextFieldDelegate {
public:
    explicit FieldDelegate(std::weak_ptr<SearchBar> bar) : bar_(std::move(bar)) {}
    void textFieldDidBeginEditing(TextField&) override {
        // The local strong reference also keeps the bar alive through the call, even if the
        // delegate drops its own.
        auto bar = bar_.lock();
        if (auto d = bar ? bar->delegate() : nullptr) d->searchBarTextDidBeginEditing(*bar);
    }
    void textFieldDidEndEditing(TextField&) override {
        auto bar = bar_.lock();
        if (auto d = bar ? bar->delegate() : nullptr) d->searchBarTextDidEndEditing(*bar);
    }
    // The search key reports and keeps the keyboard up.
    bool textFieldShouldReturn(TextField&) override {
        auto bar = bar_.lock();
        if (auto d = bar ? bar->delegate() : nullptr) d->searchBarSearchButtonClicked(*bar);
        return false;
    }

private:
    // The field may outlive the bar (anyone may keep it).
    std::weak_ptr<SearchBar> bar_;
};

SearchBar::SearchBar(const Rect& frame) : View(frame) {}

void SearchBar::init() {
    View::init();
    setBackgroundColor(Color::white(0.79));
    field_ = TextField::create();
    field_->setBackgroundColor(Color::whiteColor());
    field_->setFont(Font::systemFontOfSize(14));
    field_->setReturnKeyType(ReturnKeyType::Search);
    field_->setClearButtonMode(TextFieldViewMode::WhileEditing);
    std::weak_ptr<SearchBar> weak = sharedAs<SearchBar>();
    // Kept in a member so that the forwarder lives at least as long as the bar.
    fieldDelegate_ = std::make_shared<FieldDelegate>(weak);
    field_->setDelegate(fieldDelegate_);
    field_->addTargetActionForControlEvents(
        this,
        [weak](Control&) {
            auto self = weak.lock();
            if (auto d = self ? self->delegate() : nullptr) d->searchBarTextDidChange(*self, self->field_->text());
        },
        ControlEventEditingChanged);
    addSubview(field_);

    cancelButton_ = Button::buttonWithType(ButtonType::System);
    cancelButton_->setTitleForState(std::string("Cancel"), ControlStateNormal);
    cancelButton_->setHidden(true);
    cancelButton_->addTargetActionForControlEvents(
        this,
        [weak](Control&) {
            auto self = weak.lock();
            if (auto d = self ? self->delegate() : nullptr) d->searchBarCancelButtonClicked(*self);
        },
        ControlEventTouchUpInside);
    addSubview(cancelButton_);
}

void SearchBar::setShowsCancelButton(bool shows) {
    showsCancelButton_ = shows;
    cancelButton_->setHidden(!shows);
    // The field's width depends on the flag, so hiding the button alone would leave a gap.
    setNeedsLayout();
}

void SearchBar::layoutSubviews() {
    View::layoutSubviews();
    Rect b = bounds();
    // For a width of 320 the field spans 8 to 312 without the button and 8 to 260 with it.
    Float right = showsCancelButton_ ? b.maxX() - kCancelWidth : b.maxX() - kSearchBarMargin;
    Float height = std::max<Float>(b.size.height - 2 * kSearchBarMargin, 0);
    field_->setFrame({b.minX() + kSearchBarMargin, b.minY() + kSearchBarMargin, std::max<Float>(right - b.minX() - kSearchBarMargin, 0), height});
    cancelButton_->setFrame({b.maxX() - kCancelWidth, b.minY(), kCancelWidth, b.size.height});
}

}  // namespace ui
