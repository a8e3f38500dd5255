#include "Platform/UI/SearchBar.h"

#include "Platform/UI/Button.h"

namespace ui {

namespace {
constexpr Float kCancelWidth = 60;
constexpr Float kMargin = 8;
}  // namespace

class SearchBar::FieldDelegate : public TextFieldDelegate {
public:
    explicit FieldDelegate(SearchBar* bar) : bar_(bar) {}
    void textFieldDidBeginEditing(TextField&) override {
        if (auto d = bar_->delegate()) d->searchBarTextDidBeginEditing(*bar_);
    }
    void textFieldDidEndEditing(TextField&) override {
        if (auto d = bar_->delegate()) d->searchBarTextDidEndEditing(*bar_);
    }
    // The search key reports and keeps the keyboard up.
    bool textFieldShouldReturn(TextField&) override {
        if (auto d = bar_->delegate()) d->searchBarSearchButtonClicked(*bar_);
        return false;
    }

private:
    SearchBar* bar_;  // the bar owns this delegate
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
    fieldDelegate_ = std::make_shared<FieldDelegate>(this);
    field_->setDelegate(fieldDelegate_);
    field_->addTargetActionForControlEvents(
        this,
        [this](Control&) {
            if (auto d = delegate()) d->searchBarTextDidChange(*this, field_->text());
        },
        ControlEventEditingChanged);
    addSubview(field_);

    cancelButton_ = Button::buttonWithType(ButtonType::System);
    cancelButton_->setTitleForState(std::string("Cancel"), ControlStateNormal);
    cancelButton_->setHidden(true);
    cancelButton_->addTargetActionForControlEvents(
        this,
        [this](Control&) {
            if (auto d = delegate()) d->searchBarCancelButtonClicked(*this);
        },
        ControlEventTouchUpInside);
    addSubview(cancelButton_);
}

void SearchBar::setShowsCancelButton(bool shows) {
    showsCancelButton_ = shows;
    cancelButton_->setHidden(!shows);
    setNeedsLayout();
}

void SearchBar::layoutSubviews() {
    View::layoutSubviews();
    Rect b = bounds();
    Float right = showsCancelButton_ ? b.maxX() - kCancelWidth : b.maxX() - kMargin;
    Float height = std::max<Float>(b.size.height - 2 * kMargin, 0);
    field_->setFrame({b.minX() + kMargin, b.minY() + kMargin, std::max<Float>(right - b.minX() - kMargin, 0), height});
    cancelButton_->setFrame({b.maxX() - kCancelWidth, b.minY(), kCancelWidth, b.size.height});
}

}  // namespace ui
