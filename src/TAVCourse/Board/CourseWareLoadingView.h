#pragma once
// "课件加载中..." beside the loading picture, over a courseware page that is loading.

#include <memory>

#include "Platform/UI/View.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace kvr {

class CourseWareLoadingView : public ui::View {
public:
    static std::shared_ptr<CourseWareLoadingView> create(const ui::Rect& frame = {}) {
        return ui::make<CourseWareLoadingView>(frame);
    }
    // The large texts of the board views hold for the bundle name "KVRHD" only.
    static bool isLargeBundle();

    bool isPlayback() const { return isPlayback_; }
    // A replay board shows no loading text.
    void setIsPlayback(bool isPlayback);
    const std::shared_ptr<ui::ImageView>& logoView() const { return logoView_; }
    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }

    void layoutSubviews() override;

protected:
    explicit CourseWareLoadingView(const ui::Rect& frame) : ui::View(frame) {}
    void init() override;

private:
    std::shared_ptr<ui::ImageView> logoView_;
    std::shared_ptr<ui::Label> contentLabel_;
    bool isPlayback_ = false;
};

}  // namespace kvr
