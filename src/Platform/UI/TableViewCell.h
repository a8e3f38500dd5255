#pragma once
// A row of a table: a content view with the standard labels and image, an accessory, the
// selected and highlighted looks, a separator line and the swipe-to-delete button.

#include <functional>
#include <memory>
#include <string>

#include "Platform/UI/Control.h"
#include "Platform/UI/View.h"

namespace ui {

class Button;
class ImageView;
class Label;

enum class TableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class TableViewCellSelectionStyle { None, Blue, Gray, Default };
enum class TableViewCellAccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark, DetailButton };
enum class TableViewCellEditingStyle { None, Delete, Insert };

// The round control at the leading edge of a row in edit mode (delete style): a tap asks the
// table to show the row's delete button. Its targets and images may be replaced.
class TableViewCellEditControl : public Control {
public:
    static std::shared_ptr<TableViewCellEditControl> create(const Rect& frame) {
        return make<TableViewCellEditControl>(frame);
    }

protected:
    explicit TableViewCellEditControl(const Rect& frame) : Control(frame) {}
    void init() override;
};

class TableViewCell : public View {
public:
    static std::shared_ptr<TableViewCell> create(TableViewCellStyle style, const std::string& reuseIdentifier) {
        return make<TableViewCell>(style, reuseIdentifier);
    }

    TableViewCellStyle style() const { return style_; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    // Called by the table before a dequeued cell is handed out again.
    virtual void prepareForReuse();

    const std::shared_ptr<View>& contentView() const { return contentView_; }
    const std::shared_ptr<Label>& textLabel() const { return textLabel_; }
    // nullptr in the default style.
    const std::shared_ptr<Label>& detailTextLabel() const { return detailTextLabel_; }
    const std::shared_ptr<ImageView>& imageView() const { return imageView_; }

    TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(TableViewCellAccessoryType type);
    // A custom accessory takes the place of the type's.
    const std::shared_ptr<View>& accessoryView() const { return accessoryView_; }
    void setAccessoryView(std::shared_ptr<View> view);

    std::shared_ptr<View> backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> view);
    // Made on first use (grey) unless set; shown while selected or highlighted.
    std::shared_ptr<View> selectedBackgroundView();
    void setSelectedBackgroundView(std::shared_ptr<View> view);

    TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(TableViewCellSelectionStyle style) { selectionStyle_ = style; }
    bool isSelected() const { return selected_; }
    void setSelected(bool on) { setSelectedAnimated(on, false); }
    virtual void setSelectedAnimated(bool on, bool animated);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool on) { setHighlightedAnimated(on, false); }
    virtual void setHighlightedAnimated(bool on, bool animated);

    // Set by the table before editing starts: which control the row shows in edit mode.
    TableViewCellEditingStyle editingStyle() const { return editingStyle_; }
    void setEditingStyle(TableViewCellEditingStyle style) { editingStyle_ = style; }
    // What a tap on the edit control does (set by the table).
    void setEditControlAction(std::function<void()> action) { editControlAction_ = std::move(action); }
    const std::shared_ptr<TableViewCellEditControl>& editControl() const { return editControl_; }
    bool isEditing() const { return editing_; }
    void setEditing(bool on) { setEditingAnimated(on, false); }
    virtual void setEditingAnimated(bool on, bool animated);

    // Set by the table from its own separator settings.
    EdgeInsets separatorInset() const { return separatorInset_; }
    void setSeparatorInset(const EdgeInsets& inset);
    const std::shared_ptr<View>& separatorView() const { return separator_; }

    // The delete button of a swipe; nullptr when not shown.
    const std::shared_ptr<Button>& deleteConfirmationButton() const { return deleteButton_; }
    bool showingDeleteConfirmation() const { return deleteButton_ != nullptr; }
    // Shows (or, with an empty action, hides) the button with `title` at the trailing edge.
    void showDeleteConfirmation(const std::string& title, std::function<void()> action);
    void hideDeleteConfirmation();

    void layoutSubviews() override;
    // Where layoutSubviews puts the content view for `bounds` (accessory, editing, delete button).
    Rect contentFrameForBounds(const Rect& bounds) const;

    // The table's separator looks (applied before each display).
    void applySeparator(bool shown, const Color& color);

protected:
    TableViewCell(TableViewCellStyle style, const std::string& reuseIdentifier);
    void init() override;

private:
    void updateStateLooks();

    TableViewCellStyle style_;
    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<Label> detailTextLabel_;
    std::shared_ptr<ImageView> imageView_;
    TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::None;
    std::shared_ptr<View> accessoryView_;
    std::shared_ptr<View> standardAccessory_;
    std::shared_ptr<View> backgroundView_;
    std::shared_ptr<View> selectedBackgroundView_;
    std::shared_ptr<View> separator_;
    std::shared_ptr<Button> deleteButton_;
    std::shared_ptr<TableViewCellEditControl> editControl_;
    std::function<void()> editControlAction_;
    TableViewCellEditingStyle editingStyle_ = TableViewCellEditingStyle::Delete;
    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Default;
    EdgeInsets separatorInset_{0, 15, 0, 0};
    bool selected_ = false;
    bool highlighted_ = false;
    bool editing_ = false;
};

using TableViewCellPtr = std::shared_ptr<TableViewCell>;

}  // namespace ui
