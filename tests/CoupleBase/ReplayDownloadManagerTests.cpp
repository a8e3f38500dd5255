// The replay-file download manager: which requests run or wait, what a run counts and
// reports, and the downloaded-lesson row it keeps.

#include <atomic>

#include "Base/Playback/PlaybackManagerBase.h"
#include "BaseDatas/DbFixture.h"
#include "BaseDatas/Helper/KeyValueService.h"
#include "BaseDatas/Model/CourseVideoModel.h"
#include "BaseDatas/Model/PlaybackFileModel.h"
#include "BaseDatas/Module/PlaybackFileModule.h"
#include "CoupleBase/Views/FileUpload/KVROperationQueue.h"
#include "CoupleBase/Views/FileUpload/KVRVideoDownloadManager.h"
#include "CoupleBase/Views/FileUpload/KVRVideoDownloadOperation.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "ReplayFileServer.h"
#include "StallingFileServer.h"

namespace kvr::testing {
namespace {

using Manager = KVRVideoDownloadManager;

// Filled by the blocks that the fixture makes from it, which hold it by reference; it must live
// until the run it watches has answered or been cancelled.
struct JobEnds {
    int starts = 0;
    int completions = 0;
    bool success = false;
    std::string message;
    std::vector<double> fractions;
};

class ReplayDownloadManager : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        signIn("40001", 4);
        ASSERT_TRUE(server_.start());
        ReplayFileServer::admitAsMediaHost();
        manager_ = Manager::shareVideoDownloadManager();
        // The manager is shared by all the tests, so runs and models left from an earlier one are
        // cleared before this one begins.
        manager_->cancelAll();
        manager_->clearDownloadModels();
    }
    // The order matters. The runs are cancelled first, so that opening the gate does not let them
    // go on to further files; then the transfers held at the gate are let out and waited for; then
    // the blocks posted to the main queue run while the database still exists.
    void TearDown() override {
        manager_->cancelAll();
        server_.openGate();
        pf::testing::runUntil([&] { return server_.waitingAtGate() == 0; });
        ReplayFileServer::dismissAsMediaHost();
        pf::testing::drainMain();
        DbFixture::TearDown();
    }
    // A lesson of `count` files named "<prefix><i>" on the server.
    Manager::RecordList lesson(const std::string& id, const std::string& prefix, int count, std::size_t size = 4000) {
        Manager::RecordList files;
        for (int i = 0; i < count; ++i) {
            const std::string name = prefix + std::to_string(i);
            server_.put(name, patternedBytes(size, static_cast<unsigned>(i)));
            auto r = PlaybackFileModel::create();
            r->setCourseId(id);
            r->setFileName(name);
            r->setUrl(server_.url(name));
            r->setSize(static_cast<std::int64_t>(size));
            files.push_back(r);
        }
        return files;
    }
    // The manager's status changes show only in a lesson that has a row, so each test that reads
    // statusOf keeps one first. The assertion leaves this helper alone, not the test that called
    // it.
    void keepRow(const std::string& id) {
        auto row = std::make_shared<CourseVideoModel>();
        row->setCourseId(id);
        ASSERT_TRUE(PlaybackFileModule::insertCourseVideoToDb(row));
    }
    // -1 stands for a lesson without a row, so a missing row shows as a wrong status and not as a
    // crash.
    std::int64_t statusOf(const std::string& id) {
        auto row = PlaybackFileModule::getCourseVideoModelByCourseId(id);
        return row ? row->status() : -1;
    }
    Manager::StartBlock starts(JobEnds& e) {
        return [&e] { ++e.starts; };
    }
    Manager::ProgressBlock progress(JobEnds& e) {
        return [&e](double f, double) { e.fractions.push_back(f); };
    }
    Manager::CompleteBlock completes(JobEnds& e) {
        return [&e](bool ok, const std::string& m) {
            ++e.completions;
            e.success = ok;
            e.message = m;
        };
    }
    // Builds by hand the model for downloadFilesDownloadType, where a test chooses the type of run
    // itself. The identifier comes from the files, and the list may be empty.
    std::shared_ptr<KVRVideoDownloadModel> job(const Manager::RecordList& files, JobEnds& e) {
        auto j = std::make_shared<KVRVideoDownloadModel>();
        j->identifier = Manager::getId(files);
        j->setFiles(files);
        j->startBlock = starts(e);
        j->progressBlock = progress(e);
        j->completeBlock = completes(e);
        return j;
    }
    // Dereferences the course id and the file name, so the record must have both set, as those
    // from lesson() do.
    bool present(const PlaybackFileModel& f) {
        auto base = PlaybackManagerBase::initPathWithCourseId(*f.courseId());
        return pf::FileManager::fileExistsAtPath(base->getFullPathWithFileName(*f.fileName()));
    }

