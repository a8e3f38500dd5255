#pragma once
// How far a course package has got: a bar from a start dot to a finish flag filled up to
// the share of lessons taken, a bubble over the end of the fill with "taken/total", and
// the lessons taken and left under the bar. Nothing animates: a new package redraws at once.

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/UI/View.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace kvr {

class RLProgressView;
class SketchTAVModel;

class StudyProgressView : public ui::View {
public:
    static std::shared_ptr<StudyProgressView> create() { return ui::make<StudyProgressView>(ui::Rect{}); }
    static std::shared_ptr<StudyProgressView> initWithFrame(const ui::Rect& frame) {
        return ui::make<StudyProgressView>(frame);
    }

    // The height the view needs.
    static ui::Float getViewHeight() { return 110; }

    // The share of `past` lessons out of `count`, kept within [0, 1]: a server that counts
    // more lessons taken than booked (or a negative count) still draws inside the bar.
    // Worked in single precision, as the bar always was.
    static double progressOf(std::int64_t count, std::int64_t past);
    // Lessons left; never below 0.
    static std::int64_t remainingOf(std::int64_t count, std::int64_t past);

    // No package changes nothing.
    void setProgressViewValue(const std::shared_ptr<SketchTAVModel>& model);

    double progress() const { return progress_; }
    ui::Float paddingLeft() const { return paddingLeft_; }
    ui::Float paddingTop() const { return paddingTop_; }
    // The themed picture names the dot and the flag show now ("" before any package).
    const std::string& pointImageName() const { return pointImageName_; }
    const std::string& finishImageName() const { return finishImageName_; }

    const std::shared_ptr<ui::ImageView>& pointView() const { return pointView_; }
    const std::shared_ptr<RLProgressView>& progressView() const { return progressView_; }
    const std::shared_ptr<ui::ImageView>& progressTopImageView() const { return progressTopImageView_; }
    const std::shared_ptr<ui::Label>& progressTopLb() const { return progressTopLb_; }
    const std::shared_ptr<ui::Label>& progressLeftLb() const { return progressLeftLb_; }
    const std::shared_ptr<ui::Label>& progressRightLb() const { return progressRightLb_; }
    const std::shared_ptr<ui::ImageView>& finishImgView() const { return finishImgView_; }

    void layoutSubviews() override;

protected:
    explicit StudyProgressView(const ui::Rect& frame) : View(frame) {}
    void init() override;

private:
    void initUI();
    void showImages(const std::string& point, const std::string& finish);

    ui::Float paddingLeft_ = 10;
    ui::Float paddingTop_ = 15;
    double progress_ = 0;
    std::string pointImageName_;
    std::string finishImageName_;
    std::shared_ptr<ui::ImageView> pointView_;
    std::shared_ptr<RLProgressView> progressView_;
    std::shared_ptr<ui::ImageView> progressTopImageView_;
    std::shared_ptr<ui::Label> progressTopLb_;
    std::shared_ptr<ui::Label> progressLeftLb_;
    std::shared_ptr<ui::Label> progressRightLb_;
    std::shared_ptr<ui::ImageView> finishImgView_;
};

}  // namespace kvr
