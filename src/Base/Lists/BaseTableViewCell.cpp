#include "Base/Lists/BaseTableViewCell.h"

namespace kvr {

std::shared_ptr<BaseTableViewCell> BaseTableViewCell::create() {
    auto cell = ui::make<BaseTableViewCell>(ui::TableViewCellStyle::Default, std::string());
    cell->initPlain();
    return cell;
}

void BaseTableViewCell::initPlain() {
    viewSize_ = frame().size;
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

}  // namespace kvr
