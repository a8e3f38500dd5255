#pragma once
// One entry of the notes menu: an optional picture of the main resources and a text.

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace kvr {

class MenuModel {
public:
    static std::shared_ptr<MenuModel> create() { return std::make_shared<MenuModel>(); }
    // Keys "imageName" and "itemName"; other keys, and values that are not texts, are ignored.
    static std::shared_ptr<MenuModel> MenuModelWithDict(const nlohmann::json& dict);
    void initWithDict(const nlohmann::json& dict);

    const std::string& imageName() const { return imageName_; }
    void setImageName(std::string name) { imageName_ = std::move(name); }
    const std::string& itemName() const { return itemName_; }
    void setItemName(std::string name) { itemName_ = std::move(name); }

private:
    std::string imageName_;
    std::string itemName_;
};

}  // namespace kvr
