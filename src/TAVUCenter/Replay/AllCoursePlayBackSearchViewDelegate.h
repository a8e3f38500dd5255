#pragma once
// What the replay search bar reports: a cancel and a search of the field's text.

#include <string>

namespace ui {
class Button;
}

namespace kvr {

class AllCoursePlayBackSearchViewDelegate {
public:
    virtual ~AllCoursePlayBackSearchViewDelegate() = default;
    virtual void searchViewCancelClick(ui::Button& button) = 0;
    // Also for an empty field.
    virtual void searchViewSearchTextChangedAndToSearch(const std::string& text) = 0;
};

}  // namespace kvr
