// Service-client base, the user client's signatures and the small shared models.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BaseDatas/Helper/DataConfig.h"
#include "BaseDatas/Model/FileUploadModel.h"
#include "BaseDatas/Model/FileUploadParam.h"
#include "BaseDatas/Model/ImageModel.h"
#include "BaseDatas/Model/NameValueModel.h"
#include "BaseDatas/Model/PullParams.h"
#include "BaseDatas/Model/ThirdLoginParam.h"
#include "BaseDatas/Module/CommonalityModuleData.h"
#include "BaseDatas/Module/UserModuleData.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Testing/Testing.h"

namespace kvr {
namespace {

using nlohmann::json;

TEST(BaseModuleData, SignaturesAreLowerHexMd5OfTheirParts) {
    // Digests of known texts.
    EXPECT_EQ(BaseModuleData::stringWithMD5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(BaseModuleData::stringWithMD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(BaseModuleData::stringWithMD5(std::string("abc\0def", 7)), "900150983cd24fb0d6963f7d28e17f72");

    pf::Config::shared().mergeText(R"({"security":{"signPrefix":"ab","test":{"appSecret":"c"}}})");
    EXPECT_EQ(BaseModuleData::getSingKeyValue(), "900150983cd24fb0d6963f7d28e17f72");
    pf::Config::shared().mergeText(R"({"security":{"production":{"appSecret":"zzz"}}})");
    EXPECT_NE(DataConfig::appSecretFor(true), DataConfig::appSecretFor(false));

    // The sign-in signature joins its parts without separators, the time in decimal.
    std::string sign = UserModuleData::getSignWithUsernamePasswordAppIdTsSecretKey("a", "p", "kvr", 1700, "S");
    EXPECT_EQ(sign, BaseModuleData::stringWithMD5("apkvr1700S"));
    EXPECT_NE(sign, UserModuleData::getSignWithUsernamePasswordAppIdTsSecretKey("a", "p", "kvr", 1701, "S"));
    EXPECT_EQ(UserModuleData::getSignWithUsernamePasswordAppIdTsSecretKey("138", "", "", 5, "S"),
              BaseModuleData::stringWithMD5("1385S"));
}

TEST(BaseModuleData, ClientsAreSingleInstances) {
    auto user = UserModuleData::sharedUserModuleData();
    EXPECT_EQ(user, UserModuleData::sharedUserModuleData());
    EXPECT_EQ(UserModuleData::create(), nullptr);
    EXPECT_EQ(CommonalityModuleData::sharedCommonalityModuleData(), CommonalityModuleData::sharedCommonalityModuleData());
    EXPECT_EQ(CommonalityModuleData::create(), nullptr);
    EXPECT_NE(static_cast<void*>(user.get()),
              static_cast<void*>(CommonalityModuleData::sharedCommonalityModuleData().get()));
    EXPECT_EQ(user->getRequstPath("loginByUid"), "user/loginByUid");
    EXPECT_EQ(CommonalityModuleData::sharedCommonalityModuleData()->getRequstPath("getGrade"), "baseData/getGrade");
}

TEST(BaseModuleData, MenuConversionAndAccountName) {
    auto items = BaseModuleData::conversionMenuListDataWith(json::array({json{{"全部类型", 0}}, json{{"试听课", 1}}}));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->name(), "全部类型");
    EXPECT_EQ(items[0]->modelId(), 0);
    EXPECT_EQ(items[1]->name(), "试听课");
    EXPECT_EQ(items[1]->modelId(), 1);

    ASSERT_TRUE(pf::AppFolders::setHome(pf::testing::freshDirectory("BaseDatas/AccountNo")));
    EXPECT_FALSE(BaseModuleData::getAccountNo());
    pf::UserDefaults::standardUserDefaults().setStringForKey("13800000000", "userName");
    EXPECT_EQ(BaseModuleData::getAccountNo(), std::optional<std::string>("13800000000"));
}

TEST(SharedModels, JsonForms) {
    auto image = BaseModel::modelWithJson<ImageModel>(json{{"original", "o"}, {"thumbnail", "t"}});
    ASSERT_TRUE(image);
    EXPECT_EQ(image->thumb(), "t");
    json out = image->toDictionary();
    EXPECT_EQ(out["thumbnail"], "t");
    EXPECT_FALSE(out.contains("thumb"));
    EXPECT_EQ(ImageModel::create()->original(), "");

    auto item = BaseModel::modelWithJson<NameValueModel>(json{{"id", 5}, {"name", "全部"}});
    ASSERT_TRUE(item);
    EXPECT_EQ(item->modelId(), 5);
    EXPECT_EQ(item->toDictionary()["id"], 5);
    EXPECT_FALSE(BaseModel::modelWithJson<NameValueModel>(json{{"name", "x"}}));

    json record = {{"fileName", "a"}, {"fileSize", 1}, {"fileType", "t"}, {"fileUrl", "u"}, {"userId", "1"}};
    EXPECT_TRUE(BaseModel::modelWithJson<FileUploadModel>(record));
    record.erase("userId");
    EXPECT_FALSE(BaseModel::modelWithJson<FileUploadModel>(record)) << "every field is required";

    auto page = PullParams::create();
    page->setPageNo(2);
    page->setPageSize(20);
    EXPECT_EQ(page->toDictionary(), (json{{"pageNo", 2}, {"pageSize", 20}}));

    auto third = ThirdLoginParam::create();
    third->setOpenId("oid");
    third->setType(2);
    json coder;
    third->encodeWithCoder(coder);
    auto back = ThirdLoginParam::initWithCoder(coder);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->openId(), std::optional<std::string>("oid"));
    EXPECT_EQ(back->type(), 2);
    EXPECT_FALSE(back->nickname());
    EXPECT_FALSE(back->headImg());
    EXPECT_FALSE(ThirdLoginParam::initWithCoder(json{{"ThirdLoginParam", "{broken"}}));
}

TEST(SharedModels, MimeTypesOfFileKinds) {
    std::vector<std::pair<std::uint64_t, const char*>> table = {
        {0, "image/jpeg"}, {1, "image/png"}, {2, "image/gif"}, {3, "text/plain"}, {4, "text/xml"},
        {5, "video/mpeg"}, {6, "video/3gp"}, {7, "video/mp4"}, {8, "application/xhtml+xml"},
        {9, "application/zip"}, {10, "application/pdf"}, {11, "application/msword"},
        {12, "application/vnd.ms-powerpoint"}, {13, "image/jpeg"}};
    for (auto& [kind, mime] : table) EXPECT_EQ(FileUploadParam::getFileMineTypeString(kind), mime) << kind;
}

}  // namespace
}  // namespace kvr