    // gtest makes a new fixture object for each test, so the counts of requests start at zero
    // every time.
    ReplayFileServer server_;
    std::shared_ptr<Manager> manager_;
};

TEST_F(ReplayDownloadManager, AWholeLessonIsFetchedInOrderAndKeepsItsRow) {
    auto files = lesson("M1", "m1_", 3);
    keepRow("M1");
    JobEnds ends;
    // Marks the lesson as wanted; without the mark the request is only left waiting. The run
    // clears it, as checked below, so a second request has to set it again.
    manager_->setDictValueForCourseId(true, "M1");
    manager_->downLoadWithFilesBeginBlockOnDownloadProgressCompletion(files, starts(ends), progress(ends), completes(ends));
    ASSERT_TRUE(pf::testing::runUntil([&] { return ends.completions > 0; }));
    EXPECT_TRUE(ends.success);
    EXPECT_EQ(ends.starts, 1);
    for (const auto& f : files) EXPECT_TRUE(present(*f));
    EXPECT_EQ(statusOf("M1"), Manager::kStatusDone);
    EXPECT_FALSE(manager_->getDictValueWithCourseId("M1"));
    EXPECT_TRUE(KeyValueService::getBoolWithKey("kExistUnReadMessageForOfflineCourse"));
    ASSERT_FALSE(ends.fractions.empty());
    for (double f : ends.fractions) EXPECT_LE(f, 1.0);
    // A downloaded lesson leaves the queue.
    EXPECT_FALSE(manager_->getDownloadModel("M1"));

    // Again: every file is present, so it ends at once without a start or a transfer. The last
    // transfer leaves the queue just after the lesson's completion is posted, and a request
    // while the queue still holds it is refused (left waiting, unanswered): wait for it.
    ASSERT_TRUE(pf::testing::runUntil([&] { return manager_->operationQueueMain()->operationCount() == 0; }));
    JobEnds again;
    manager_->setDictValueForCourseId(true, "M1");
    manager_->downLoadWithFilesBeginBlockOnDownloadProgressCompletion(files, starts(again), progress(again),
                                                                      completes(again));
    ASSERT_TRUE(pf::testing::runUntil([&] { return again.completions > 0; }));
    EXPECT_EQ(again.message, Manager::kAllDone);
    EXPECT_EQ(again.starts, 0);
    // Counted over both runs: one GET from the first and none from the second.
    EXPECT_EQ(server_.getsOf("m1_0"), 1);
}

