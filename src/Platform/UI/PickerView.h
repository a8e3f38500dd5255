#pragma once
// A spinning-wheel chooser: columns (components) of rows from a data source, titles or views
// from a delegate. A vertical drag in a column turns it; when the finger lifts the row under
// the centre line is selected and the delegate hears of it. Selecting in code tells no one.

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "Platform/UI/View.h"

namespace ui {

class PickerView;

class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual long numberOfComponentsInPickerView(PickerView& picker) = 0;
    virtual long pickerViewNumberOfRowsInComponent(PickerView& picker, long component) = 0;
};

// Every operation is optional: the defaults mean "not implemented".
class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    virtual std::optional<std::string> pickerViewTitleForRowForComponent(PickerView&, long, long) {
        return std::nullopt;
    }
    // A view in place of the title; `reusing` is a view shown before, or nullptr.
    virtual std::shared_ptr<View> pickerViewViewForRowForComponentReusingView(PickerView&, long, long,
                                                                              std::shared_ptr<View>) {
        return nullptr;
    }
    // 0: the default height (32).
    virtual Float pickerViewRowHeightForComponent(PickerView&, long) { return 0; }
    // 0: an equal share of the width.
    virtual Float pickerViewWidthForComponent(PickerView&, long) { return 0; }
    virtual void pickerViewDidSelectRowInComponent(PickerView&, long, long) {}
};

class PickerView : public View {
public:
    static std::shared_ptr<PickerView> create(const Rect& frame = {}) { return make<PickerView>(frame); }

    // Held weakly; setting one reloads.
    void setDataSource(const std::shared_ptr<PickerViewDataSource>& dataSource);
    std::shared_ptr<PickerViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDelegate(const std::shared_ptr<PickerViewDelegate>& delegate);
    std::shared_ptr<PickerViewDelegate> delegate() const { return delegate_.lock(); }

    // As last read from the data source.
    long numberOfComponents() const { return static_cast<long>(components_.size()); }
    long numberOfRowsInComponent(long component) const;
    Size rowSizeForComponent(long component) const;
    // Reads the counts again; selections are kept within the new rows.
    void reloadAllComponents();
    void reloadComponent(long component);

    // Out-of-range rows or components are ignored; nothing is told to the delegate.
    void selectRowInComponentAnimated(long row, long component, bool animated);
    // -1 when the component has no rows or does not exist.
    long selectedRowInComponent(long component) const;
    // The view shown for a row (delegate view or title label), nullptr when not on screen.
    std::shared_ptr<View> viewForRowForComponent(long row, long component) const;
    // The title the delegate gives a row ("" without one).
    std::string titleForRowForComponent(long row, long component) const;

    bool showsSelectionIndicator() const { return showsSelectionIndicator_; }
    void setShowsSelectionIndicator(bool on) {
        showsSelectionIndicator_ = on;
        setNeedsDisplay();
    }

    static constexpr Float kDefaultRowHeight = 32;

    Size sizeThatFits(Size size) const override { return {size.width > 0 ? size.width : 320, 216}; }
    void layoutSubviews() override;
    void drawRect(GraphicsContext& ctx, const Rect& rect) override;
    void touchesBeganWithEvent(const TouchSet& touches, Event* event) override;
    void touchesMovedWithEvent(const TouchSet& touches, Event* event) override;
    void touchesEndedWithEvent(const TouchSet& touches, Event* event) override;
    void touchesCancelledWithEvent(const TouchSet& touches, Event* event) override;

    // What a user's pick does: selects and tells the delegate.
    void userDidSelectRowInComponent(long row, long component);

protected:
    explicit PickerView(const Rect& frame);

private:
    struct Component {
        long rows = 0;
        long selected = 0;
        std::vector<std::pair<long, std::shared_ptr<View>>> shown;  // row, view
        // What the shown rows were laid out for; a pass with the same skips the column,
        // as refilling the rows would ask for another pass.
        std::optional<std::tuple<long, long, Float, Float, Rect>> laidOutFor;
    };
    Rect columnRect(long component) const;
    Float rowHeight(long component) const;
    long componentAt(Point p) const;
    void readComponent(long component);

    std::weak_ptr<PickerViewDataSource> dataSource_;
    std::weak_ptr<PickerViewDelegate> delegate_;
    std::vector<Component> components_;
    bool showsSelectionIndicator_ = true;
    // The drag turning a column.
    long dragComponent_ = -1;
    Float dragStartY_ = 0;
    Float dragOffset_ = 0;
};

using PickerViewPtr = std::shared_ptr<PickerView>;

}  // namespace ui

namespace pf::testing {
// Picks a row as a user would (the delegate hears of it, even for the row already chosen).
void selectPickerRow(ui::PickerView& picker, long row, long component = 0);
}  // namespace pf::testing
