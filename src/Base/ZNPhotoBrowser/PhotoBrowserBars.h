/*
 * Declares both bars with the delegate interfaces they report to. The interface methods have empty
 * bodies, so an implementer may leave them out, and a bar whose delegate has gone ignores the tap.
 * The constructors are protected, so bars are made through the static factories, which return
 * shared pointers.
 */
#pragma once
// The photo browser's bottom information bar (title, "i/n", description; or the edit
// layout with a delete button) and its dark top bar with a back button.

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/UI/View.h"

namespace ui {
class Button;
class Label;
class TextView;
}  // namespace ui

namespace kvr {

class PhotoBottomContentViewDelegate {
public:
    virtual ~PhotoBottomContentViewDelegate() = default;
    // index counts from 0, one less than the number on the counter: with "3/5" showing, it is 2.
    virtual void deleteCurrentPhotoWithPhotoIndex(std::int64_t index) { (void)index; }
};

class PhotoBottomContentView : public ui::View {
public:
    static std::shared_ptr<PhotoBottomContentView> initWithFrame(const ui::Rect& frame);
    static std::shared_ptr<PhotoBottomContentView> initWithFrameBottomContentType(const ui::Rect& frame, long type);

    void setDelegate(const std::weak_ptr<PhotoBottomContentViewDelegate>& d) { delegate_ = d; }
    // Just stores the value; the subviews were already chosen when the factory ran.
    void setBottomContentTypeType(long type) { bottomContentTypeType_ = type; }
    long bottomContentTypeType() const { return bottomContentTypeType_; }
    void setPhotoToolBarDetailInfoPromulgatorNamePhotoCount(const std::string& desc, const std::string& title,
                                                            std::int64_t count);
    std::uint64_t currentPhotoIndex() const { return currentPhotoIndex_; }
    // index counts from 1 and is shown as given. Set the count first, because the "i/n" text is
    // put together at this call.
    void setCurrentPhotoIndex(std::uint64_t index);
    void editButtonAction();

    const std::shared_ptr<ui::Label>& titleLabel();
    const std::shared_ptr<ui::Label>& countLabel();
    const std::shared_ptr<ui::TextView>& declareTextView();
    const std::shared_ptr<ui::Button>& editButton();

protected:
    explicit PhotoBottomContentView(const ui::Rect& frame) : ui::View(frame) {}

private:
    void layoutForType(long type);
    // Weak because an owner such as PhotoBrowserCollectionVC holds the bar by shared pointer and
    // is also its delegate; a strong pointer would keep both alive.
    std::weak_ptr<PhotoBottomContentViewDelegate> delegate_;
    long bottomContentTypeType_ = 0;
    std::uint64_t currentPhotoIndex_ = 0;
    std::int64_t count_ = 0;
    // These views stay null until their accessor is first called, so go through the accessors even
    // inside the class.
    std::shared_ptr<ui::Label> titleLabel_, countLabel_;
    std::shared_ptr<ui::TextView> declareTextView_;
    std::shared_ptr<ui::Button> editButton_;
};

class PhotoBroswerNavigationDelegate {
public:
    virtual ~PhotoBroswerNavigationDelegate() = default;
    virtual void customNavigationBackAction() {}
};

class PhotoBroswerNavigationView : public ui::View {
public:
    static std::shared_ptr<PhotoBroswerNavigationView> initWithFrame(const ui::Rect& frame) {
        return ui::make<PhotoBroswerNavigationView>(frame);
    }
    void setDeleagte(const std::weak_ptr<PhotoBroswerNavigationDelegate>& d) { delegate_ = d; }
    std::string navTitleString;
    const std::shared_ptr<ui::Label>& navigationTitleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Button>& backButton() const { return backButton_; }
    void backBUttonAction();

protected:
    explicit PhotoBroswerNavigationView(const ui::Rect& frame) : ui::View(frame) {}
    void init() override;

private:
    std::weak_ptr<PhotoBroswerNavigationDelegate> delegate_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> backButton_;
};

}  // namespace kvr
