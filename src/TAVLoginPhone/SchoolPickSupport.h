#pragma once
// What the phone school pickers share: where a chosen school goes, the edge-to-edge
// separators of their tables, and the stand-in of the device's location manager with its
// reverse geocoder.

#include <memory>
#include <string>
#include <vector>

namespace ui {
class TableView;
class TableViewCell;
class ViewController;
}  // namespace ui

namespace kvr {

class SchoolModel;

namespace SchoolPickSupport {

// To the profile screen when the pick started there, else to the student-information form;
// both by route with {"schoolModel", "navigationType": 8}.
void routeChosenSchool(const std::shared_ptr<ui::ViewController>& from, const std::shared_ptr<SchoolModel>& school,
                       bool fromProfile);

// The school by route to a screen that fills it in: {"schoolModel", "navigationType": 8}. A
// target without a screen in this system is reported by the route and nothing happens.
void routeSchoolToTarget(const std::shared_ptr<ui::ViewController>& from, const std::string& target,
                         const std::shared_ptr<SchoolModel>& school);

// Zero separator insets and layout margins, so separators run edge to edge.
void zeroSeparatorInsets(ui::TableView& table);
void zeroSeparatorInsets(ui::TableViewCell& cell);

}  // namespace SchoolPickSupport

// One reverse-geocoded place of a location update.
struct LocatedPlace {
    std::string locality;
    std::string administrativeArea;
};

class SchoolLocationManagerDelegate {
public:
    virtual ~SchoolLocationManagerDelegate() = default;
    // The places the geocoder found for the update's last location (none: no result).
    virtual void locationManagerDidUpdateLocations(const std::vector<LocatedPlace>& places) = 0;
};

// The device's location manager and geocoder as the pickers use them. Nothing here reads
// a real position: the platform (or a test) hands in each update's geocoded places.
class SchoolLocationManager {
public:
    static std::shared_ptr<SchoolLocationManager> create() { return std::make_shared<SchoolLocationManager>(); }

    void setDelegate(const std::shared_ptr<SchoolLocationManagerDelegate>& delegate) { delegate_ = delegate; }
    void setDistanceFilter(double metres) { distanceFilter_ = metres; }
    double distanceFilter() const { return distanceFilter_; }
    void requestWhenInUseAuthorization() { authorizationAsked_ = true; }
    bool authorizationAsked() const { return authorizationAsked_; }
    void startUpdatingLocation() { updating_ = true; }
    void stopUpdatingLocation() { updating_ = false; }
    bool isUpdating() const { return updating_; }

    // An update: reaches the delegate only while updates run.
    void deliverPlaces(const std::vector<LocatedPlace>& places);

private:
    std::weak_ptr<SchoolLocationManagerDelegate> delegate_;
    double distanceFilter_ = 0;
    bool authorizationAsked_ = false;
    bool updating_ = false;
};

}  // namespace kvr