TEST_F(ReplayDownloadManager, AnUnwantedOrEmptyLessonOnlyWaits) {
    auto files = lesson("M2", "m2_", 2);
    keepRow("M2");
    // Atomic because the observer may be called on another thread than the one that waits here.
    std::atomic<int> changes{0};
    auto token = pf::NotificationCenter::defaultCenter().addObserver(Manager::kStatusChange,
                                                                     [&](const pf::Notification&) { ++changes; });
    manager_->downLoadWithFilesBeginBlockOnDownloadProgressCompletion(files, nullptr, nullptr, nullptr);
    ASSERT_TRUE(pf::testing::runUntil([&] { return changes.load() >= 2; }));
    EXPECT_EQ(statusOf("M2"), Manager::kStatusWaiting);
    EXPECT_EQ(server_.getsOf("m2_0"), 0);
    // The observer refers to the local counter, so it is removed before that goes out of scope.
    pf::NotificationCenter::defaultCenter().removeObserver(token);

    JobEnds ends;
    auto empty = job({}, ends);
    manager_->downloadFilesDownloadType(empty, Manager::kFast);
    EXPECT_EQ(manager_->operationQueueTemp()->operationCount(), 0u);
    // The screen's request is answered, once, and nothing started.
    ASSERT_TRUE(pf::testing::runUntil([&] { return ends.completions > 0; }));
    // Runs what is still queued on the main thread, so that a second answer would be counted
    // before the check for exactly one.
    pf::testing::drainMain();
    EXPECT_EQ(ends.starts, 0);
    EXPECT_EQ(ends.completions, 1);
    EXPECT_FALSE(ends.success);
    EXPECT_EQ(ends.message, Manager::kRefused);
}

// Which run may start while another holds its queue.
TEST_F(ReplayDownloadManager, QueuePrecedence) {
    struct Case {
        std::int64_t running;
        std::int64_t asked;
        bool runs;
    };
    // Of these pairs, a kFast request over a running kBackground is the one that goes ahead. A
    // kFast over a kFast is not in the table; the test of two quick seeks covers it.
    const Case cases[] = {
        {Manager::kDefault, Manager::kDefault, false}, {Manager::kDefault, Manager::kFast, false},
        {Manager::kDefault, Manager::kBackground, false}, {Manager::kFast, Manager::kDefault, false},
        {Manager::kFast, Manager::kBackground, false},   {Manager::kBackground, Manager::kDefault, false},
        {Manager::kBackground, Manager::kFast, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.running) + " then " + std::to_string(c.asked));
        // Each case has lessons of its own, H0 and A0, then H1 and A1, so no row, mark or file of
        // one case can satisfy the checks of another.
        const std::string held = "H" + std::to_string(n), asked = "A" + std::to_string(n);
        ++n;
        server_.closeGate();
        JobEnds heldEnds, askedEnds;
        auto heldJob = job(lesson(held, "gate_" + held + "_", 1), heldEnds);
        // This file's name has no "gate_" before it, so a run wrongly let through would reach the
        // server at once and show in its count of requests.
        auto askedJob = job(lesson(asked, asked + "_", 1), askedEnds);
        keepRow(asked);
        manager_->setDictValueForCourseId(true, held);
        manager_->setDictValueForCourseId(true, asked);
        manager_->downloadFilesDownloadType(heldJob, c.running);
        // One transfer at the gate proves that the first run is really under way before the second
        // is asked for.
        ASSERT_TRUE(pf::testing::runUntil([&] { return server_.waitingAtGate() == 1; }));
        manager_->downloadFilesDownloadType(askedJob, c.asked);
        if (c.runs) {
            ASSERT_TRUE(pf::testing::runUntil([&] { return askedEnds.completions > 0; }));
            EXPECT_TRUE(askedEnds.success);
        } else {
            EXPECT_EQ(askedEnds.starts, 0);
            // A refused kDefault request gets no answer; its row says waiting, so that it can be
            // started later. The other types have a caller waiting for the result and are told
            // kRefused.
            if (c.asked == Manager::kDefault) {
                EXPECT_EQ(statusOf(asked), Manager::kStatusWaiting);
            } else {
                // Refused now, and told so: the replay screen waits for no answer that never comes.
                ASSERT_TRUE(pf::testing::runUntil([&] { return askedEnds.completions > 0; }));
                EXPECT_FALSE(askedEnds.success);
                EXPECT_EQ(askedEnds.message, Manager::kRefused);
            }
        }
        server_.openGate();
        ASSERT_TRUE(pf::testing::runUntil([&] { return heldEnds.completions > 0; }));
        EXPECT_TRUE(heldEnds.success);
        // Checked after the held run has ended, so a refused request that had started in the
        // meantime would be seen too.
        if (!c.runs) EXPECT_EQ(server_.getsOf(asked + "_0"), 0);
        manager_->cancelAll();
    }
}

