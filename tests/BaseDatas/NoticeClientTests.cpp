// Server time, the update check, and which common notice is shown.

#include "ReferenceFixture.h"

#include "BaseDatas/DAL/SQLiteMapper.h"
#include "BaseDatas/Helper/KeyValueService.h"
#include "BaseDatas/Model/AppUploadModel.h"
#include "BaseDatas/Model/CommonNoticeModel.h"

namespace kvr::testing {
namespace {

using NoticeClient = ReferenceFixture;

constexpr double kDay = 24 * 3600;

// The number of buttons matters as much as the type. An upgrade (type 1) with one button is shown
// again even on the day it was shown, while one with two buttons is not.
json notice(const std::string& id, int type, int buttons) {
    json list = json::array();
    for (int i = 0; i < buttons; ++i) list.push_back({{"action", i + 1}, {"link", "https://example.invalid/" + id}});
    return {{"noticeId", id}, {"type", type}, {"title", "t" + id}, {"buttons", list}};
}

TEST_F(NoticeClient, ServerTimeMustBePositive) {
    struct Case {
        json bizData;
        bool ok;
        std::int64_t value;
    };
    // Zero, a negative number and a missing key all fail. A number sent as text is accepted, and
    // 1797328800123 does not fit in 32 bits, so a narrower type anywhere on the way would change
    // it.
    for (auto& c : std::vector<Case>{{{{"systemCurrTime", 0}}, false, 0},
                                     {{{"systemCurrTime", -5}}, false, 0},
                                     {json::object(), false, 0},
                                     {{{"systemCurrTime", 1}}, true, 1},
                                     {{{"systemCurrTime", "1797328800123"}}, true, 1797328800123}}) {
        route("system/time", replyJson("0000000", c.bizData));
        auto h = heard<std::int64_t>();
        client_->requestSystemTimeSuccessFailure(onStart(h), onSuccess(h), onFailure(h));
        // Checked before settle: the start callback has to have run by the time the request call
        // returns.
        EXPECT_EQ(h->starts, 1);
        ASSERT_TRUE(settle(h)) << c.bizData;
        EXPECT_EQ(h->successes, c.ok ? 1 : 0) << c.bizData;
        if (c.ok)
            EXPECT_EQ(h->value, c.value);
        else
            EXPECT_EQ(h->failure, "读取数据异常") << c.bizData;
    }
}

TEST_F(NoticeClient, UpdateCheckMapsTheWholeObject) {
    // needForce arrives as the number 0 and must read as false. content is not sent and must come
    // out as no value, not as a failed mapping.
    route("baseData/checkNewVersion",
          replyJson("0000000", json{{"hasNew", true}, {"needForce", 0}, {"title", "3.2"}, {"downloadUrl", "u"}}));
    auto h = heard<std::shared_ptr<AppUploadModel>>();
    client_->requestAppHasUpdateInfoStartSuccessFailure(nullptr, onSuccess(h), onFailure(h));
    ASSERT_TRUE(settle(h));
    ASSERT_TRUE(h->value) << h->failure;
    EXPECT_TRUE(h->value->hasNew());
    EXPECT_FALSE(h->value->needForce());
    EXPECT_EQ(h->value->title().value_or(""), "3.2");
    EXPECT_FALSE(h->value->content());

    // An object where a flag belongs makes the entire reply fail; treating it as false would hide
    // a broken reply as "no update".
    route("baseData/checkNewVersion", replyJson("0000000", json{{"hasNew", {{"a", 1}}}}));
    auto bad = heard<std::shared_ptr<AppUploadModel>>();
    client_->requestAppHasUpdateInfoStartSuccessFailure(nullptr, onSuccess(bad), onFailure(bad));
    ASSERT_TRUE(settle(bad));
    EXPECT_EQ(bad->failure, "读取数据异常");
}

TEST_F(NoticeClient, ChoosesTheNoticeToShow) {
    struct Stored {
        json notice;
        double ageSeconds;  // how long ago it was shown
    };
    struct Case {
        const char* name;
        std::vector<Stored> stored;
        std::vector<json> reply;  // a list, also of one notice (braces around one json copy it)
        bool onlyUpgrade;
        std::uint64_t role;  // 0: signed out
        std::string chosen;  // "" none
    };
    // The types used here are 1 for an upgrade, 2 for an advert and 3 for a general notice.
    const json general = notice("A", 3, 2), upgrade = notice("U", 1, 2), hard = notice("H", 1, 1);
    const json advert = notice("AD", 2, 1);
    // Upgrades are looked at first, wherever they stand in the reply. For {general, upgrade}, U
    // wins if it was never shown or was last shown a day ago; if it was shown today, the choice
    // falls to A, or to nothing when only upgrades are wanted. A general notice is shown once, so
    // even 30 days later it does not return. Adverts are dropped for roles 1 and 3 before the
    // choice.
    std::vector<Case> cases = {
        {"upgrade shown today: general", {{upgrade, 0}}, {general, upgrade}, false, 0, "A"},
        {"upgrade shown today, upgrades only", {{upgrade, 0}}, {general, upgrade}, true, 0, ""},
        {"upgrade shown yesterday", {{upgrade, kDay}}, {general, upgrade}, false, 0, "U"},
        {"hard upgrade even when shown today", {{hard, 0}}, {general, hard}, true, 0, "H"},
        {"upgrade never shown wins over general", {}, {general, upgrade}, false, 0, "U"},
        {"general shown once", {{general, 30 * kDay}}, {general}, false, 0, ""},
        {"general pass takes any type", {{upgrade, 0}}, {upgrade, general}, false, 0, "A"},
        {"advert for a student", {}, {advert}, false, 4, "AD"},
        {"advert dropped for a teacher", {}, {advert}, false, 1, ""},
        {"advert dropped for an assistant", {}, {advert}, false, 3, ""},
        {"teacher still gets a general notice", {}, {general, advert}, false, 1, "A"},
        {"no items", {}, {}, false, 0, ""},
        {"broken element dropped", {}, {"x", {{"noticeId", "B"}, {"type", "nope"}}, general}, false, 0, "A"},
    };
    for (auto& c : cases) {
        // All cases share one table, so a notice stored by an earlier case would otherwise count
        // as shown in this one.
        SQLiteMapper::clearTable(CommonNoticeModel::schema());
        for (auto& s : c.stored) {
            auto model = BaseModel::modelWithJson<CommonNoticeModel>(s.notice);
            ASSERT_TRUE(model) << c.name;
            // The sign is turned because the age counts backwards: kDay puts the date 24 hours
            // before now.
            model->setDt(pf::Date::dateWithTimeIntervalSinceNow(-s.ageSeconds));
            ASSERT_TRUE(client_->saveNoticeIdToDb(model)) << c.name;
        }
        // Signing out first keeps a case with role 0 from running as the user of the case before
        // it.
        VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
        if (c.role) signIn("u" + std::to_string(c.role), c.role);
        route("baseData/getNotice", items(json(c.reply)));
        auto h = heard<std::shared_ptr<CommonNoticeModel>>();
        client_->requestCommonNoticeStartOnlyCheckUpgradeSuccessFailure(onStart(h), c.onlyUpgrade, onSuccess(h),
                                                                        onFailure(h));
        EXPECT_EQ(h->starts, 1) << c.name;
        ASSERT_TRUE(settle(h)) << c.name;
        // Having nothing to show is still a success, reported with a null model, so callers must
        // test the value and not wait for a failure.
        ASSERT_EQ(h->successes, 1) << c.name << ": " << h->failure;
        // The "?" keeps a chosen notice that lacks an id from passing as no notice.
        EXPECT_EQ(h->value ? h->value->noticeId().value_or("?") : "", c.chosen) << c.name;
    }
}

TEST_F(NoticeClient, AbsentItemsIsNothingToShow) {
    // Unlike the server time, whose missing key is a failure, a missing list is read as an empty
    // one.
    route("baseData/getNotice", replyJson("0000000", json::object()));
    auto h = heard<std::shared_ptr<CommonNoticeModel>>();
    client_->requestCommonNoticeStartOnlyCheckUpgradeSuccessFailure(nullptr, false, onSuccess(h), onFailure(h));
    ASSERT_TRUE(settle(h));
    EXPECT_EQ(h->successes, 1);
    EXPECT_FALSE(h->value);
}

TEST_F(NoticeClient, StoredNoticesAndTheKeyValueRecord) {
    auto model = BaseModel::modelWithJson<CommonNoticeModel>(notice("N9", 1, 2));
    ASSERT_TRUE(model);
    EXPECT_FALSE(client_->getCommonNoticeModelInDbByNoticeId("N9"));
    // A null model may be shown. The result of a lookup that found nothing can therefore be passed
    // straight in, and a notice that was never stored passes the check.
    EXPECT_TRUE(client_->canBeAlertNoticeModel(nullptr));
    ASSERT_TRUE(client_->saveNoticeIdToDb(model));
    auto stored = client_->getCommonNoticeModelInDbByNoticeId("N9");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->buttons().size(), 2u);
    EXPECT_TRUE(client_->canBeAlertNoticeModel(stored)) << "an upgrade without a date may show again";

    // A notice without an id counts as already existing, so it cannot be taken for a new one.
    EXPECT_TRUE(client_->isExistNoticeIdInDb(std::nullopt));
    EXPECT_TRUE(client_->isExistNoticeIdInDb(std::string()));
    // N9 was saved to the notice table above, yet the answer is no: this check reads a separate
    // key-value record, stored under "Pref_Notice_" followed by the id. The two stores are not
    // kept in step, so saving to one does not change what the other reports.
    EXPECT_FALSE(client_->isExistNoticeIdInDb(std::string("N9")));
    ASSERT_TRUE(KeyValueService::saveWithKeyStringVal("Pref_Notice_N9", "N9"));
    EXPECT_TRUE(client_->isExistNoticeIdInDb(std::string("N9")));
}

}  // namespace
}  // namespace kvr::testing
