#pragma once
// A long lesson written by the lesson recorder itself on the virtual clock, as the
// classroom writes it: pages in turn, strokes in dense bursts with quiet between, clears,
// chat lines. It keeps what it wrote, so a test (or a benchmark) can tell what the board
// of the recording holds at any moment. Needs a pf::testing::VirtualClockScope.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "DataTransfer/PlaybackManager.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/DispatchQueue.h"

namespace longlesson {

struct Shape {
    double seconds = 60;
    // Nothing is recorded before this: a teacher who entered late.
    double startSeconds = 0;
    // The pages the teacher turns to, in turn, again from the first when they run out.
    std::vector<std::int64_t> pages{0, 1, 2};
    double pageSeconds = 12;
    // Strokes every `strokeGapMs` through a burst, then nothing for `quietSeconds`.
    double burstSeconds = 1.2;
    double quietSeconds = 0.8;
    double strokeGapMs = 45;
    // A clear of the page after every so many bursts on it.
    int clearEveryBursts = 3;
    int pointsMin = 2, pointsMax = 2;
    double chatEverySeconds = 7;
};

inline constexpr int kStroke = 1, kClear = 2, kTurn = 3;

struct Record {
    std::uint64_t ms = 0;
    std::int64_t page = 0;
    int kind = 0;
};

struct Lesson {
    std::vector<Record> board;
    std::vector<std::uint64_t> chats;
    std::int64_t firstPage = 0;
    std::size_t strokes = 0;

    struct Board {
        std::int64_t page = 0;
        std::size_t strokes = 0;
    };
    // The page shown at `ms` and the strokes on it since its last clear, as recorded.
    Board at(std::uint64_t ms) const {
        Board b{firstPage, 0};
        for (const auto& r : board) {
            if (r.ms > ms) break;
            if (r.kind == kTurn) b.page = r.page;
        }
        for (const auto& r : board) {
            if (r.ms > ms) break;
            if (r.page != b.page) continue;
            if (r.kind == kClear) b.strokes = 0;
            if (r.kind == kStroke) ++b.strokes;
        }
        return b;
    }
    // No board record within `margin` ms either side: the board cannot be between two.
    bool quiet(std::uint64_t ms, std::uint64_t margin) const {
        return std::none_of(board.begin(), board.end(), [&](const Record& r) {
            return r.ms + margin >= ms && r.ms <= ms + margin;
        });
    }
    std::vector<std::uint64_t> times(int kind) const {
        std::vector<std::uint64_t> out;
        for (const auto& r : board)
            if (r.kind == kind) out.push_back(r.ms);
        return out;
    }
};

// A stroke whose start lies further right the later it was drawn, so the strokes of any
// page show left to right in their order.
inline nlohmann::json stroke(std::int64_t page, std::size_t seq, int points, double share) {
    const double x = -0.48 + 0.95 * share;
    nlohmann::json pts = nlohmann::json::array();
    for (int i = 0; i < points; ++i)
        pts.push_back({{"x", x + 0.002 * i}, {"y", -0.3 + 0.5 * ((i * 7 + static_cast<int>(seq)) % 11) / 11.0}});
    return {{"ActionTypeKey", "data_name_action"},
            {"data", {{"actionType", 0}, {"width", 0.01}, {"pageId", page}, {"type", 4 + 2048}, {"pointsArr", pts}}}};
}

// Writes the lesson into `courseId`'s recording folder (its board and chat files, which
// must not exist yet) and gives what it wrote.
inline Lesson record(const std::string& courseId, const Shape& shape) {
    auto writer = kvr::PlaybackManager::initWithCourseId(courseId);
    writer->startRecordWithSysStartTimeSysCurTime(std::nullopt, std::nullopt);
    writer->doodleRecordQueue()->sync([] {});
    writer->imRecordQueue()->sync([] {});
    Lesson lesson;
    lesson.firstPage = shape.pages.front();
    double now = 0;
    auto at = [&](double ms) {
        if (ms > now) pf::Clock::advance((ms - now) / 1000.0);
        now = std::max(now, ms);
    };
    auto board = [&](double ms, const nlohmann::json& envelope, std::int64_t page, int kind) {
        at(ms);
        writer->recordDoodleWithDoodleDicPageIdCmdType(envelope, page, kind);
        writer->doodleRecordQueue()->sync([] {});
        lesson.board.push_back({static_cast<std::uint64_t>(ms), page, kind});
    };
    const double end = shape.seconds * 1000;
    const double strokesPerBurst = shape.burstSeconds * 1000 / shape.strokeGapMs;
    const double estimate = end / ((shape.burstSeconds + shape.quietSeconds) * 1000) * strokesPerBurst + 1;
    double nextChat = (shape.startSeconds + shape.chatEverySeconds) * 1000;
    std::size_t seq = 0;
    std::size_t turn = 0;
    for (double pageStart = shape.startSeconds * 1000 + 300; pageStart < end - 500; pageStart += shape.pageSeconds * 1000, ++turn) {
        const std::int64_t page = shape.pages[turn % shape.pages.size()];
        board(pageStart, {{"ActionTypeKey", "data_name_select"}, {"data", {{"PageIdKey", page}}}}, page, kTurn);
        const double pageEnd = std::min(end - 200, pageStart + shape.pageSeconds * 1000);
        int bursts = 0;
        for (double burst = pageStart + 250; burst + 100 < pageEnd;
             burst += (shape.burstSeconds + shape.quietSeconds) * 1000) {
            for (double t = burst; t < std::min(pageEnd, burst + shape.burstSeconds * 1000); t += shape.strokeGapMs) {
                // A share of their points in each stroke, as hands draw.
                const int span = std::max(0, shape.pointsMax - shape.pointsMin);
                const int points = shape.pointsMin + (span ? static_cast<int>(seq * 7919 % (span + 1)) : 0);
                board(t, stroke(page, seq, points, std::min(1.0, seq / estimate)), page, kStroke);
                ++seq;
            }
            while (nextChat < std::min(pageEnd, burst + shape.burstSeconds * 1000)) {
                at(nextChat);
                writer->recordIMWithMessageDic({{"userid", "10002"}, {"role", 1},
                                                {"content", "第" + std::to_string(lesson.chats.size() + 1) + "句"},
                                                {"msgtype", 1}, {"username", "老师"}, {"displayName", "王老师"}});
                writer->imRecordQueue()->sync([] {});
                lesson.chats.push_back(static_cast<std::uint64_t>(nextChat));
                nextChat += shape.chatEverySeconds * 1000;
            }
            if (++bursts % shape.clearEveryBursts == 0) {
                const double t = burst + shape.burstSeconds * 1000 + 100;
                if (t < pageEnd)
                    board(t, {{"ActionTypeKey", "data_name_clean"}, {"data", {{"PageIdKey", page}}}}, page, kClear);
            }
        }
    }
    lesson.strokes = seq;
    writer->stopRecord();
    return lesson;
}

}  // namespace longlesson