TEST_F(ReplayDownloadManager, TheReplayScreensRequestsPauseTheUsersDownload) {
    auto user = lesson("U1", "gate_u1_", 2);
    keepRow("U1");
    JobEnds userEnds;
    manager_->setDictValueForCourseId(true, "U1");
    manager_->downLoadWithFilesBeginBlockOnDownloadProgressCompletion(user, nullptr, progress(userEnds),
                                                                      completes(userEnds));
    // Two files but one at the gate: the run fetches its files one after another.
    ASSERT_TRUE(pf::testing::runUntil([&] { return server_.waitingAtGate() == 1; }));
    EXPECT_EQ(statusOf("U1"), Manager::kStatusDownloading);

    JobEnds fast;
    manager_->fastDownLoadBeginBlockOnDownloadProgressCompletion(lesson("F1", "f1_", 2), starts(fast), nullptr,
                                                                 completes(fast));
    // Read straight after the call, with no wait: the user's lesson must already be paused, and
    // its mark cleared, when the request returns.
    EXPECT_EQ(statusOf("U1"), Manager::kStatusWaiting);
    EXPECT_FALSE(manager_->getDictValueWithCourseId("U1"));
    ASSERT_TRUE(pf::testing::runUntil([&] { return fast.completions > 0; }));
    EXPECT_TRUE(fast.success);
    EXPECT_EQ(fast.starts, 1);
    // A pause is not an end, so the user's completion block has not been called.
    EXPECT_EQ(userEnds.completions, 0);

    // The offline list starts the user's lesson again.
    server_.openGate();
    manager_->cancelWithOutDefault();
    // resume takes only the lesson's id, yet the answer arrives in userEnds: the manager has kept
    // the files and blocks of the first request through the pause.
    manager_->resume("U1");
    ASSERT_TRUE(pf::testing::runUntil([&] { return userEnds.completions > 0; }));
    EXPECT_TRUE(userEnds.success);
    EXPECT_EQ(statusOf("U1"), Manager::kStatusDone);
}

TEST_F(ReplayDownloadManager, AFailedFileEndsTheRunOnce) {
    auto files = lesson("X1", "x1_", 3);
    server_.put("missing_x1", "zz");
    files[0]->setUrl(server_.url("missing_x1"));
    JobEnds ends;
    manager_->fastDownLoadBeginBlockOnDownloadProgressCompletion(files, nullptr, nullptr, completes(ends));
    ASSERT_TRUE(pf::testing::runUntil([&] { return ends.completions > 0; }));
    // The rest of the run is cancelled right after the report.
    EXPECT_TRUE(pf::testing::runUntil([&] { return manager_->operationQueueTemp()->operationCount() == 0; }));
    pf::testing::drainMain();
    EXPECT_EQ(ends.completions, 1);
    EXPECT_FALSE(ends.success);
    EXPECT_EQ(ends.message, "出错啦");
    // Neither count can be negative, so a sum of 0 means that no file after the failed one was
    // asked for.
    EXPECT_EQ(server_.getsOf("x1_1") + server_.getsOf("x1_2"), 0);
}

TEST_F(ReplayDownloadManager, AUserDownloadWithAMissingFileEndsFailed) {
    auto files = lesson("X2", "x2_", 3);
    // The middle file fails: the first is fetched before it, and the third must not be requested.
    files[1]->setUrl(server_.url("missing_x2"));
    keepRow("X2");
    JobEnds ends;
    manager_->setDictValueForCourseId(true, "X2");
    manager_->downLoadWithFilesBeginBlockOnDownloadProgressCompletion(files, nullptr, nullptr, completes(ends));
    ASSERT_TRUE(pf::testing::runUntil([&] { return ends.completions > 0; }));
    EXPECT_TRUE(pf::testing::runUntil([&] { return manager_->operationQueueMain()->operationCount() == 0; }));
    pf::testing::drainMain();
    EXPECT_FALSE(ends.success);
    EXPECT_EQ(ends.completions, 1);
    // The cancel of the rest of the run does not turn the failure into a pause.
    EXPECT_EQ(statusOf("X2"), Manager::kStatusFailed);
    EXPECT_EQ(server_.getsOf("x2_2"), 0);
}

