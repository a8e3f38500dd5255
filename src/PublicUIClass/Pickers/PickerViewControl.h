#pragma once
// Choice of one entry of a list on a picker wheel. The wheel and a toolbar with "取消" and
// "确定" are the input of a text field the control supplies: they show at the bottom of
// the field's window while the field is edited (in place of its keyboard) and go when the
// editing ends.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/IndexPath.h"
#include "Platform/UI/PickerView.h"

namespace ui {
class Button;
class TextField;
}  // namespace ui

namespace kvr {

class PickerViewControl;

class PickerViewControlDelegate {
public:
    virtual ~PickerViewControlDelegate() = default;
    virtual void didSelectedAtRowPickerViewControl(long row, PickerViewControl& control) { (void)row, (void)control; }
    virtual void doneSelectPickerViewControlAtRowIndexPath(PickerViewControl& control, long row,
                                                           const std::optional<ui::IndexPath>& indexPath) {
        (void)control, (void)row, (void)indexPath;
    }
    virtual void cancelSelectPickerViewControl(PickerViewControl& control) { (void)control; }
};

class PickerViewControl : public ui::Object, public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    static constexpr ui::Float kToolbarHeight = 44;

    static std::shared_ptr<PickerViewControl> create() { return ui::make<PickerViewControl>(); }
    ~PickerViewControl() override;

    std::shared_ptr<PickerViewControlDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<PickerViewControlDelegate> delegate) { delegate_ = std::move(delegate); }

    // Made on first use with the wheel and toolbar as its input. A field given from
    // outside is only stored.
    std::shared_ptr<ui::TextField> textField();
    void setTextField(std::shared_ptr<ui::TextField> field) { textField_ = std::move(field); }

    long pickerViewShowType() const { return pickerViewShowType_; }
    void setPickerViewShowType(long type) { pickerViewShowType_ = type; }
    const std::vector<std::string>& dataSource() const { return dataSource_; }
    // New rows: the wheel reloads now and the turn made on the old rows is forgotten.
    void setDataSource(std::vector<std::string> rows);
    const std::optional<ui::IndexPath>& indexPath() const { return indexPath_; }
    void setIndexPath(std::optional<ui::IndexPath> indexPath) { indexPath_ = indexPath; }
    long currentSelectRow() const { return currentSelectRow_; }

    std::shared_ptr<ui::PickerView> pickerView();
    // The 44-point bar: "取消", a flexible gap, "确定".
    std::shared_ptr<ui::View> inputToolbar();
    const std::shared_ptr<ui::Button>& cancelItem() { return inputToolbar(), cancelItem_; }
    const std::shared_ptr<ui::Button>& doneItem() { return inputToolbar(), doneItem_; }
    // Whether the wheel is up (the field is being edited).
    bool isInputShown() const;

    void cancelAction();
    void doneAction();

    long numberOfComponentsInPickerView(ui::PickerView& picker) override;
    long pickerViewNumberOfRowsInComponent(ui::PickerView& picker, long component) override;
    std::shared_ptr<ui::View> pickerViewViewForRowForComponentReusingView(ui::PickerView& picker, long row,
                                                                         long component,
                                                                         std::shared_ptr<ui::View> reusing) override;
    // Rows of a kind without a view of their own show their text.
    std::optional<std::string> pickerViewTitleForRowForComponent(ui::PickerView& picker, long row,
                                                                 long component) override;
    ui::Float pickerViewRowHeightForComponent(ui::PickerView& picker, long component) override;
    void pickerViewDidSelectRowInComponent(ui::PickerView& picker, long row, long component) override;

protected:
    PickerViewControl() = default;

private:
    void showInput();
    void hideInput();

    std::weak_ptr<PickerViewControlDelegate> delegate_;
    std::shared_ptr<ui::TextField> textField_;
    long pickerViewShowType_ = 0;
    std::vector<std::string> dataSource_;
    std::optional<ui::IndexPath> indexPath_;
    std::shared_ptr<ui::PickerView> pickerView_;
    std::shared_ptr<ui::View> inputToolbar_;
    std::shared_ptr<ui::Button> cancelItem_, doneItem_;
    std::shared_ptr<ui::View> inputHolder_;
    long currentSelectRow_ = 0;
};

}  // namespace kvr
