#pragma once
// A group's avatar for 40 x 40 points: up to four member pictures, each in its own
// 20-point circle with a bite where it faces a neighbour. Members are picture addresses
// (cached, else downloaded in the background) or theme picture names; the avatar is laid
// out again as each picture becomes available.

#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/View.h"

namespace ui {
class Image;
}

namespace kvr {

class ArcRoundView;

class BaseGroupImageView : public ui::View {
public:
    static std::shared_ptr<BaseGroupImageView> initWithFrame(const ui::Rect& frame);
    static std::shared_ptr<BaseGroupImageView> initWithFrameGroupString(const ui::Rect& frame,
                                                                        const std::vector<std::string>& members);

    const std::vector<std::string>& groupImages() const { return groupImages_; }
    void setGroupImages(const std::vector<std::string>& members);
    void CreateImageWithGroup(const std::vector<std::string>* members);
    void updateUI(const std::vector<std::shared_ptr<ui::Image>>& pictures);

    const std::shared_ptr<ArcRoundView>& left_top_imgView();
    const std::shared_ptr<ArcRoundView>& right_top_imgView();
    const std::shared_ptr<ArcRoundView>& right_bottom_imgView();
    const std::shared_ptr<ArcRoundView>& left_bottom_imgView();
    // The four circle views as they stand (none until first used).
    std::vector<std::shared_ptr<ArcRoundView>> circleViews() const;

protected:
    explicit BaseGroupImageView(const ui::Rect& frame) : ui::View(frame) {}

private:
    std::vector<std::string> groupImages_;
    std::shared_ptr<ArcRoundView> leftTop_, rightTop_, rightBottom_, leftBottom_;
    // The pictures of the current build, in the order they became available.
    std::shared_ptr<std::vector<std::shared_ptr<ui::Image>>> pictures_;
};

}  // namespace kvr
