/*
 * Presents the field and button as one view: text, placeholder and first-responder calls are
 * handed straight to the inner text field, so the bar keeps no copy of the text. The subviews come
 * from init(), not from the constructor, so these calls need an initialised bar.
 */
#pragma once
// A search field with an optional cancel button; it reports to its delegate as the user
// types, presses search or cancels.

#include <memory>
#include <string>

#include "Platform/UI/TextField.h"
#include "Platform/UI/View.h"

namespace ui {

class Button;
class SearchBar;

// The default bodies are empty, so an implementer overrides just the reports it wants.
class SearchBarDelegate {
public:
    virtual ~SearchBarDelegate() = default;
    virtual void searchBarTextDidBeginEditing(SearchBar& searchBar) { (void)searchBar; }
    virtual void searchBarTextDidEndEditing(SearchBar& searchBar) { (void)searchBar; }
    // Typed changes only (setText does not call it).
    virtual void searchBarTextDidChange(SearchBar& searchBar, const std::string& searchText) {
        (void)searchBar, (void)searchText;
    }
    virtual void searchBarSearchButtonClicked(SearchBar& searchBar) { (void)searchBar; }
    virtual void searchBarCancelButtonClicked(SearchBar& searchBar) { (void)searchBar; }
};

class SearchBar : public View {
public:
    static std::shared_ptr<SearchBar> create(const Rect& frame = {}) { return make<SearchBar>(frame); }

    std::string text() const { return field_->text(); }
    void setText(const std::string& text) { field_->setText(text); }
    std::string placeholder() const { return field_->placeholder(); }
    void setPlaceholder(const std::string& placeholder) { field_->setPlaceholder(placeholder); }

    bool showsCancelButton() const { return showsCancelButton_; }
    void setShowsCancelButton(bool shows);
    // The change is immediate; `animated` has no effect.
    void setShowsCancelButtonAnimated(bool shows, bool animated) { (void)animated, setShowsCancelButton(shows); }

    std::shared_ptr<SearchBarDelegate> delegate() const { return delegate_.lock(); }
    // Held weakly: the caller must keep the delegate alive, and delegate() returns null once it is
    // gone.
    void setDelegate(const std::shared_ptr<SearchBarDelegate>& delegate) { delegate_ = delegate; }

    const std::shared_ptr<TextField>& searchTextField() const { return field_; }
    const std::shared_ptr<Button>& cancelButton() const { return cancelButton_; }

    // Editing is the search field's.
    bool canBecomeFirstResponder() const override { return true; }
    // The keyboard focus goes to the field, so the field is the responder, not the bar.
    bool becomeFirstResponder() override { return field_->becomeFirstResponder(); }
    bool resignFirstResponder() override { return field_->resignFirstResponder(); }

    void layoutSubviews() override;

protected:
    explicit SearchBar(const Rect& frame);
    void init() override;

private:
    // Declared here and defined in the .cpp; a shared_ptr member can hold the incomplete type.
    class FieldDelegate;
    std::shared_ptr<TextField> field_;
    std::shared_ptr<Button> cancelButton_;
    std::shared_ptr<FieldDelegate> fieldDelegate_;
    std::weak_ptr<SearchBarDelegate> delegate_;
    // Matches the hidden state that init() gives the button.
    bool showsCancelButton_ = false;
};

using SearchBarPtr = std::shared_ptr<SearchBar>;

}  // namespace ui
