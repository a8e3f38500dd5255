/*
 * Routes every ad operation by ad type: the type picks the database through schemaForType(), and
 * ofType() then narrows the work to that type's rows. The filter is still needed once the database
 * is chosen, because types 1 and 2 share one table: closing type 1 must leave the type 2 rows
 * alone.
 */
#include "TAVDatas/Dao/AdvertisementModelDao.h"

#include "BaseDatas/DAL/SQLiteMapper.h"
#include "TAVDatas/Model/AdvertisementModel.h"

namespace kvr {

namespace {

DbCondition ofType(std::int64_t adType) { return DbCondition::columnsEqual({{"adType", DbValue(adType)}}); }

}  // namespace

void AdvertisementModelDao::closeTheAdverisementWithAdType(std::int64_t adType) {
    SQLiteMapper::updateColumns(AdvertisementModel::schemaForType(adType), {{"isClosed", DbValue(true)}},
                                ofType(adType));
}

AdvertisementModelDao::AdList AdvertisementModelDao::getLocalAdverisementModelList(std::int64_t adType) {
    return SQLiteMapper::cast<AdvertisementModel>(
        SQLiteMapper::search(AdvertisementModel::schemaForType(adType), ofType(adType), "rowid"));
}

void AdvertisementModelDao::saveAdverisementModelListToDb(const AdList& list) {
    // Splits the list by database, since a transaction covers just one. With types 1, 3, 2 the
    // first pass stores 1 and 2 in the user's database and the second stores 3 in the public one.
    for (bool publicDb : {false, true}) {
        AdList part;
        // Null entries drop out here, so the insert loop can dereference freely. The test is the
        // one behind the ad's own modelSchema(), which keeps row and transaction on the same
        // database.
        for (const auto& ad : list)
            if (ad && AdvertisementModel::isInPublicDbForType(ad->adType()) == publicDb) part.push_back(ad);
        if (part.empty()) continue;
        const ModelSchema& schema = publicDb ? AdvertisementModel::publicSchema() : AdvertisementModel::schema();
        SQLiteMapper::inTransaction(schema, [&] {
            for (const auto& ad : part) SQLiteMapper::insertWhenAbsent(*ad);
            return true;
        });
    }
}

bool AdvertisementModelDao::deleteAdverisementFormDbWithType(std::int64_t adType) {
    return SQLiteMapper::deleteWhere(AdvertisementModel::schemaForType(adType), ofType(adType));
}

}  // namespace kvr
