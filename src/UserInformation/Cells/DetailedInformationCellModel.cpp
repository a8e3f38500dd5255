/*
 * Fills a new row model from the caller's title, value and accessory code; the remaining fields
 * keep their defaults, so the row shows its value text and no icon.
 */
#include "UserInformation/Cells/DetailedInformationCellModel.h"

namespace kvr {

std::shared_ptr<DetailedInformationCellModel> DetailedInformationCellModel::settingRow(const std::string& title,
                                                                                       const std::string& detailText,
                                                                                       std::int64_t accessoryType) {
    auto row = create();
    row->title = title;
    row->detailText = detailText;
    row->infornationType = 1;
    row->accessoryType = accessoryType;
    return row;
}

}  // namespace kvr
