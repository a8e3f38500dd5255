#pragma once
// The row model of the profile, password and settings lists. Cells never hold it: the
// screen fills a reused cell from it.

#include <cstdint>
#include <memory>
#include <string>

namespace kvr {

class DetailedInformationCellModel {
public:
    static std::shared_ptr<DetailedInformationCellModel> create() {
        return std::make_shared<DetailedInformationCellModel>();
    }
    // A settings row: code 1 and the disclosure arrow unless told otherwise.
    static std::shared_ptr<DetailedInformationCellModel> settingRow(const std::string& title,
                                                                    const std::string& detailText = "",
                                                                    std::int64_t accessoryType = 1);

    std::string title;
    // The value at the right; screens put their own placeholder here when it is empty.
    std::string detailText;
    std::string iconURL;
    std::string extText;
    // 0 the value text; anything else the icon view (1 loaded from iconURL).
    std::int64_t cellRightViewStyle = 0;
    std::int64_t infornationType = 0;
    // The platform's accessory kinds: 0 none, 1 disclosure, 2 detail disclosure, 3 check, 4 detail.
    std::int64_t accessoryType = 0;
    bool editable = false;
    bool isSelected = false;
};

using DetailedInformationCellModelPtr = std::shared_ptr<DetailedInformationCellModel>;

}  // namespace kvr
