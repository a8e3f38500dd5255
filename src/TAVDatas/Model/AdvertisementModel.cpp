/*
 * Describes the ad's fields once and builds two schemas from them, one per database, then compares
 * and unarchives ads. The header's schemaForType() chooses between the two schemas, so a field
 * added to makeSchema() reaches both tables.
 */
#include "TAVDatas/Model/AdvertisementModel.h"

#include "RVUtils/NSCategory/NSStringCategory.h"

namespace kvr {

namespace {

ModelSchema makeSchema(bool publicDb) {
    using M = AdvertisementModel;
    // One field table for both databases; only the table's home differs.
    return ModelSchema::of<M>("AdvertisementModel", {
        {"adId", &M::adId, &M::setAdId, kRequired | kPrimaryKey},
        {"adUrl", &M::adUrl, &M::setAdUrl, kOptional},
        {"imgUrl", &M::imgUrl, &M::setImgUrl, kOptional},
        {"status", &M::status, &M::setStatus, kOptional},
        {"isClosed", &M::isClosed, &M::setIsClosed, kOptional},
        {"adType", &M::adType, &M::setAdType, kOptional},
        {"duration", &M::duration, &M::setDuration, kOptional},
        {"canSkip", &M::canSkip, &M::setCanSkip, kOptional},
    }, TableHooks::named("AdvertisementTable", publicDb));
}

// Unset and empty count as the same blank: unset against "" matches, "" against "a" does not. The
// texts are dereferenced only after both are known to be filled.
bool addressesMatch(const OptText& a, const OptText& b) {
    const bool blankA = NSStringCategory::isNullOrEmpty(a);
    const bool blankB = NSStringCategory::isNullOrEmpty(b);
    if (blankA || blankB) return blankA && blankB;
    return *a == *b;
}

}  // namespace

const ModelSchema& AdvertisementModel::schema() {
    // Allocated once and never deleted, so the reference stays valid even while other statics are
    // being destroyed at exit.
    static const ModelSchema& s = *new ModelSchema(makeSchema(false));
    return s;
}

const ModelSchema& AdvertisementModel::publicSchema() {
    static const ModelSchema& s = *new ModelSchema(makeSchema(true));
    return s;
}

bool AdvertisementModel::isEqual(const AdvertisementModel& other) const {
    if (this == &other) return true;
    if (!adId_ || !other.adId_) return false;
    // Status, closed flag, type, duration and skip flag are not compared, so a closed ad still
    // equals its open copy.
    return *adId_ == *other.adId_ && addressesMatch(adUrl_, other.adUrl_) && addressesMatch(imgUrl_, other.imgUrl_);
}

std::shared_ptr<AdvertisementModel> AdvertisementModel::initWithCoder(const nlohmann::json& coder) {
    // The user-database schema serves launch ads too, since the fields are identical. The result
    // is null if the decoded object is not an ad.
    return std::dynamic_pointer_cast<AdvertisementModel>(BaseModel::initWithCoder(schema(), coder));
}

}  // namespace kvr
