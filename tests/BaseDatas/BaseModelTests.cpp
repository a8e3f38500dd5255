#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BaseDatas/Model/BaseModel.h"
#include "BaseDatas/Model/ListParam.h"
#include "Platform/Foundation/TimeZone.h"

using nlohmann::json;

namespace kvr {
namespace {

class SampleItem : public BaseModel {
public:
    static const ModelSchema& schema() {
        using M = SampleItem;
        static const ModelSchema s = ModelSchema::of<M>("SampleItem", {
            {"title", &M::title_},
            {"count", &M::count_, kOptional},
        });
        return s;
    }
    const ModelSchema& modelSchema() const override { return schema(); }
    KVR_PROPERTY(OptText, title, setTitle);
    KVR_PROPERTY(std::int64_t, count, setCount);
};

class Sample : public BaseModel {
public:
    static const ModelSchema& schema() {
        using M = Sample;
        static const ModelSchema s = ModelSchema::of<M>("Sample", {
            {"name", &M::name_},
            {"order", &M::order_, kOptional, "id"},
            {"flag", &M::flag_, kOptional},
            {"ratio", &M::ratio_, kOptional},
            {"when", &M::when_, kOptional},
            {"tags", &M::tags_, kOptional | kJson},
            {"item", &M::item_, kOptional},
            {"items", &M::items_, kOptional},
            {"secret", &M::secret_, kOptional | kNoJson},
        });
        return s;
    }
    const ModelSchema& modelSchema() const override { return schema(); }
    KVR_PROPERTY(OptText, name, setName);
    KVR_PROPERTY(std::uint64_t, order, setOrder);
    KVR_PROPERTY(bool, flag, setFlag);
    KVR_PROPERTY(double, ratio, setRatio);
    KVR_PROPERTY(OptDate, when, setWhen);
    KVR_PROPERTY(OptText, tags, setTags);
    KVR_PROPERTY(std::shared_ptr<SampleItem>, item, setItem);
    KVR_PROPERTY(std::vector<std::shared_ptr<SampleItem>>, items, setItems);
    KVR_PROPERTY(OptText, secret, setSecret);
};

class Single : public BaseModel {
public:
    static const ModelSchema& schema() {
        static const ModelSchema s = ModelSchema::of<Single>("Single", {{"a", &Single::a_}});
        return s;
    }
    const ModelSchema& modelSchema() const override { return schema(); }
    KVR_PROPERTY(std::int64_t, a, setA);
};

class BaseModelTest : public ::testing::Test {
protected:
    pf::TimeZoneScope zone_{"Asia/Shanghai"};
};

TEST_F(BaseModelTest, JsonRoundTripKeepsRenamedKeysNestedModelsAndLists) {
    json in = {{"name", "Li \"quoted\""}, {"id", 7},         {"flag", true},
               {"ratio", 0.25},           {"tags", {1, "x"}}, {"item", {{"title", "a"}, {"count", 2}}},
               {"items", {{{"title", "b"}}, {{"title", "c"}, {"count", 3}}}},
               {"when", "2024-03-05 08:09:10.123"}, {"secret", "never read"}};
    std::string error;
    auto m = BaseModel::modelWithJson<Sample>(in, &error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->order(), 7u);
    ASSERT_TRUE(m->item());
    EXPECT_EQ(m->item()->count(), 2);
    ASSERT_EQ(m->items().size(), 2u);
    EXPECT_EQ(m->items()[1]->title(), "c");
    EXPECT_FALSE(m->secret());

    json out = m->toDictionary();
    json expected = in;
    expected.erase("secret");
    expected["items"][0]["count"] = 0;  // numbers are always present in the dictionary form
    EXPECT_EQ(out, expected);
    EXPECT_FALSE(out.contains("order"));

    auto again = BaseModel::modelWithJsonText<Sample>(m->toJSONString());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->toDictionary(), out);
}

TEST_F(BaseModelTest, MissingOrNullRequiredFieldFailsAndNullOptionalIsAbsent) {
    std::string error;
    EXPECT_FALSE(BaseModel::modelWithJson<Sample>(json{{"id", 1}}, &error));
    EXPECT_NE(error.find("name"), std::string::npos);
    EXPECT_FALSE(BaseModel::modelWithJson<Sample>(json{{"name", nullptr}}));
    // A required field of a nested model counts too.
    EXPECT_FALSE(BaseModel::modelWithJson<Sample>(json{{"name", "n"}, {"item", {{"count", 1}}}}));

    auto m = BaseModel::modelWithJson<Sample>(json{{"name", "n"}, {"when", nullptr}, {"item", nullptr}});
    ASSERT_TRUE(m);
    EXPECT_FALSE(m->when());
    EXPECT_FALSE(m->item());
    EXPECT_EQ(m->toDictionary(), (json{{"name", "n"}, {"id", 0}, {"flag", false}, {"ratio", 0.0}}));
}

TEST_F(BaseModelTest, ValuesConvertByFieldTypeOrFailTheModel) {
    struct Case {
        json in;
        bool maps;
    };
    const Case cases[] = {
        {{{"name", 12}}, true},                       // number into text
        {{{"name", "n"}, {"id", "42"}}, true},        // number text into a number
        {{{"name", "n"}, {"id", "4x"}}, false},       // not a number
        {{{"name", {{"a", 1}}}}, false},              // dictionary into text
        {{{"name", "n"}, {"tags", "1,2"}}, false},    // text into a list
        {{{"name", "n"}, {"item", {1, 2}}}, false},   // list into a model
        {{{"name", "n"}, {"when", true}}, false},     // boolean into a date
        {{{"name", "n"}, {"when", "2024-03-05"}}, true},  // another date form: no date, still maps
    };
    for (auto& c : cases) EXPECT_EQ(bool(BaseModel::modelWithJson<Sample>(c.in)), c.maps) << c.in.dump();
    auto m = BaseModel::modelWithJson<Sample>(json{{"name", 12}, {"id", "42"}});
    EXPECT_EQ(m->name(), "12");
    EXPECT_EQ(m->order(), 42u);
    EXPECT_FALSE(BaseModel::modelWithJsonText<Sample>("{not json"));
}

// A real past the 64-bit range, from a reply or a text, holds at the limit instead of
// wrapping (the cast alone is undefined there).
TEST_F(BaseModelTest, RealsPastTheIntegerRangeHoldAtItsLimits) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    const std::pair<json, std::int64_t> cases[] = {
        {1e20, kMax}, {-1e20, kMin}, {"-1e20", kMin}, {"9.3e18", kMax}, {-2.75, -2}, {"7.9", 7},
    };
    for (auto& [count, expected] : cases) {
        auto m = BaseModel::modelWithJson<SampleItem>(json{{"title", "t"}, {"count", count}});
        ASSERT_TRUE(m) << count.dump();
        EXPECT_EQ(m->count(), expected) << count.dump();
    }
}

