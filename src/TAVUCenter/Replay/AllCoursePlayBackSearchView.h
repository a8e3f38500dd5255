#pragma once
// The search bar of the all-course replay screens, shown as the bar's title in search
// mode: a search icon and field on a white rounded background, and "取消". The keyboard's
// search key reports a search of the field's text; typing reports nothing.

#include <memory>

#include "Platform/UI/TextField.h"
#include "TAVUCenter/Replay/AllCoursePlayBackSearchViewDelegate.h"

namespace ui {
class Button;
class ImageView;
}  // namespace ui

namespace kvr {

class AllCoursePlayBackSearchView : public ui::View, public ui::TextFieldDelegate {
public:
    static std::shared_ptr<AllCoursePlayBackSearchView> create(const ui::Rect& frame = {}) {
        return ui::make<AllCoursePlayBackSearchView>(frame);
    }

    const std::shared_ptr<ui::View>& bgView() const { return bgView_; }
    const std::shared_ptr<ui::ImageView>& leftImgView() const { return leftImgView_; }
    const std::shared_ptr<ui::TextField>& searchTextField() const { return searchTextField_; }
    const std::shared_ptr<ui::Button>& cancelBtn() const { return cancelBtn_; }
    std::shared_ptr<AllCoursePlayBackSearchViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<AllCoursePlayBackSearchViewDelegate>& delegate) { delegate_ = delegate; }

    void cancelBtnClick();

    bool textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField& textField, ui::TextRange range,
                                                                 const std::string& string) override;
    bool textFieldShouldReturn(ui::TextField& textField) override;

protected:
    explicit AllCoursePlayBackSearchView(const ui::Rect& frame) : ui::View(frame) {}
    void init() override;

private:
    void layoutForDevice();

    std::shared_ptr<ui::View> bgView_;
    std::shared_ptr<ui::ImageView> leftImgView_;
    std::shared_ptr<ui::TextField> searchTextField_;
    std::shared_ptr<ui::Button> cancelBtn_;
    std::weak_ptr<AllCoursePlayBackSearchViewDelegate> delegate_;
};

}  // namespace kvr