// A server that sends the head and part of a file, then goes silent: the user's download
// ends, once, in failure within the transfer's time-out, the row says failed, and the
// next try goes on from what arrived.
TEST_F(ReplayDownloadManager, AStalledFileFailsTheRowAndResumesByRange) {
    // A silence of a few seconds stands for the engine's 30: the healthy transfers of the
    // run still never pause that long on a loopback.
    struct ShortTimeout {
        pf::TimeInterval saved = KVRVideoDownloadOperation::transferTimeout();
        ShortTimeout() { KVRVideoDownloadOperation::setTransferTimeout(2.5 * pf::testing::waitScale()); }
        ~ShortTimeout() { KVRVideoDownloadOperation::setTransferTimeout(saved); }
    } shortTimeout;
    const std::string body = patternedBytes(300000, 4);
    // Sends 120000 of the 300000 bytes and then falls silent, so 180000 are left for the second
    // try.
    StallingFileServer stalling(body, 120000, StallingFileServer::Mode::Stall);
    auto files = lesson("S1", "s1_", 2);
    // lesson() has already put s1_1 on the ordinary server; the record is now turned to the
    // stalling one, under a name of its own, while s1_0 still downloads normally.
    files[1]->setFileName("s1_stall");
    files[1]->setUrl(stalling.url("s1_stall"));
    keepRow("S1");
    JobEnds ends;
    manager_->setDictValueForCourseId(true, "S1");
    manager_->downLoadWithFilesBeginBlockOnDownloadProgressCompletion(files, nullptr, nullptr, completes(ends));
    // The wait must outlast the shortened time-out, which waitScale() stretches, hence a limit of
    // its own.
    ASSERT_TRUE(pf::testing::runUntil([&] { return ends.completions > 0; }, 90));
    EXPECT_TRUE(pf::testing::runUntil([&] { return manager_->operationQueueMain()->operationCount() == 0; }));
    pf::testing::drainMain();
    EXPECT_EQ(ends.completions, 1);
    EXPECT_FALSE(ends.success);
    EXPECT_EQ(statusOf("S1"), Manager::kStatusFailed);
    EXPECT_FALSE(present(*files[1]));
    auto base = PlaybackManagerBase::initPathWithCourseId("S1");
    // Every byte that arrived before the silence must be in the partial file, since its size
    // decides where the next request starts.
    EXPECT_EQ(pf::FileManager::fileSizeAtPath(base->getFullPathWithFileName("tmp_s1_stall")), 120000u);

    JobEnds again;
    manager_->setDictValueForCourseId(true, "S1");
    manager_->downLoadWithFilesBeginBlockOnDownloadProgressCompletion(files, nullptr, nullptr, completes(again));
    ASSERT_TRUE(pf::testing::runUntil([&] { return again.completions > 0; }, 30));
    pf::testing::drainMain();
    EXPECT_TRUE(again.success) << again.message;
    EXPECT_EQ(statusOf("S1"), Manager::kStatusDone);
    // The first request has no Range header. The second asks from 120000, because bytes 0 to
    // 119999 are held. Two entries also mean that the manager made no try of its own in between.
    EXPECT_EQ(stalling.ranges(), (std::vector<std::string>{"", "bytes=120000-"}));
    auto stored = pf::FileManager::contentsAtPath(base->getFullPathWithFileName("s1_stall"));
    ASSERT_TRUE(stored);
    EXPECT_TRUE(std::string(stored->begin(), stored->end()) == body);
    // The second run must answer its own blocks and not call those of the failed run again.
    EXPECT_EQ(ends.completions, 1);
}

