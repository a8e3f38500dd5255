/*
 * Builds and lays out one table row and keeps its look in step with its state. init() makes the
 * permanent subviews. The accessory, background, editing and delete button setters then store a
 * value, add or remove a subview and ask for a layout. layoutSubviews() works out the frames from
 * bounds(), editing_, deleteButton_ and the current accessory, taking the content frame from
 * contentFrameForBounds(). Selection and highlight go through updateStateLooks() instead, which
 * takes effect at once. The editing style must be set before editing is turned on, because it is
 * read at that moment.
 */
#include "Platform/UI/TableViewCell.h"

#include <algorithm>

#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"

namespace ui {

namespace {

// Used on both sides of the labels, before the image and to the right of the accessory.
constexpr Float kCellMargin = 15;
constexpr Float kEditingIndent = 38;
constexpr Float kDeleteButtonWidth = 82;

// The drawn chevron or tick of the standard accessories.
class AccessoryGlyph : public View {
public:
    static std::shared_ptr<AccessoryGlyph> create(TableViewCellAccessoryType type) {
        return make<AccessoryGlyph>(type);
    }
    // Points sit 1 in from the edges, half the line width of 2, so the stroke is not cut off
    // there. In the 8 by 13 chevron the path runs (1, 1), (7, 6.5), (1, 12).
    void drawRect(GraphicsContext& ctx, const Rect&) override {
        Rect b = bounds();
        ctx.setLineWidth(2);
        if (type_ == TableViewCellAccessoryType::Checkmark) {
            ctx.setStrokeColor(tintColor());
            ctx.beginPath();
            ctx.moveToPoint(b.minX() + 1, b.midY());
            ctx.addLineToPoint(b.minX() + b.width() * 0.4, b.maxY() - 1);
            ctx.addLineToPoint(b.maxX() - 1, b.minY() + 1);
            ctx.strokePath();
            return;
        }
        ctx.setStrokeColor(Color::white(0.78));
        ctx.beginPath();
        ctx.moveToPoint(b.minX() + 1, b.minY() + 1);
        ctx.addLineToPoint(b.maxX() - 1, b.midY());
        ctx.addLineToPoint(b.minX() + 1, b.maxY() - 1);
        ctx.strokePath();
    }

protected:
    explicit AccessoryGlyph(TableViewCellAccessoryType type)
        : View(type == TableViewCellAccessoryType::Checkmark ? Rect(0, 0, 14, 11) : Rect(0, 0, 8, 13)), type_(type) {}

private:
    TableViewCellAccessoryType type_;
};

}  // namespace

// A radius of 10 makes the 20 by 20 mark a disc, and x = 9 centres it in a control 38 wide (9 + 10
// = 19). Its y is set later by the cell's layoutSubviews(). The mark takes no touches, so a tap
// lands on the control itself.
void TableViewCellEditControl::init() {
    Control::init();
    auto mark = ImageView::create(Rect(9, 0, 20, 20));
    mark->setBackgroundColor(Color::rgb255(255, 59, 48));
    mark->layer()->setCornerRadius(10);
    mark->setUserInteractionEnabled(false);
    addSubview(mark);
}

TableViewCell::TableViewCell(TableViewCellStyle style, const std::string& reuseIdentifier)
    : View(Rect(0, 0, 320, 44)), style_(style), reuseIdentifier_(reuseIdentifier) {}

// Label, image, content and separator views are used elsewhere without null checks, so they must
// all exist once this returns. Only detailTextLabel_ may stay null, and only in the Default style.
void TableViewCell::init() {
    View::init();
    setBackgroundColor(Color::whiteColor());
    contentView_ = View::create(bounds());
    addSubview(contentView_);
    imageView_ = ImageView::create();
    contentView_->addSubview(imageView_);
    textLabel_ = Label::create();
    textLabel_->setFont(Font::systemFontOfSize(style_ == TableViewCellStyle::Value2 ? 12 : 17));
    contentView_->addSubview(textLabel_);
    if (style_ != TableViewCellStyle::Default) {
        detailTextLabel_ = Label::create();
        switch (style_) {
        case TableViewCellStyle::Subtitle:
            detailTextLabel_->setFont(Font::systemFontOfSize(12));
            break;
        case TableViewCellStyle::Value1:
            detailTextLabel_->setFont(Font::systemFontOfSize(17));
            detailTextLabel_->setTextColor(Color::white(0.56));
            detailTextLabel_->setTextAlignment(TextAlignment::Right);
            break;
        // Only Value2 gets here, since Default is excluded by the test around the switch.
        default:
            detailTextLabel_->setFont(Font::boldSystemFontOfSize(12));
            textLabel_->setTextColor(Color::rgb255(0, 122, 255));
            textLabel_->setTextAlignment(TextAlignment::Right);
            break;
        }
        contentView_->addSubview(detailTextLabel_);
    }
    separator_ = View::create();
    separator_->setBackgroundColor(Color::white(0.78));
    addSubview(separator_);
}

// Clears just the delete button, highlight and selection. Texts, images, accessory and editing
// state stay as they were for the next user of the cell to set.
void TableViewCell::prepareForReuse() {
    hideDeleteConfirmation();
    setHighlightedAnimated(false, false);
    setSelectedAnimated(false, false);
}

// While a custom accessory is set, the new standard one is made and kept but not added;
// setAccessoryView() with null puts it in place later.
void TableViewCell::setAccessoryType(TableViewCellAccessoryType type) {
    if (accessoryType_ == type) return;
    accessoryType_ = type;
    if (standardAccessory_) standardAccessory_->removeFromSuperview();
    standardAccessory_ = nullptr;
    if (type == TableViewCellAccessoryType::DisclosureIndicator || type == TableViewCellAccessoryType::Checkmark) {
        standardAccessory_ = AccessoryGlyph::create(type);
    } else if (type != TableViewCellAccessoryType::None) {
        auto info = Button::buttonWithType(ButtonType::DetailDisclosure);
        info->setFrame(Rect(0, 0, 22, 22));
        standardAccessory_ = info;
    }
    if (standardAccessory_ && !accessoryView_) addSubview(standardAccessory_);
    setNeedsLayout();
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> view) {
    if (accessoryView_) accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(view);
    if (accessoryView_) {
        if (standardAccessory_) standardAccessory_->removeFromSuperview();
        addSubview(accessoryView_);
    } else if (standardAccessory_) {
        addSubview(standardAccessory_);
    }
    setNeedsLayout();
}

// Index 0 puts the view behind everything else. A selected background already on show moves up one
// place and so stays in front of it.
void TableViewCell::setBackgroundView(std::shared_ptr<View> view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_) insertSubviewAtIndex(backgroundView_, 0);
    setNeedsLayout();
}

