#pragma once
// What the tablet announcement banner tells its panel: the close button was tapped.

namespace kvr {

class AnnouncementViewDelegate {
public:
    virtual ~AnnouncementViewDelegate() = default;
    virtual void announcementViewControlVisiable() {}
};

}  // namespace kvr