TEST_F(BaseModelTest, DateTextsAndMilliseconds) {
    auto full = BaseModel::NSDateFromNSString("2024-03-05 08:09:10.123");
    ASSERT_TRUE(full);
    // 08:09:10.123 in Shanghai is 00:09:10.123 UTC.
    EXPECT_NEAR(full->timeIntervalSince1970, 1709597350.123, 1e-6);
    EXPECT_EQ(BaseModel::JSONObjectFromNSDate(full), "2024-03-05 08:09:10.123");
    EXPECT_FALSE(BaseModel::NSDateFromNSString("2024-03-05 08:09:10"));
    EXPECT_FALSE(BaseModel::NSDateFromNSString(""));
    EXPECT_EQ(BaseModel::JSONObjectFromNSDate(std::nullopt), "");

    // Above 140000000000 an epoch number is milliseconds, otherwise seconds.
    const std::pair<double, double> epochs[] = {
        {1709597350123.0, 1709597350.123}, {1709597350.0, 1709597350.0}, {140000000000.0, 140000000000.0},
        {140000000001.0, 140000000.001},   {1500.0, 1500.0},
    };
    for (auto [number, seconds] : epochs) {
        auto date = BaseModel::NSDateFromNSNumber(number);
        ASSERT_TRUE(date) << number;
        EXPECT_DOUBLE_EQ(date->timeIntervalSince1970, seconds) << number;
    }
    EXPECT_FALSE(BaseModel::NSDateFromNSNumber(0));
    EXPECT_FALSE(BaseModel::NSDateFromNSNumber(-1));

    // A reply may give one moment in milliseconds or in seconds; both map to the same date.
    for (const json& when : {json(1709597350123LL), json(1709597350.123), json(1709597350LL)}) {
        auto m = BaseModel::modelWithJson<Sample>(json{{"name", "n"}, {"when", when}});
        ASSERT_TRUE(m && m->when()) << when.dump();
        EXPECT_EQ(m->toDictionary()["when"].get<std::string>().substr(0, 19), "2024-03-05 08:09:10") << when.dump();
    }
}

TEST_F(BaseModelTest, ListParamLeavesUnsetDateOut) {
    auto p = ListParam::create();
    p->setSize(100);
    p->setPullType(1);
    EXPECT_EQ(p->toDictionary(), (json{{"size", 100}, {"pullType", 1}}));
    p->setDt(BaseModel::NSDateFromNSString("2024-01-02 03:04:05.006"));
    EXPECT_EQ(p->toDictionary()["dt"], "2024-01-02 03:04:05.006");
}

TEST_F(BaseModelTest, UrlString) {
    Single s;
    s.setA(1);
    EXPECT_EQ(s.toUrlString(), "a=1");
    auto p = ListParam::create();
    p->setSize(20);
    p->setPullType(1);
    EXPECT_EQ(p->toUrlString(), "pullType=1&size=20");
    // Texts that would break the query are escaped.
    p->setDt(BaseModel::NSDateFromNSString("2024-01-02 03:04:05.006"));
    EXPECT_EQ(p->toUrlString(), "dt=2024-01-02%2003%3A04%3A05.006&pullType=1&size=20");
}

TEST_F(BaseModelTest, ArchiveUnderClassName) {
    Sample m;
    m.setName("n");
    m.setOrder(3);
    json coder;
    m.encodeWithCoder(coder);
    ASSERT_TRUE(coder.contains("Sample"));
    auto back = std::dynamic_pointer_cast<Sample>(BaseModel::initWithCoder(Sample::schema(), coder));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->order(), 3u);
    EXPECT_FALSE(BaseModel::initWithCoder(Sample::schema(), json{{"Sample", "{broken"}}));
    EXPECT_FALSE(BaseModel::initWithCoder(Sample::schema(), json{{"Other", "{}"}}));
}

}  // namespace
}  // namespace kvr
