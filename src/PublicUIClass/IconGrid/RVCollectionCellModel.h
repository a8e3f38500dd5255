#pragma once
// One icon item of the icon grid: an icon (address, theme image name or image), a title,
// a red flag and the caller's own values. Archived as a JSON object.

#include <any>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <variant>

namespace ui {
class Image;
}

namespace kvr {

// The title that marks the grid's own add item.
inline constexpr const char* kAddIconTitleNameText = "AddIconTitleNameText";

class RVCollectionCellModel {
public:
    using Icon = std::variant<std::monostate, std::string, std::shared_ptr<ui::Image>>;

    static std::shared_ptr<RVCollectionCellModel> create() { return std::make_shared<RVCollectionCellModel>(); }

    std::optional<std::string> modelId;
    Icon iconName;
    std::optional<std::string> titleName;
    bool isSelected = false;
    bool isShowRedImg = false;
    std::shared_ptr<ui::Image> placeImg;  // not archived
    std::optional<std::string> htmlUrl;
    // The caller's payload; a text, whole number, real or flag survives archiving.
    std::any data;

    // Keys "ModelID", "IconName", "TitleName", "IsSelected", "IsShowRedImg", "HtmlUrl",
    // "data". An image icon is not archived (null).
    void encodeWithCoder(nlohmann::json& coder) const;
    // A fresh item; a key of the wrong kind leaves its field empty. nullptr for a coder
    // that is not an object.
    static std::shared_ptr<RVCollectionCellModel> initWithCoder(const nlohmann::json& coder);
};

using RVCollectionCellModelPtr = std::shared_ptr<RVCollectionCellModel>;

}  // namespace kvr
