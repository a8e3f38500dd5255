#pragma once
// An action sheet sliding up from the bottom over the dimming backdrop: a white box of
// choices (a title and a grey detail line each) and a separate "取消" box. Choosing a row
// closes the sheet and reports the row's index.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/View.h"

namespace ui {
class Button;
class Control;
}  // namespace ui

namespace kvr {

class SheetInfoModel {
public:
    static std::shared_ptr<SheetInfoModel> create(std::optional<std::string> title = std::nullopt,
                                                  std::optional<std::string> detailTitle = std::nullopt) {
        auto model = std::make_shared<SheetInfoModel>();
        model->title_ = std::move(title);
        model->detailTitle_ = std::move(detailTitle);
        return model;
    }
    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
    const std::optional<std::string>& detailTitle() const { return detailTitle_; }
    void setDetailTitle(std::optional<std::string> detail) { detailTitle_ = std::move(detail); }

private:
    std::optional<std::string> title_;
    std::optional<std::string> detailTitle_;
};

class CustomActionSheetView;

class CustomActionSheetDelegate {
public:
    virtual ~CustomActionSheetDelegate() = default;
    virtual void actionSheetViewDidSelectIndex(CustomActionSheetView& sheet, std::int64_t index) {
        (void)sheet, (void)index;
    }
    virtual void actionSheetViewWithDetailControls(const std::vector<std::shared_ptr<ui::View>>& controls) {
        (void)controls;
    }
    // Declared for delegates; the sheet never calls it.
    virtual void modifySheetPropertys(const std::vector<std::shared_ptr<ui::View>>& controls) { (void)controls; }
};

class CustomActionSheetView : public ui::View {
public:
    static constexpr ui::Float kRowHeight = 50;

    static std::shared_ptr<CustomActionSheetView> initWithButtons(
        const std::vector<std::shared_ptr<SheetInfoModel>>& buttons);

    void show();
    void dismiss();
    void personalizedDetailTextColor();
    // Zoom-and-fade forms that show and dismiss do not use.
    void fadeIn();
    void fadeOut();

    std::shared_ptr<CustomActionSheetDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<CustomActionSheetDelegate>& delegate) { delegate_ = delegate; }

    const std::shared_ptr<ui::Control>& overlayView() const { return overlayView_; }
    const std::shared_ptr<ui::View>& topView() const { return topView_; }
    const std::shared_ptr<ui::View>& cancelView() const { return cancelView_; }
    const std::shared_ptr<ui::Button>& cancelButton() const { return cancelButton_; }
    // Row view, title label, detail label per row.
    const std::vector<std::shared_ptr<ui::View>>& controlsArray() const { return controlsArray_; }
    const std::vector<std::shared_ptr<ui::Button>>& rowButtons() const { return rowButtons_; }
    const std::vector<std::shared_ptr<ui::View>>& separators() const { return separators_; }
    const ui::Rect& selfFrame() const { return selfFrame_; }

protected:
    explicit CustomActionSheetView(const ui::Rect& frame) : View(frame) {}

private:
    void createButtonView(const std::vector<std::shared_ptr<SheetInfoModel>>& buttons);
    void didSelectOptionButton(ui::Button& button);
    void slideUpToShow();
    void slideDownToRemove();
    void removeWhenFinished(bool finished);

    std::shared_ptr<ui::Control> overlayView_;
    std::shared_ptr<ui::View> topView_;
    std::shared_ptr<ui::View> cancelView_;
    std::shared_ptr<ui::Button> cancelButton_;
    std::vector<std::shared_ptr<ui::View>> controlsArray_;
    std::vector<std::shared_ptr<ui::Button>> rowButtons_;
    std::vector<std::shared_ptr<ui::View>> separators_;
    ui::Rect selfFrame_;
    std::weak_ptr<CustomActionSheetDelegate> delegate_;
};

}  // namespace kvr
