// links: BaseDatas
// The message store: storing a synchronisation of 1,000 messages (one transaction),
// and the reads the message centre makes over such a store. Items are messages, so the
// reported rate gives the time per message.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BaseDatas/Adapter/MessageDataAdapter.h"
#include "BaseDatas/DAL/GlobalDbHelper.h"
#include "BaseDatas/DAL/SQLiteMapper.h"
#include "BaseDatas/Model/MessageModel.h"
#include "BaseDatas/Model/MessageSessionModel.h"
#include "BaseDatas/Model/UserModel.h"
#include "BaseDatas/Module/MessageModuleData.h"
#include "scratch.h"

namespace {

// This is also the step between the timestamps of two rounds in batch(), so rounds follow each
// other without overlap whatever its value.
constexpr int kMessages = 1000;

// Each benchmark calls this first, because a filter may leave any one of them to run alone. The
// static flag makes later calls return at once, so all benchmarks of the process share one store
// and have to clear it themselves.
void openFreshDatabases() {
    static bool done = false;
    if (done) return;
    done = true;
    auto dir = std::filesystem::path(bench::scratchFolder("kvr-bench-messages"));
    // Files left by an earlier run have to go before the helper is pointed at the folder and opens
    // its databases there.
    std::filesystem::remove_all(dir);
    kvr::GlobalDbHelper::setDocumentsDirectory(dir.string());
    auto helper = kvr::GlobalDbHelper::sharedGlobalDbHelper();
    helper->initWithPublicDb();
    auto user = kvr::UserModel::create();
    user->setUid(std::string("40001"));
    user->setRole(4);
    helper->initWithRoleDb(user);
}

// 1,000 messages of 12 senders, the way one synchronisation brings them.
std::vector<std::shared_ptr<kvr::MessageModel>> batch(int round) {
    std::vector<std::shared_ptr<kvr::MessageModel>> list;
    list.reserve(kMessages);
    for (int i = 0; i < kMessages; ++i) {
        auto m = kvr::MessageModel::create();
        char id[48];
        // The round is part of the id, so no two rounds share one: message 17 of round 0 is
        // "r0-17", of round 1 "r1-17". Two ints of at most 11 characters each fit easily in 48
        // bytes.
        std::snprintf(id, sizeof id, "r%d-%d", round, i);
        // Senders are "0" to "11". As 1,000 is 83 times 12 plus 4, senders 0 to 3 get 84 messages
        // and the others 83.
        const std::string sender = std::to_string(i % 12);
        m->setMsgId(std::string(id));
        m->setSenderId(sender);
        m->setSenderName(std::string("发送者").append(sender));
        m->setMessage(std::string("「代入消元法」将于 20 分钟后开始，请提前进入教室。").append(std::to_string(i)));
        // 5 and 12 have no common factor, so each sender's messages run through all five types:
        // sender 7 has type 2 at i = 7 and type 4 at i = 19.
        m->setSenderType(i % 5);
        // Messages are one second apart and no two share a time, also across rounds: round 0 ends
        // at 1'790'000'999 and round 1 starts at 1'790'001'000. Paging by date relies on this,
        // since the date is its only cursor.
        m->setTs(pf::Date::dateWithTimeIntervalSince1970(1'790'000'000.0 + round * kMessages + i));
        list.push_back(m);
    }
    return list;
}

// Messages and sessions are emptied together, so that a benchmark doesn't start with conversations
// whose messages are gone.
void clearStore() {
    kvr::SQLiteMapper::clearTable(kvr::MessageModel::schema());
    kvr::SQLiteMapper::clearTable(kvr::MessageSessionModel::schema());
}

void BM_StoreMessages(benchmark::State& state) {
    openFreshDatabases();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        clearStore();
        // A new round each time gives ids not used by the iteration before. Clearing and building
        // happen while the timer is paused, so only the insert is measured.
        auto list = batch(round++);
        state.ResumeTiming();
        kvr::MessageModuleData::batchInserMessageList(list);
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
}
// Wall time is used for the rate, so time spent waiting for the disk counts as well as CPU time.
BENCHMARK(BM_StoreMessages)->Unit(benchmark::kMillisecond)->UseRealTime();

// A synchronisation that brings only messages stored already.
void BM_StoreRepeatedMessages(benchmark::State& state) {
    openFreshDatabases();
    clearStore();
    auto list = batch(0);
    // This untimed insert puts the ids in the store, so that already the first timed one brings
    // nothing new.
    kvr::MessageModuleData::batchInserMessageList(list);
    for (auto _ : state) kvr::MessageModuleData::batchInserMessageList(list);
    state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_StoreRepeatedMessages)->Unit(benchmark::kMillisecond)->UseRealTime();

// Refills the store at every call. The library may run a benchmark function several times to
// settle its iteration count, and each run then starts from the same 1,000 messages.
void fillOnce() {
    clearStore();
    kvr::MessageModuleData::batchInserMessageList(batch(0));
}

void BM_ReadConversationList(benchmark::State& state) {
    openFreshDatabases();
    fillOnce();
    for (auto _ : state) benchmark::DoNotOptimize(kvr::MessageModuleData::getMessageChatListWithDT(std::nullopt));
}
BENCHMARK(BM_ReadConversationList)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Every stored message, read the way the message list pages back: 20 at a time, each
// page older than the last message of the one before.
void BM_ReadAllMessagesByPages(benchmark::State& state) {
    openFreshDatabases();
    fillOnce();
    // Counts the messages really returned, so the rate doesn't depend on the page size.
    std::int64_t read = 0;
    for (auto _ : state) {
        std::optional<pf::Date> before;
        for (;;) {
            auto page = kvr::MessageDataAdapter::getMessgeListSendId(before, std::nullopt);
            // The empty page is the only way out. With 20 a page, 1,000 messages take 50 full
            // pages and a 51st call that finds nothing.
            if (page.empty()) break;
            read += static_cast<std::int64_t>(page.size());
            // The last message has to be the oldest of its page; otherwise the next page would
            // bring messages already read.
            before = page.back()->ts();
        }
    }
    state.SetItemsProcessed(read);
}
BENCHMARK(BM_ReadAllMessagesByPages)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadSenderPage(benchmark::State& state) {
    openFreshDatabases();
    fillOnce();
    int i = 0;
    for (auto _ : state) {
        auto page = kvr::MessageDataAdapter::getMessgeListSendId(std::nullopt, std::to_string(i++ % 12));
        benchmark::DoNotOptimize(page);
    }
    // Each sender has at least 83 messages, so a page of 20 is full for all twelve.
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_ReadSenderPage)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One iteration makes both reads, so the reported time is their sum. Sender "7" is one of the
// senders made by batch(), with 83 messages.
void BM_UnreadCounts(benchmark::State& state) {
    openFreshDatabases();
    fillOnce();
    for (auto _ : state) {
        benchmark::DoNotOptimize(kvr::MessageModuleData::getMessageUnReadCount());
        benchmark::DoNotOptimize(kvr::MessageModuleData::getUnReadCountBySendId("7"));
    }
}
BENCHMARK(BM_UnreadCounts)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
