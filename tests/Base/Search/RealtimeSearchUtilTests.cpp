/*
 * Exercises the shared search utility, which filters a JSON list by a text and hands the matches
 * to a callback. A full call stores source, property names and callback in the instance, and the
 * quick searches reuse them with a new text. Searches report on the utility's own queue, so the
 * tests collect the lists in Reports and wait for the expected number before comparing. Calls with
 * a missing argument are the exception and report on the calling thread.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <nlohmann/json.hpp>

#include "Base/Search/RealtimeSearchUtil.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Testing/Testing.h"

using kvr::RealtimeSearchUtil;
using nlohmann::json;

namespace {

// Collects the reports of the search queue.
struct Reports {
    // Guards both vectors, which the search queue fills while the test thread counts them in
    // waitFor.
    std::mutex mutex;
    std::vector<json> lists;
    // Runs parallel to lists: entry i tells where the report lists[i] was delivered.
    std::vector<bool> onSearchQueue;

    RealtimeSearchUtil::ResultBlock block() {
        // The callback holds a bare this, so a Reports object must outlive each job that was given
        // its block. Waiting for all expected reports before the test returns takes care of that.
        return [this](const json& list) {
            std::lock_guard<std::mutex> lock(mutex);
            lists.push_back(list);
            onSearchQueue.push_back(RealtimeSearchUtil::currentUtil()->searchQueue()->isCurrent());
        };
    }
    bool waitFor(std::size_t n) {
        return pf::testing::runUntil([&] {
            std::lock_guard<std::mutex> lock(mutex);
            // Accepts more than n reports, so a further job that finishes early does not make the
            // wait fail.
            return lists.size() >= n;
        });
    }
};

// The entries cover a lower-case name, an upper-case name, the letters of "ab" in reverse order,
// an item without a name, and an exact repeat of the second item.
const json kMembers = json::array({{{"name", "xaby"}, {"id", 1}},
                                   {{"name", "XAB"}, {"id", 2}},
                                   {{"name", "ba"}, {"id", 3}},
                                   {{"id", 4}},
                                   {{"name", "XAB"}, {"id", 2}}});

// The shared instance outlives each test: drop the test's stored callback.
class RealtimeSearch : public ::testing::Test {
protected:
    void TearDown() override { RealtimeSearchUtil::currentUtil()->setResultBlock(nullptr); }
};

}  // namespace

TEST_F(RealtimeSearch, MatchesLowerCasedSubstringsInSourceOrderOnce) {
    auto util = RealtimeSearchUtil::currentUtil();
    EXPECT_EQ(util, RealtimeSearchUtil::currentUtil());
    EXPECT_TRUE(util->asWholeSearch());
    EXPECT_EQ(util->searchQueue()->label(), "cn.realtimeSearch.queue");
    Reports r;
    util->realtimeSearchWithSourceSearchTextCollationStringSelectorsArrayResultBlock(kMembers, std::string("AB"),
                                                                                     {"name"}, r.block());
    ASSERT_TRUE(r.waitFor(1));
    // "AB" becomes "ab", which is found in "xaby" and in "XAB" once that is lower-cased. "ba" does
    // not contain it, the nameless item is skipped, and the repeat is dropped because an equal
    // item is already in the result: five items give two.
    EXPECT_EQ(r.lists[0], json::array({kMembers[0], kMembers[1]}));
    EXPECT_TRUE(r.onSearchQueue[0]);
}

TEST_F(RealtimeSearch, EmptyTextReportsTheSourceItself) {
    Reports r;
    RealtimeSearchUtil::currentUtil()->realtimeSearchWithSourceSearchTextCollationStringSelectorResultBlock(
        kMembers, std::string(""), "name", r.block());
    ASSERT_TRUE(r.waitFor(1));
    // Nothing is filtered or merged here: all five items come back, the nameless one and the
    // repeat included.
    EXPECT_EQ(r.lists[0], kMembers);
}

TEST_F(RealtimeSearch, TextItemsAndLiteralChineseMatching) {
    Reports r;
    json names = json::array({"张三", "李四", "zhang", "ÉCOLE"});
    auto util = RealtimeSearchUtil::currentUtil();
    // With no property names the items themselves are the text that is searched.
    util->realtimeSearchWithSourceSearchTextCollationStringSelectorsArrayResultBlock(names, std::string("张"), {},
                                                                                     r.block());
    util->realtimeSearchWithSourceSearchTextCollationStringSelectorsArrayResultBlock(names, std::string("zs"), {},
                                                                                     r.block());
    util->realtimeSearchWithSourceSearchTextCollationStringSelectorsArrayResultBlock(names, std::string("école"), {},
                                                                                     r.block());
    ASSERT_TRUE(r.waitFor(3));
    EXPECT_EQ(r.lists[0], json::array({"张三"}));
    EXPECT_EQ(r.lists[1], json::array());  // no initials of readings
    // Lower-casing reaches beyond ASCII: "É" matches "é".
    EXPECT_EQ(r.lists[2], json::array({"ÉCOLE"}));
}

TEST_F(RealtimeSearch, MissingArgumentsHandTheSourceToThePreviousCallback) {
    Reports first;
    auto util = RealtimeSearchUtil::currentUtil();
    util->realtimeSearchWithSourceSearchTextCollationStringSelectorResultBlock(kMembers, std::string("ba"), "name",
                                                                               first.block());
    ASSERT_TRUE(first.waitFor(1));
    json other = json::array({"x"});
    // The three calls leave out the callback, the text and the source in turn. Together they add
    // two reports to the one from the search, 1 + 2 = 3, and both carry the new source.
    util->realtimeSearchWithSourceSearchTextCollationStringSelectorResultBlock(other, std::string("x"), "name", nullptr);
    util->realtimeSearchWithSourceSearchTextCollationStringSelectorResultBlock(other, std::nullopt, "name",
                                                                               first.block());
    util->realtimeSearchWithSourceSearchTextCollationStringSelectorResultBlock(json(), std::string("x"), "name",
                                                                               first.block());
    // Both hand-overs run at once on this thread; nothing is searched.
    ASSERT_EQ(first.lists.size(), 3u);
    EXPECT_EQ(first.lists[1], other);
    EXPECT_EQ(first.lists[2], other);
    EXPECT_FALSE(first.onSearchQueue[1]);
}

TEST_F(RealtimeSearch, QuickSearchesReportInOrderEvenWhenStopped) {
    Reports r;
    auto util = RealtimeSearchUtil::currentUtil();
    util->realtimeSearchWithSourceSearchTextCollationStringSelectorResultBlock(kMembers, std::string("x"), "name",
                                                                               r.block());
    // Stopping raises the cancelled flag, yet the job already queued and the two quick searches
    // after it still report.
    util->realtimeSearchStop();
    EXPECT_TRUE(util->isSearchThreadCancelled());
    util->realtimeSearch(std::string("xa"));
    util->realtimeSearch(std::string("xab"));
    ASSERT_TRUE(r.waitFor(3));
    // "x", "xa" and "xab" each match the same two items, "xaby" and "XAB", and the repeat is
    // dropped each time.
    EXPECT_EQ(r.lists[0].size(), 2u);
    EXPECT_EQ(r.lists[1].size(), 2u);
    EXPECT_EQ(r.lists[2], json::array({kMembers[0], kMembers[1]}));

    // A job keeps its snapshot: changing the source later does not reach it.
    Reports s;
    util->realtimeSearchWithSourceSearchTextCollationStringSelectorResultBlock(kMembers, std::string("ba"), "name",
                                                                               s.block());
    util->setSource(json::array());
    ASSERT_TRUE(s.waitFor(1));
    // The job was queued with the full list, so it still finds "ba", the one name containing that
    // text, although the source is empty by now.
    EXPECT_EQ(s.lists[0], json::array({kMembers[2]}));
}

TEST_F(RealtimeSearch, MultiSearchRunsOncePerProperty) {
    Reports r;
    json items = json::array({{{"name", "ann"}, {"nick", "bob"}}, {{"name", "bo"}, {"nick", "cat"}}});
    auto util = RealtimeSearchUtil::currentUtil();
    util->realtimeSearchWithSourceSearchTextCollationStringSelectorsArrayResultBlock(items, std::string("b"),
                                                                                     {"name", "nick"}, r.block());
    ASSERT_TRUE(r.waitFor(1));
    // One search over both properties gives one report: the first item matches through nick "bob",
    // the second through name "bo".
    EXPECT_EQ(r.lists[0], items);
    util->realtimeMutiSearch(std::string("b"));
    ASSERT_TRUE(r.waitFor(3));
    // The multi search reports per property in the order given: name finds only "bo", then nick
    // finds only "bob". With the report above that makes 1 + 2 = 3.
    EXPECT_EQ(r.lists[1], json::array({items[1]}));
    EXPECT_EQ(r.lists[2], json::array({items[0]}));
}

TEST_F(RealtimeSearch, ContainmentTest) {
    using U = RealtimeSearchUtil;
    // The first argument is the text looked for, the second the text searched. An empty text is
    // contained in everything, even in an empty string, while an absent value on either side gives
    // false.
    EXPECT_TRUE(U::realtimeSearchStringFromString(std::string(""), std::string("abc")));
    EXPECT_TRUE(U::realtimeSearchStringFromString(std::string(""), std::string("")));
    EXPECT_FALSE(U::realtimeSearchStringFromString(std::string("a"), std::string("")));
    EXPECT_FALSE(U::realtimeSearchStringFromString(std::nullopt, std::string("a")));
    EXPECT_FALSE(U::realtimeSearchStringFromString(std::string("a"), std::nullopt));
    EXPECT_TRUE(U::realtimeSearchStringFromString(std::string("AB"), std::string("xaby")));
}
