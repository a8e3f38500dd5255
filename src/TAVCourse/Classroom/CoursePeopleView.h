#pragma once
// One participant of the call-style lesson view: a round head, the name under it (or a
// praise badge in its place) and a speaking overlay with an animated microphone.

#include <memory>
#include <string>

#include "Platform/UI/View.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

namespace kvr {

class CoursePeopleView : public ui::View {
public:
    // Shown until the owner sets a name.
    static constexpr const char* kCoursePeoplePlaceholderName = "同学";
    static constexpr double kCoursePeopleSpeakSeconds = 1.0;

    // `isTeacher`: the local user is the teacher (the praise badge never shows then).
    static std::shared_ptr<CoursePeopleView> initWithRole(bool isTeacher);

    bool isTeacher() const { return isTeacher_; }
    bool hideName() const { return hideName_; }
    void setHideName(bool hide);
    // Loaded through the image cache; the black head shows meanwhile and on failure.
    void setHeadImage(const std::string& url);
    void setSpeaking(bool speaking);
    bool isSpeaking() const;

    const std::shared_ptr<ui::ImageView>& headImageView() const { return headImageView_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Button>& praiseButton() const { return praiseButton_; }
    const std::shared_ptr<ui::View>& headMaskView() const { return headMaskView_; }
    const std::shared_ptr<ui::ImageView>& microPhoneImageView() const { return microPhoneImageView_; }

    void layoutSubviews() override;

protected:
    explicit CoursePeopleView(const ui::Rect& frame) : View(frame) {}

private:
    void initUI();
    void initSpeakAnimationUI();

    bool isTeacher_ = false;
    bool hideName_ = false;
    std::shared_ptr<ui::ImageView> headImageView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Button> praiseButton_;
    std::shared_ptr<ui::View> headMaskView_;
    std::shared_ptr<ui::ImageView> microPhoneImageView_;
};

}  // namespace kvr
