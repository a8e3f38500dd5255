#pragma once
// The container of the sign-in forms: while the keyboard covers the registered field being
// edited it lifts its own frame by the overlap, and returns to its creation frame when the
// keyboard hides.

#include <memory>
#include <vector>

#include "Platform/UI/ScrollView.h"

namespace pf {
struct Notification;
}

namespace kvr {

class RVTextFieldScrollView : public ui::ScrollView {
public:
    static std::shared_ptr<RVTextFieldScrollView> initWithFrame(const ui::Rect& frame) {
        return ui::make<RVTextFieldScrollView>(frame);
    }
    ~RVTextFieldScrollView() override;

    void RegisterKeyboardNotify();
    void RemoveKeyboardNotify();
    void handleTextFieldWithKeyboardShow(const std::vector<std::shared_ptr<ui::View>>& fields);
    void handleTextFieldWithKeyboardShowExtraHeightList(const std::vector<std::shared_ptr<ui::View>>& fields,
                                                        const std::vector<double>& extraHeights);
    void keyboardWillShow(const pf::Notification& notification);
    void keyboardWillHide(const pf::Notification& notification);
    void calculateTextFieldPositionOnKeyboardAppear();

    const std::vector<double>& extraHeightList() const { return pExtraHeightList_; }
    const std::vector<double>& textFieldListY() const { return textFieldListY_; }

protected:
    explicit RVTextFieldScrollView(const ui::Rect& frame) : ui::ScrollView(frame), selfFrame_(frame) {}

private:
    ui::Rect selfFrame_;
    ui::Rect keyboardFrame_{};
    std::vector<std::shared_ptr<ui::View>> pTextFieldList_;
    std::vector<double> textFieldListY_;
    std::vector<double> pExtraHeightList_;
};

}  // namespace kvr
