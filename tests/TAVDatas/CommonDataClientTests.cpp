// The common-data client against a loopback app server: ads of the three types and
// their table in the public and the user's database, the filter lists and help pages.

#include <optional>

#include "BaseDatas/ClientFixture.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageCache.h"
#include "Platform/UI/ImageDownloader.h"
#include "TAVDatas/Model/AdvertisementModel.h"
#include "TAVDatas/Model/CommonGradeAndSubject.h"
#include "TAVDatas/Module/TAVCommonModuleData.h"

namespace kvr::testing {
namespace {

using AdList = TAVCommonModuleData::AdList;

// Page and picture are optional so that a case can tell an absent address from an empty or blank
// one. The type defaults to 1, the home banners.
std::shared_ptr<AdvertisementModel> ad(const std::string& id, std::optional<std::string> adUrl,
                                       std::optional<std::string> imgUrl, std::int64_t type = 1) {
    auto a = AdvertisementModel::create();
    a->setAdId(id);
    a->setAdUrl(std::move(adUrl));
    a->setImgUrl(std::move(imgUrl));
    a->setAdType(type);
    return a;
}

// Reduces a list to its ids in their given order, so one comparison covers count, order and
// identity. A missing id shows up as "" instead of being skipped.
std::vector<std::string> idsOf(const AdList& list) {
    std::vector<std::string> ids;
    for (auto& a : list) ids.push_back(a->adId().value_or(""));
    return ids;
}

// Adds to the client fixture a way to run one ad request to its end and to place pictures in the
// image cache, which launch ads depend on.
class CommonDataClient : public ClientFixture {
protected:
    void SetUp() override {
        ClientFixture::SetUp();
        // The base SetUp cannot end this one, so a skip or a fatal failure there is checked before
        // the client is fetched.
        if (IsSkipped() || HasFatalFailure()) return;
        client_ = TAVCommonModuleData::sharedTAVCommonModuleData();
    }
    void TearDown() override {
        // The image cache is shared by the whole process. A picture left in it would make a later
        // launch ad count as ready, so each key stored by a test is removed here.
        for (auto& key : cachedPictures_) ui::ImageCache::sharedImageCache().removeImageForKey(key, false);
        ClientFixture::TearDown();
    }

    // Every success and the failure of one ad request, once its reply was handled.
    struct AdCalls {
        // A list and not a single value, because the number of calls matters: a launch ad must
        // report success once, not again when the reply arrives.
        std::vector<AdList> successes;
        std::optional<std::string> failure;
    };
    // Sets the reply and then sends the request. It replaces the current route, so a prepared
    // failure reply needs requestAdsAsRouted instead.
    std::shared_ptr<AdCalls> requestAds(std::int64_t type, const json& items, RequestTaskPtr* taskOut = nullptr) {
        route("baseData/adlist", replyJson("0000000", {{"items", items}}));
        return requestAdsAsRouted(type, taskOut);
    }
    // Sends the request against whatever reply is routed at the moment and returns what the
    // callbacks recorded.
    std::shared_ptr<AdCalls> requestAdsAsRouted(std::int64_t type, RequestTaskPtr* taskOut = nullptr) {
        // Shared with both callbacks, which hold their own copy of the pointer, so the record
        // stays valid however long the client keeps them.
        auto calls = std::make_shared<AdCalls>();
        auto task = client_->requestAdvertisementWithStartSuccessFailure(
            type, nullptr, [calls](const AdList& list) { calls->successes.push_back(list); },
            [calls](const std::string& text) { calls->failure = text; });
        // A finished task may still have callbacks queued on the main queue. Draining it
        // afterwards lets them run before the record is read.
        EXPECT_TRUE(waitFor([&] { return task->isFinished(); }));
        pf::testing::drainMain();
        if (taskOut) *taskOut = task;
        return calls;
    }

    // Makes a picture count as loaded without a download. The address is the cache key, so it must
    // be the same string as the ad's imgUrl.
    void cachePicture(const std::string& url) {
        ui::Bitmap bitmap;
        bitmap.width = bitmap.height = 2;
        // Four pixels for a bitmap of 2 by 2; the count has to agree with width times height.
        bitmap.pixels.assign(4, 0xFFFFFFFFu);
        ui::ImageCache::sharedImageCache().storeImageForKey(ui::Image::imageWithBitmap(std::move(bitmap)), url, false);
        // Remembered so that TearDown can remove it.
        cachedPictures_.push_back(url);
    }

    // Addresses on the fixture's server: a prefetch of them ends at once, never leaving
    // the machine.
    std::string picture(const std::string& name) const { return server_->baseUrl() + "/img/" + name; }

