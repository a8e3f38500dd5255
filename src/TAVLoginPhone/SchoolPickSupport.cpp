/*
 * Hands a picked school on to the next screen by route, sets separator insets to zero, and passes
 * located places to a delegate while updates run.
 */
#include "TAVLoginPhone/SchoolPickSupport.h"

#include "Base/Routing/RouteHelper.h"
#include "BaseDatas/Model/SchoolModel.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"

namespace kvr {

namespace SchoolPickSupport {

void routeChosenSchool(const std::shared_ptr<ui::ViewController>& from, const std::shared_ptr<SchoolModel>& school,
                       bool fromProfile) {
    routeSchoolToTarget(
        from, fromProfile ? "MyDetailedInformationViewController" : "WriteStudentInformationViewControllerFor_iPhone",
        school);
}

void routeSchoolToTarget(const std::shared_ptr<ui::ViewController>& from, const std::string& target,
                         const std::shared_ptr<SchoolModel>& school) {
    // The lambda captures the school by value, so it shares ownership for as long as the route
    // keeps the block.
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
    // Places handed in before startUpdatingLocation or after stopUpdatingLocation are dropped, not
    // queued.
    if (!updating_) return;
    // The delegate is held weakly, so an update after the screen has gone is ignored.
    if (auto d = delegate_.lock()) d->locationManagerDidUpdateLocations(places);
}

}  // namespace kvr