// The new view goes through the setter, which may call back here by way of updateStateLooks().
// That ends after one round because the setter stores the view first, so the inner call finds it
// already made.
std::shared_ptr<View> TableViewCell::selectedBackgroundView() {
    if (!selectedBackgroundView_) {
        auto v = View::create(bounds());
        v->setBackgroundColor(Color::white(0.85));
        setSelectedBackgroundView(v);
    }
    return selectedBackgroundView_;
}

// Passing null while the row is selected or highlighted brings back the default grey view, as
// updateStateLooks() asks for one at once.
void TableViewCell::setSelectedBackgroundView(std::shared_ptr<View> view) {
    if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(view);
    updateStateLooks();
    setNeedsLayout();
}

// The animation flag is ignored here and in setHighlightedAnimated(); the change shows
// immediately.
void TableViewCell::setSelectedAnimated(bool on, bool) {
    if (selected_ == on) return;
    selected_ = on;
    updateStateLooks();
}

void TableViewCell::setHighlightedAnimated(bool on, bool) {
    if (highlighted_ == on) return;
    highlighted_ = on;
    updateStateLooks();
}

// Either state is enough to show the look, so ending a highlight on a selected row changes nothing
// visible. The selection style is read only here, so a new style shows at the next call.
void TableViewCell::updateStateLooks() {
    bool show = (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None;
    if (show) {
        auto sb = selectedBackgroundView();
        if (sb->superview().get() != this) {
            // Above the background view if there is one, but still below the content.
            long index = backgroundView_ ? 1 : 0;
            insertSubviewAtIndex(sb, index);
        }
        sb->setFrame(bounds());
    } else if (selectedBackgroundView_) {
        selectedBackgroundView_->removeFromSuperview();
    }
    textLabel_->setHighlighted(show);
    if (detailTextLabel_) detailTextLabel_->setHighlighted(show);
    imageView_->setHighlighted(show);
}

// A row with style None gets no control but is indented all the same, because the content frame
// looks at editing_ alone.
void TableViewCell::setEditingAnimated(bool on, bool) {
    if (editing_ == on) return;
    editing_ = on;
    if (on) hideDeleteConfirmation();
    if (on && editingStyle_ != TableViewCellEditingStyle::None) {
        editControl_ = TableViewCellEditControl::create(Rect(0, 0, kEditingIndent, bounds().height()));
        // The cell owns the control and the control owns this closure, so a shared pointer would
        // form a cycle and keep the cell alive. The action is looked up at the tap, so it may be
        // replaced after the control is made.
        std::weak_ptr<TableViewCell> weak = sharedAs<TableViewCell>();
        editControl_->addTargetActionForControlEvents(
            this,
            [weak](Control&) {
                if (auto self = weak.lock(); self && self->editControlAction_) self->editControlAction_();
            },
            ControlEventTouchUpInside);
        addSubview(editControl_);
    } else if (editControl_) {
        editControl_->removeFromSuperview();
        editControl_ = nullptr;
    }
    setNeedsLayout();
}

void TableViewCell::setSeparatorInset(const EdgeInsets& inset) {
    separatorInset_ = inset;
    setNeedsLayout();
}

void TableViewCell::applySeparator(bool shown, const Color& color) {
    separator_->setHidden(!shown);
    separator_->setBackgroundColor(color);
}

// Any earlier button is removed first, so a cell has at most one. The layout is forced at the end
// to give the button its frame and move the content before this returns.
void TableViewCell::showDeleteConfirmation(const std::string& title, std::function<void()> action) {
    hideDeleteConfirmation();
    // Shown from the edit control, the button sits beside the indented content.
    deleteButton_ = Button::buttonWithType(ButtonType::Custom);
    deleteButton_->setBackgroundColor(Color::rgb255(255, 59, 48));
    deleteButton_->setTitleForState(title, ControlStateNormal);
    deleteButton_->setTitleColorForState(Color::whiteColor(), ControlStateNormal);
    if (action) deleteButton_->addTargetActionForControlEvents([action](Control&) { action(); }, ControlEventTouchUpInside);
    addSubview(deleteButton_);
    setNeedsLayout();
    layoutIfNeeded();
}

void TableViewCell::hideDeleteConfirmation() {
    if (!deleteButton_) return;
    deleteButton_->removeFromSuperview();
    deleteButton_ = nullptr;
    setNeedsLayout();
}

// In a 320 wide row with an 8 wide chevron, the content ends at 320 - 15 - 8 - 10 = 287, leaving a
// gap of 10 before the chevron at 297. In edit mode the accessory is hidden, so the content runs
// from 38 to the edge, 282 wide. The delete button moves the content left by 82 without narrowing
// it: x becomes -82, or -44 when editing.
Rect TableViewCell::contentFrameForBounds(const Rect& b) const {
    Float shift = deleteButton_ ? -kDeleteButtonWidth : 0;
    Float indent = editing_ ? kEditingIndent : 0;
    Float right = b.width();
    const View* accessory = accessoryView_ ? accessoryView_.get() : standardAccessory_.get();
    if (accessory && !editing_) right = b.width() - kCellMargin - accessory->bounds().width() - 10;
    return Rect(indent + shift, 0, std::max<Float>(0, right - indent), b.height());
}

void TableViewCell::layoutSubviews() {
    Rect b = bounds();
    // One device pixel in points, such as 0.5 at scale 2. The lower limit of 1 rules out a
    // division by zero.
    Float hair = 1 / std::max<Float>(1, Screen::mainScreen().scale());
    if (backgroundView_) backgroundView_->setFrame(b);
    if (selectedBackgroundView_ && selectedBackgroundView_->superview().get() == this)
        selectedBackgroundView_->setFrame(b);

    Float shift = deleteButton_ ? -kDeleteButtonWidth : 0;
    View* accessory = accessoryView_ ? accessoryView_.get() : standardAccessory_.get();
    if (accessory && !editing_) {
        Size s = accessory->bounds().size;
        accessory->setFrame(Rect(b.width() - kCellMargin - s.width + shift, (b.height() - s.height) / 2, s.width, s.height));
        accessory->setHidden(false);
    } else if (accessory) {
        // Hidden rather than removed, so the first layout after editing can simply show it again.
        accessory->setHidden(true);
    }
    contentView_->setFrame(contentFrameForBounds(b));
    if (deleteButton_) deleteButton_->setFrame(Rect(b.width() - kDeleteButtonWidth, 0, kDeleteButtonWidth, b.height()));
    if (editControl_) {
        // The control slides out with the content while the delete button shows, so it never
        // lies over the row's own pictures.
        editControl_->setFrame(Rect(shift, 0, kEditingIndent, b.height()));
        // Only y changes, which centres each subview: a 20 high mark in a 44 high row lands at 12.
        // Replaced images keep their own x and size.
        for (auto& sub : editControl_->subviews()) {
            Rect f = sub->frame();
            sub->setFrame(Rect(f.minX(), (b.height() - f.height()) / 2, f.width(), f.height()));
        }
    }
    separator_->setFrame(Rect(separatorInset_.left, b.height() - hair,
                              std::max<Float>(0, b.width() - separatorInset_.left - separatorInset_.right), hair));
    // Subviews added after init(), such as the accessory or delete button, would otherwise cover
    // the line.
    if (separator_->superview().get() == this) bringSubviewToFront(separator_);

    // The standard labels; cells with their own constraints leave them empty.
    Rect c = contentView_->bounds();
    Float x = kCellMargin;
    // Images shrink to the content height but are never enlarged. One of 60 by 88 in a 44 high row
    // becomes 30 by 44, and the text then starts at 15 + 30 + 15 = 60. The height test avoids
    // dividing by zero.
    if (auto image = imageView_->displayedImage()) {
        Size s = image->size();
        Float h = std::min(s.height, c.height());
        imageView_->setFrame(Rect(x, (c.height() - h) / 2, s.width * (s.height > 0 ? h / s.height : 1), h));
        x = imageView_->frame().maxX() + kCellMargin;
    } else {
        imageView_->setFrame(Rect{});
    }
    Float width = std::max<Float>(0, c.width() - x - kCellMargin);
    Size textSize = textLabel_->sizeThatFits({width, c.height()});
    switch (style_) {
    case TableViewCellStyle::Default:
        textLabel_->setFrame(Rect(x, 0, width, c.height()));
        break;
    // The two labels are centred as one block. Heights of 20 and 15 in a 44 high row give a top of
    // 4.5, with the detail starting at 24.5.
    case TableViewCellStyle::Subtitle: {
        Size detailSize = detailTextLabel_->sizeThatFits({width, c.height()});
        Float top = (c.height() - textSize.height - detailSize.height) / 2;
        textLabel_->setFrame(Rect(x, top, width, textSize.height));
        detailTextLabel_->setFrame(Rect(x, top + textSize.height, width, detailSize.height));
        break;
    }
    // The title takes the width it needs and the detail gets the rest. With content 287 wide and a
    // title of 100, the detail starts at 123 and is 149 wide. A title that fills the row leaves it
    // 0.
    case TableViewCellStyle::Value1: {
        Float tw = std::min(textSize.width, width);
        textLabel_->setFrame(Rect(x, 0, tw, c.height()));
        Float dx = x + tw + 8;
        detailTextLabel_->setFrame(Rect(dx, 0, std::max<Float>(0, c.width() - kCellMargin - dx), c.height()));
        break;
    }
    // A fixed title column lines up the details of different rows, whatever their titles, as long
    // as their images match.
    case TableViewCellStyle::Value2: {
        Float tw = 91;
        textLabel_->setFrame(Rect(x, 0, tw, c.height()));
        Float dx = x + tw + 6;
        detailTextLabel_->setFrame(Rect(dx, 0, std::max<Float>(0, c.width() - kCellMargin - dx), c.height()));
        break;
    }
    }
    // Constraints inside the content view solve against the frames set above.
    View::layoutSubviews();
}

}  // namespace ui
