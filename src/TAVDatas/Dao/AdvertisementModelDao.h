#pragma once
// The ad table: each operation works on the database of the ad type it is given.

#include <cstdint>
#include <memory>
#include <vector>

#include "TAVDatas/Dao/BaseModelDao.h"

namespace kvr {

class AdvertisementModel;

class AdvertisementModelDao : public BaseModelDao {
public:
    using AdList = std::vector<std::shared_ptr<AdvertisementModel>>;

    // Marks every ad of the type closed.
    static void closeTheAdverisementWithAdType(std::int64_t adType);
    // The ads of the type, in table order.
    static AdList getLocalAdverisementModelList(std::int64_t adType);
    // One transaction per database; an ad whose id is stored already (of any type)
    // leaves that row unchanged.
    static void saveAdverisementModelListToDb(const AdList& list);
    static bool deleteAdverisementFormDbWithType(std::int64_t adType);
};

}  // namespace kvr
