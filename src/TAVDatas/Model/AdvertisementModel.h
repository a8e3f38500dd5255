#pragma once
// One ad: course-home banners (type 1), booking-page banners (type 2) or the launch
// ad (type 3). Rows live in "AdvertisementTable": the launch ad's in the public
// database, shared by every user, the banners in the signed-in user's database. The
// database follows the row's own type, so ads of different types can be read and
// written at the same time.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class AdvertisementModel : public BaseModel {
public:
    static constexpr std::int64_t kHomeBanner = 1;
    static constexpr std::int64_t kBookingBanner = 2;
    static constexpr std::int64_t kLaunchAd = 3;

    static std::shared_ptr<AdvertisementModel> create() { return std::make_shared<AdvertisementModel>(); }
    // The table in the user's database (types 1 and 2 and any other).
    static const ModelSchema& schema();
    // The same table in the public database (type 3).
    static const ModelSchema& publicSchema();
    static bool isInPublicDbForType(std::int64_t adType) { return adType == kLaunchAd; }
    static const ModelSchema& schemaForType(std::int64_t adType) {
        return isInPublicDbForType(adType) ? publicSchema() : schema();
    }
    const ModelSchema& modelSchema() const override { return schemaForType(adType_); }

    KVR_PROPERTY(OptText, adId, setAdId);
    KVR_PROPERTY(OptText, adUrl, setAdUrl);
    KVR_PROPERTY(OptText, imgUrl, setImgUrl);
    KVR_PROPERTY(std::uint64_t, status, setStatus);
    KVR_PROPERTY(bool, isClosed, setIsClosed);
    KVR_PROPERTY(std::int64_t, adType, setAdType);
    KVR_PROPERTY(std::int64_t, duration, setDuration);
    KVR_PROPERTY(bool, canSkip, setCanSkip);

public:
    // Same object, or the same id and matching addresses (two blank addresses match).
    // An ad without an id equals only itself.
    bool isEqual(const AdvertisementModel& other) const;

    // The archive: the ad's JSON text under "AdvertisementModel".
    static std::shared_ptr<AdvertisementModel> initWithCoder(const nlohmann::json& coder);
};

}  // namespace kvr