    std::shared_ptr<TAVCommonModuleData> client_;
    std::vector<std::string> cachedPictures_;
};

TEST_F(CommonDataClient, AdRequestCarriesTheSectionOnlyWhileSignedIn) {
    requestAds(2, json::array());
    // The whole object is compared, so a sectionId sent while signed out would fail the check.
    EXPECT_EQ(ownFields(seenAt("baseData/adlist").back().fields), json({{"type", 2}}));
    auto user = signInWithDb("40001");
    // Set on the user after signing in, so the request must read the section at the time it is
    // sent.
    user->setSectionId(2);
    requestAds(1, json::array());
    EXPECT_EQ(ownFields(seenAt("baseData/adlist").back().fields), json({{"type", 1}, {"sectionId", 2}}));
}

// Walks one user's home banners through a whole life: stored, closed, kept closed while the server
// repeats them, and reopened by a new ad. The steps share one table, so their order matters.
TEST_F(CommonDataClient, HomeBannersStayAwayWhileTheSameOnesAreClosed) {
    signInWithDb("40001");
    // The three ads cover the states used below: A has an empty page, B a real one, and C has none
    // and arrives already closed.
    const json a = {{"adId", "A"}, {"adUrl", ""}, {"imgUrl", picture("a.png")}, {"status", 1}};
    const json b = {{"adId", "B"}, {"adUrl", "http://page/b"}, {"imgUrl", picture("b.png")}};
    const json c = {{"adId", "C"}, {"imgUrl", picture("c.png")}, {"isClosed", true}};

    // An element without an id is dropped; the others are stored with the asked type.
    auto calls = requestAds(1, json::array({a, json{{"imgUrl", "x"}}, b}));
    ASSERT_EQ(calls->successes.size(), 1u);
    EXPECT_EQ(idsOf(calls->successes[0]), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(calls->successes[0][0]->adType(), 1);
    EXPECT_EQ(calls->successes[0][0]->status(), 1u);
    EXPECT_EQ(idsOf(client_->getLocalAdverisementModelList(1)), (std::vector<std::string>{"A", "B"}));

    client_->closeTheAdverisementWithAdType(1);
    // The loop would pass on an empty list, but the check before the closing has shown that two
    // rows are stored.
    for (auto& stored : client_->getLocalAdverisementModelList(1)) EXPECT_TRUE(stored->isClosed());

    struct Case {
        const char* name;
        json items;
        std::vector<std::string> delivered;
        std::vector<std::string> stored;
        bool storedClosed;
    };
    // Only the page differs from A, " \n" against "". Both count as no page, so this is still the
    // same ad.
    json aBlankPage = a;
    aBlankPage["adUrl"] = " \n";
    // The cases run in turn on the same table. The first three must leave A and B closed for the
    // next one; the last replaces the rows and so has to stay at the end.
    std::vector<Case> cases = {
        {"same ads in another order, blank pages match", json::array({b, aBlankPage}), {}, {"A", "B"}, true},
        {"fewer of the same", json::array({b}), {}, {"A", "B"}, true},
        {"empty reply", json::array(), {}, {"A", "B"}, true},
        {"one new ad replaces the rows", json::array({a, b, c}), {"A", "B", "C"}, {"A", "B", "C"}, false},
    };
    for (const auto& k : cases) {
        calls = requestAds(1, k.items);
        // Success comes once in each case, with an empty list when there is nothing to show, so a
        // caller can rely on being called.
        ASSERT_EQ(calls->successes.size(), 1u) << k.name;
        EXPECT_EQ(idsOf(calls->successes[0]), k.delivered) << k.name;
        auto stored = client_->getLocalAdverisementModelList(1);
        EXPECT_EQ(idsOf(stored), k.stored) << k.name;
        // Guards the access to the first element below.
        ASSERT_FALSE(stored.empty());
        EXPECT_EQ(stored[0]->isClosed(), k.storedClosed) << k.name;
    }
    // The server's own closed flag is kept on replacement.
    EXPECT_TRUE(client_->getLocalAdverisementModelList(1)[2]->isClosed());

    // A changed picture address is a new ad, even with fewer ads than the cache.
    client_->closeTheAdverisementWithAdType(1);
    // Earlier a reply of B alone was a subset of the cache and changed nothing. With another
    // picture it matches no stored row, so it is delivered and takes the place of all three rows.
    json bMoved = b;
    bMoved["imgUrl"] = picture("b2.png");
    calls = requestAds(1, json::array({bMoved}));
    // at(0) throws when there was no success, so the test fails instead of reading past the end.
    EXPECT_EQ(idsOf(calls->successes.at(0)), std::vector<std::string>{"B"});
    EXPECT_EQ(idsOf(client_->getLocalAdverisementModelList(1)), std::vector<std::string>{"B"});
}

// With no rows stored an empty reply has nothing to protect and nothing to write: success still
// comes, with an empty list, and the table stays empty.
TEST_F(CommonDataClient, EmptyHomeBannersWithoutACacheStoreNothing) {
    signInWithDb("40001");
    auto calls = requestAds(1, json::array());
    ASSERT_EQ(calls->successes.size(), 1u);
    EXPECT_TRUE(calls->successes[0].empty());
    EXPECT_TRUE(client_->getLocalAdverisementModelList(1).empty());
}

// A launch ad is delivered from what an earlier request stored, while the reply only prepares the
// next start. Each step below is one start and builds on the rows the previous one left.
TEST_F(CommonDataClient, LaunchAdComesFromThePreviousStartOnceItsPictureIsCached) {
    signInWithDb("40001");
    const std::string first = picture("launch1.png");
    // Nothing cached: success at once with none, and never again although ads arrive.
    bool startedBeforeSuccess = false;
    bool started = false;
    std::vector<AdList> successes;
    route("baseData/adlist",
          replyJson("0000000", {{"items", json::array({{{"adId", "L1"}, {"imgUrl", first}, {"duration", 5},
                                                          {"canSkip", true}}})}}));
    // Called directly and not through requestAds, which returns only after the reply: the order of
    // start and success, and the success during the call itself, could not be seen there.
    auto task = client_->requestAdvertisementWithStartSuccessFailure(
        3, [&] { started = true; },
        [&](const AdList& list) {
            // Copies the flag at the moment of success. Looking at started later would not tell
            // which callback came first.
            startedBeforeSuccess = started;
            successes.push_back(list);
        },
        nullptr);
    ASSERT_EQ(successes.size(), 1u) << "called synchronously";
    EXPECT_TRUE(startedBeforeSuccess);
    EXPECT_TRUE(successes[0].empty());
    ASSERT_TRUE(waitFor([&] { return task->isFinished(); }));
    pf::testing::drainMain();
    // L1 has arrived by now, yet the count is unchanged: the reply stores its ad without reporting
    // success a second time.
    EXPECT_EQ(successes.size(), 1u);

    // Cached now, but the picture is not in the image cache yet.
    auto calls = requestAds(3, json::array({{{"adId", "L1"}, {"imgUrl", first}}}));
    ASSERT_EQ(calls->successes.size(), 1u);
    // L1 is stored, but without its picture it is held back and the list is empty.
    EXPECT_TRUE(calls->successes[0].empty());

    cachePicture(first);
    // The success carries L1, stored before and now with its picture, although this very reply
    // brings L2.
    calls = requestAds(3, json::array({{{"adId", "L2"}, {"imgUrl", picture("launch2.png")}}}));
    ASSERT_EQ(calls->successes.size(), 1u);
    EXPECT_EQ(idsOf(calls->successes[0]), std::vector<std::string>{"L1"});
    // ... and the next start shows L2 once its picture is there.
    EXPECT_EQ(idsOf(client_->getLocalAdverisementModelList(3)), std::vector<std::string>{"L2"});

    // A failing reply still reaches failure after the early success.
    route("baseData/adlist", replyJson("2000001", nullptr, "暂不可用"));
    // requestAds would overwrite the failing route, so the request is sent as routed. The early
    // success and the later failure both reach the caller.
    calls = requestAdsAsRouted(3);
    EXPECT_EQ(calls->successes.size(), 1u);
    EXPECT_EQ(calls->failure, std::optional<std::string>("暂不可用"));
}

// Launch ads live in the public database and the other two types in the user's own. Switching
// between two users shows which rows follow the user.
TEST_F(CommonDataClient, LaunchAdsAreSharedByUsersAndBannersAreNot) {
    signInWithDb("40001");
    // The downloader is shared and counts across tests, so only the increase over this value says
    // anything.
    const auto before = ui::ImageDownloader::sharedDownloader().requestCount();
    requestAds(3, json::array({{{"adId", "L1"}, {"imgUrl", picture("l1.png")}}}));
    requestAds(2, json::array({{{"adId", "P1"}, {"imgUrl", picture("p1.png")}}}));
    requestAds(1, json::array({{{"adId", "H1"}, {"imgUrl", picture("h1.png")}}}));
    EXPECT_TRUE(waitFor([&] { return ui::ImageDownloader::sharedDownloader().requestCount() >= before + 2; }))
        << "the launch ad's and booking banners' pictures are prefetched";

    signInWithDb("40002");
    // The second user never asked for ads but sees L1, while both banner lists start empty.
    EXPECT_EQ(idsOf(client_->getLocalAdverisementModelList(3)), std::vector<std::string>{"L1"});
    EXPECT_TRUE(client_->getLocalAdverisementModelList(1).empty());
    EXPECT_TRUE(client_->getLocalAdverisementModelList(2).empty());

    // The table operations follow the type: clearing the user's banners leaves the
    // launch ad, and closing type 1 closes nothing of type 3.
    signInWithDb("40001");
    // Back with the first user, whose rows were kept while another one was signed in.
    EXPECT_EQ(idsOf(client_->getLocalAdverisementModelList(2)), std::vector<std::string>{"P1"});
    client_->closeTheAdverisementWithAdType(1);
    EXPECT_FALSE(client_->getLocalAdverisementModelList(3)[0]->isClosed());
    EXPECT_TRUE(client_->deleteAdverisementFormDbWithType(2));
    EXPECT_TRUE(client_->getLocalAdverisementModelList(2).empty());
    EXPECT_EQ(idsOf(client_->getLocalAdverisementModelList(1)), std::vector<std::string>{"H1"});

    // Saving keeps a row whose id is stored already under another type of that database.
    client_->saveAdverisementModelListToDb({ad("H1", std::string("http://other"), std::nullopt, 2),
                                            ad("P9", std::nullopt, std::nullopt, 2),
                                            ad("L9", std::nullopt, std::nullopt, 3)});
    // H1 came in as type 2 but is not listed there, since its id is already stored under type 1.
    // P9 and L9 are new and are added.
    EXPECT_EQ(idsOf(client_->getLocalAdverisementModelList(2)), std::vector<std::string>{"P9"});
    // The stored row kept its absent page, so the incoming H1 changed neither type nor address.
    EXPECT_FALSE(client_->getLocalAdverisementModelList(1)[0]->adUrl());
    // One call may mix types: L9 went to the public table by its own type and joined L1, because
    // saving adds rows and does not clear first.
    EXPECT_EQ(idsOf(client_->getLocalAdverisementModelList(3)), (std::vector<std::string>{"L1", "L9"}));
}

// Covers the two comparisons behind the banner rules, then the archive round trip of one ad.
TEST_F(CommonDataClient, AdEqualityAndTheCachedListComparison) {
    struct Case {
        const char* name;
        std::shared_ptr<AdvertisementModel> a, b;
        bool equal;
    };
    // The id, page and picture decide equality. Absent, empty and blank addresses count alike in
    // the pairs shown, letter case matters, and the type is ignored.
    std::vector<Case> cases = {
        {"same fields", ad("1", std::string("u"), std::string("i")), ad("1", std::string("u"), std::string("i")),
         true},
        {"empty and blank page", ad("1", std::string(""), std::string("i")), ad("1", std::string(" \n"), std::string("i")),
         true},
        {"absent and empty picture", ad("1", std::nullopt, std::nullopt), ad("1", std::nullopt, std::string("")),
         true},
        {"other id", ad("1", std::nullopt, std::nullopt), ad("2", std::nullopt, std::nullopt), false},
        {"blank against text", ad("1", std::string(" "), std::nullopt), ad("1", std::string("u"), std::nullopt),
         false},
        {"case differs", ad("1", std::string("U"), std::nullopt), ad("1", std::string("u"), std::nullopt), false},
        {"type does not count", ad("1", std::nullopt, std::nullopt, 1), ad("1", std::nullopt, std::nullopt, 2), true},
    };
    for (const auto& c : cases) {
        // Compared both ways, because a blank address may stand on either side and the answer must
        // not depend on it.
        EXPECT_EQ(c.a->isEqual(*c.b), c.equal) << c.name;
        EXPECT_EQ(c.b->isEqual(*c.a), c.equal) << c.name;
    }
    // Without an id an ad equals itself but not another empty ad, so two such ads are not taken
    // for the same one.
    auto noId = AdvertisementModel::create();
    EXPECT_TRUE(noId->isEqual(*noId));
    EXPECT_FALSE(noId->isEqual(*AdvertisementModel::create()));

    auto x = ad("X", std::nullopt, std::nullopt), y = ad("Y", std::nullopt, std::nullopt);
    // The question is whether every received ad is found in the local list, which is passed first.
    // An empty reply therefore matches, which is why it leaves closed banners alone.
    EXPECT_TRUE(TAVCommonModuleData::localAdListIsEquentServerList({x, y}, {}));
    EXPECT_TRUE(TAVCommonModuleData::localAdListIsEquentServerList({x, y}, {y, x}));
    EXPECT_TRUE(TAVCommonModuleData::localAdListIsEquentServerList({x}, {x, x})) << "one match per received ad";
    // One received ad without a match is enough for a no, and so is an empty local list against
    // one ad.
    EXPECT_FALSE(TAVCommonModuleData::localAdListIsEquentServerList({x}, {x, y}));
    EXPECT_FALSE(TAVCommonModuleData::localAdListIsEquentServerList({}, {x}));

    // The archive is the JSON text under the class name.
    auto archived = ad("Z", std::string("http://p"), std::string("http://i"), 3);
    archived->setCanSkip(true);
    json coder = json::object();
    archived->encodeWithCoder(coder);
    ASSERT_TRUE(coder.contains("AdvertisementModel"));
    auto back = AdvertisementModel::initWithCoder(coder);
    ASSERT_TRUE(back);
    // Equality ignores the type, so adType is checked separately below along with the skip flag.
    EXPECT_TRUE(back->isEqual(*archived));
    EXPECT_TRUE(back->canSkip());
    EXPECT_EQ(back->adType(), 3);
}

// One unusable element fails the whole reply here, unlike the ad list, which drops it and keeps
// the rest.
TEST_F(CommonDataClient, GradeAndSubjectListsMapAsAWhole) {
    const json grades = {{{"id", 7}, {"name", "七年级"}}, {{"id", 8}, {"name", "八年级"}}};
    const json subjects = {{{"id", 1}, {"name", "数学"}}};
    struct Case {
        const char* name;
        json bizData;
        std::optional<std::string> failure;
        std::size_t grades, subjects;
    };
    // A list that is missing counts as empty, but a grade without name fails even beside good
    // subjects. The counts of failing cases are not looked at.
    std::vector<Case> cases = {
        {"both lists", {{"grades", grades}, {"subjects", subjects}}, std::nullopt, 2, 1},
        {"no lists", json::object(), std::nullopt, 0, 0},
        {"a grade without name", {{"grades", {{{"id", 9}}}}, {"subjects", subjects}}, "数据解析失败", 0, 0},
        {"a subject without id", {{"subjects", {{{"name", "语文"}}}}}, "数据解析失败", 0, 0},
        {"no data object", nullptr, "数据解析失败", 0, 0},
    };
    for (const auto& c : cases) {
        route("baseData/getCommonGradeAndSubject", replyJson("0000000", c.bizData));
        std::shared_ptr<CommonGradeAndSubject> got;
        auto failure = awaitValue(got, [&](auto deliver, auto fail) {
            client_->requestCommonGradeAndSubjectStartSuccessFailure(nullptr, deliver, fail);
        });
        EXPECT_EQ(failure, c.failure) << c.name;
        // A failed request delivers no object, so the size checks apply to successes only.
        if (c.failure) continue;
        ASSERT_TRUE(got) << c.name;
        EXPECT_EQ(got->grades().size(), c.grades) << c.name;
        EXPECT_EQ(got->subjects().size(), c.subjects) << c.name;
    }
}

// A blank, null or missing address is a failure and not an empty result, so success comes with an
// address that has text in it.
TEST_F(CommonDataClient, HelpPageNeedsAUsableAddress) {
    struct Case {
        json bizData;
        std::optional<std::string> url;
    };
    std::vector<Case> cases = {
        {{{"url", "http://help/device.html"}}, std::string("http://help/device.html")},
        {{{"url", " \t"}}, std::nullopt},
        {{{"url", nullptr}}, std::nullopt},
        {json::object(), std::nullopt},
    };
    for (const auto& c : cases) {
        route("baseData/helpurl", replyJson("0000000", c.bizData));
        std::optional<std::string> url;
        auto failure = awaitValue(url, [&](auto deliver, auto fail) {
            client_->requestHtml5UrlWithTypeStartSuccessFailure(2, nullptr, deliver, fail);
        });
        // Stays empty when success was not called, so this also shows that the unusable values are
        // not delivered.
        EXPECT_EQ(url, c.url) << c.bizData.dump();
        if (!c.url) {
            EXPECT_EQ(failure, std::optional<std::string>("数据解析失败"));
        }
    }
    EXPECT_EQ(ownFields(seenAt("baseData/helpurl").back().fields), json({{"type", 2}}));
}

}  // namespace
}  // namespace kvr::testing
