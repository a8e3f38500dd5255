#include "TAVLoginPhone/SchoolPickSupport.h"

#include "Base/RouteHelper.h"
#include "BaseDatas/Model/SchoolModel.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"

namespace kvr {

namespace SchoolPickSupport {

void routeChosenSchool(const std::shared_ptr<ui::ViewController>& from, const std::shared_ptr<SchoolModel>& school,
                       bool fromProfile) {
    // No screen of this system answers the second target: the route reports it and stops.
    const std::string target =
        fromProfile ? "MyDetailedInformationViewController" : "WriteStudentInformationViewControllerFor_iPhone";
    RouteHelper::navigationToVCWithSelfTargetNameHandlerParameterBlock(from, target, [school](RouteParameters& p) {
        p["schoolModel"] = school;
        p["navigationType"] = std::uint64_t(RouteNavigationFunction);
    });
}

void zeroSeparatorInsets(ui::TableView& table) {
    table.setSeparatorInset({0, 0, 0, 0});
}

void zeroSeparatorInsets(ui::TableViewCell& cell) {
    cell.setSeparatorInset({0, 0, 0, 0});
}

}  // namespace SchoolPickSupport

void SchoolLocationManager::deliverPlaces(const std::vector<LocatedPlace>& places) {
    if (!updating_) return;
    if (auto d = delegate_.lock()) d->locationManagerDidUpdateLocations(places);
}

}  // namespace kvr
