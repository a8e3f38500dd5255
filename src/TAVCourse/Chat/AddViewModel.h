#pragma once
// One item of the plus panel: a themed picture's name over a short title.

#include <memory>
#include <string>

namespace kvr {

class AddViewModel {
public:
    static std::shared_ptr<AddViewModel> create(std::string imageName = {}, std::string title = {}) {
        auto model = std::make_shared<AddViewModel>();
        model->imageName_ = std::move(imageName);
        model->title_ = std::move(title);
        return model;
    }
    const std::string& imageName() const { return imageName_; }
    void setImageName(std::string name) { imageName_ = std::move(name); }
    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }

private:
    std::string imageName_;
    std::string title_;
};

}  // namespace kvr