TEST_F(ReplayDownloadManager, NextStartsTheLessonWaitingNotOneAlreadyDownloaded) {
    auto done = lesson("N1", "n1_", 2);
    keepRow("N1");
    JobEnds doneEnds;
    manager_->setDictValueForCourseId(true, "N1");
    manager_->downLoadWithFilesBeginBlockOnDownloadProgressCompletion(done, nullptr, nullptr, completes(doneEnds));
    ASSERT_TRUE(pf::testing::runUntil([&] { return doneEnds.completions > 0; }));
    ASSERT_EQ(statusOf("N1"), Manager::kStatusDone);

    // Handed over while the replay screen is open: it waits.
    auto paused = lesson("N2", "n2_", 2);
    keepRow("N2");
    JobEnds pausedEnds;
    // No mark is set for N2, so the request waits, and the manager holds on to its files and
    // completion block.
    manager_->downLoadWithFilesBeginBlockOnDownloadProgressCompletion(paused, nullptr, nullptr, completes(pausedEnds));
    ASSERT_TRUE(pf::testing::runUntil([&] { return statusOf("N2") == Manager::kStatusWaiting; }));

    // The screen closes.
    manager_->cancelWithOutDefault();
    // next() is told no lesson: it has to choose between N1, which is done, and N2, which waits.
    // The answer in pausedEnds shows that N2 ran with the block handed over earlier.
    manager_->next();
    ASSERT_TRUE(pf::testing::runUntil([&] { return pausedEnds.completions > 0; }));
    EXPECT_TRUE(pausedEnds.success);
    EXPECT_EQ(statusOf("N2"), Manager::kStatusDone);
    EXPECT_EQ(doneEnds.completions, 1) << "the lesson already downloaded ran again";
}

// Both requests name lesson S1 but ask for different files. The older one's is held at the closed
// gate and the newer one's is not.
TEST_F(ReplayDownloadManager, OfTwoQuickSeeksTheNewerIsAnsweredWithItsFile) {
    server_.closeGate();
    JobEnds older, newer;
    manager_->fastDownLoadBeginBlockOnDownloadProgressCompletion(lesson("S1", "gate_s1_", 1), nullptr, nullptr,
                                                                 completes(older));
    manager_->fastDownLoadBeginBlockOnDownloadProgressCompletion(lesson("S1", "s1_new_", 1), nullptr, nullptr,
                                                                 completes(newer));
    // The gate is still closed here, so the older request cannot have finished its file: its
    // answer can come only from being cancelled.
    ASSERT_TRUE(pf::testing::runUntil([&] { return newer.completions > 0 && older.completions > 0; }));
    server_.openGate();
    // With the gate open the older transfer is let go, and the time given here would let a late
    // second answer show in the counts below.
    pf::testing::runFor(0.5);
    EXPECT_TRUE(newer.success) << newer.message;
    EXPECT_EQ(newer.completions, 1);
    EXPECT_FALSE(older.success);
    EXPECT_EQ(older.message, Manager::kCancelled);
    EXPECT_EQ(older.completions, 1);
}

TEST_F(ReplayDownloadManager, TheScreensCancelStopsASeekStillStarting) {
    server_.closeGate();
    JobEnds ends;
    // The begin block is sent while the request is still making its transfers (a lesson of
    // many files keeps it there a while): the screen closes at that moment.
    manager_->fastDownLoadBeginBlockOnDownloadProgressCompletion(
        lesson("C1", "gate_c1_", 2000, 16), [&] { manager_->cancelWithOutDefault(); }, nullptr, completes(ends));
    EXPECT_TRUE(pf::testing::runUntil([&] { return ends.completions > 0; })) << "the cancel missed the request";
    pf::testing::runFor(0.3);
    EXPECT_EQ(ends.message, Manager::kCancelled);
    // Transfers made after the cancel must not have been added to the queue behind it.
    EXPECT_EQ(manager_->operationQueueTemp()->operationCount(), 0u);
    // A second cancel finds the request already answered and must not answer it again.
    manager_->cancelAll();
    pf::testing::drainMain();
    EXPECT_EQ(ends.completions, 1);
}

}  // namespace
}  // namespace kvr::testing
