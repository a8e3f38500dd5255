#pragma once
// The cover over the board before class: the lesson's title, the teacher's round avatar
// and name and the lesson's time over a background picture; or, once given a tip, the
// tip inside a ring. A live lesson object with neither title nor teacher name is filled
// from the lesson's detail.

#include <memory>

#include "Platform/UI/View.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace kvr {

class MyCourseModel;

class CourseWaittingView : public ui::View {
public:
    static std::shared_ptr<CourseWaittingView> initWithCourseModelIsPlayback(std::shared_ptr<MyCourseModel> courseModel,
                                                                            bool isPlayback);
    static std::shared_ptr<CourseWaittingView> initWithCourseModel(std::shared_ptr<MyCourseModel> courseModel) {
        return initWithCourseModelIsPlayback(std::move(courseModel), false);
    }

    void setTips(const std::string& tips);
    // Takes an outside time label only while it has none; it always has its own.
    void setTimeLabel(const std::shared_ptr<ui::Label>& label);

    const std::shared_ptr<MyCourseModel>& courseModel() const { return courseModel_; }
    bool isPlayBack() const { return isPlayBack_; }
    const std::shared_ptr<ui::ImageView>& imageViewClassBg() const { return imageViewClassBg_; }
    const std::shared_ptr<ui::ImageView>& imageViewRing() const { return imageViewRing_; }
    const std::shared_ptr<ui::Label>& labelTips() const { return labelTips_; }
    const std::shared_ptr<ui::View>& container() const { return container_; }
    const std::shared_ptr<ui::Label>& labelTitle() const { return labelTitle_; }
    const std::shared_ptr<ui::View>& viewUserInfo();
    const std::shared_ptr<ui::ImageView>& imageViewAvatar() const { return imageViewAvatar_; }
    const std::shared_ptr<ui::Label>& labelName() const { return labelName_; }
    const std::shared_ptr<ui::Label>& labelTime() const { return labelTime_; }

    void layoutSubviews() override;

protected:
    CourseWaittingView(std::shared_ptr<MyCourseModel> courseModel, bool isPlayback)
        : ui::View(ui::Rect{}), courseModel_(std::move(courseModel)), isPlayBack_(isPlayback) {}
    void init() override;

private:
    struct Metrics {
        ui::Float avatar, nameGap, nameFont, titleFont, timeFont, blockGap, tipFont;
    };
    static Metrics metrics();
    void initUI();
    void initUIForTAV();
    void getData();
    void setData();

    std::shared_ptr<MyCourseModel> courseModel_;
    bool isPlayBack_;
    std::shared_ptr<ui::ImageView> imageViewClassBg_, imageViewRing_, imageViewAvatar_;
    std::shared_ptr<ui::Label> labelTips_, labelTitle_, labelName_, labelTime_;
    std::shared_ptr<ui::View> container_, viewUserInfo_;
};

}  // namespace kvr
