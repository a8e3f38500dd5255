#pragma once
// One tab of the thumbnail strip's tab row (the teacher's or the assistant's
// courseware): its button, its list and whether it is the selected one. A tab without
// pages shows the "prohibit" icon and cannot be selected by the strip.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class Button;
class ImageView;
class Label;
class View;
}  // namespace ui

namespace kvr {

class CourseWare;

class CourseWareMiniTabItem {
public:
    using Pages = std::vector<std::shared_ptr<CourseWare>>;

    static std::shared_ptr<CourseWareMiniTabItem> initWithTitleAndType(const std::string& title, std::int64_t type);

    bool selected() const { return selected_; }
    void setSelected(bool on);
    const std::shared_ptr<ui::Button>& button() const { return button_; }
    const std::string& title() const { return title_; }
    std::int64_t dataCount() const { return dataCount_; }
    void setDataCount(std::int64_t count);
    const Pages& dataSource() const { return dataSource_; }
    void setDataSource(Pages pages);
    std::int64_t pageType() const { return pageType_; }

    const std::shared_ptr<ui::View>& mainView();
    const std::shared_ptr<ui::ImageView>& icon();
    const std::shared_ptr<ui::Label>& name();

    CourseWareMiniTabItem(std::string title, std::int64_t type) : title_(std::move(title)), pageType_(type) {}

private:
    bool selected_ = false;
    std::shared_ptr<ui::Button> button_;
    std::string title_;
    std::int64_t dataCount_ = 0;
    Pages dataSource_;
    std::int64_t pageType_ = 0;
    std::shared_ptr<ui::View> mainView_;
    std::shared_ptr<ui::ImageView> icon_;
    std::shared_ptr<ui::Label> name_;
};

}  // namespace kvr
