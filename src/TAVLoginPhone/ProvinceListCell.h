#pragma once
// The row of the tablet school pickers: one title (a province, a city or a school), an
// arrow at the right and its own separator line.

#include <memory>
#include <string>

#include "Platform/UI/TableViewCell.h"

namespace ui {
class ImageView;
}

namespace kvr {

class CityModel;
class ProvinceModel;
class SchoolModel;

class ProvinceListCell : public ui::TableViewCell {
public:
    static std::shared_ptr<ProvinceListCell> create(const std::string& reuseIdentifier) {
        return ui::make<ProvinceListCell>(ui::TableViewCellStyle::Default, reuseIdentifier);
    }

    const std::shared_ptr<ui::Label>& listTitleLbale() const { return listTitleLbale_; }
    const std::shared_ptr<ProvinceModel>& provinceModel() const { return provinceModel_; }
    void setProvinceModel(std::shared_ptr<ProvinceModel> province);
    const std::shared_ptr<CityModel>& cityModel() const { return cityModel_; }
    void setCityModel(std::shared_ptr<CityModel> city);
    const std::shared_ptr<SchoolModel>& schoolModel() const { return schoolModel_; }
    void setSchoolModel(std::shared_ptr<SchoolModel> school);

protected:
    ProvinceListCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
        : ui::TableViewCell(style, reuseIdentifier) {}
    void init() override;

private:
    std::shared_ptr<ui::Label> listTitleLbale_;
    std::shared_ptr<ui::ImageView> arrowImageView_;
    std::shared_ptr<ProvinceModel> provinceModel_;
    std::shared_ptr<CityModel> cityModel_;
    std::shared_ptr<SchoolModel> schoolModel_;
};

}  // namespace kvr
