/*
 * Plays a text script of lesson steps in an open classroom and afterwards checks the lesson's
 * replay. load() turns the text into steps; runInClassroom() carries them out up to a "reenter" or
 * "replay" step, and runAfterClassroom() goes on from the same position once the room is closed.
 * The steps work mostly through the controls a person would use, then drive the main loop until
 * the effect shows or the wait runs out. What the lesson leaves behind, the time of the first
 * stroke and the chats sent, is what replay() later seeks to and looks for. The first failed step
 * stops the script.
 */
#include "KVRTAVPhone/KVRLessonScript.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Base/Routing/RouteHelper.h"
#include "BaseDatas/Helper/NetworkHelper.h"
#include "BaseDatas/Model/AgoraPlayInfoItemModel.h"
#include "BaseDatas/Model/AgoraPlayInfoModel.h"
#include "BaseDatas/Model/ParticipantModel.h"
#include "CourseHandle/DoodleMainManager.h"
#include "DataTransfer/DoodleDrawView.h"
#include "DataTransfer/DoodleMainView.h"
#include "DataTransfer/DorezAzaZoridad.h"
#include "DataTransfer/LessonCommandSession.h"
#include "DataTransfer/PlaybackManager.h"
#include "KVRTAVPhone/KVRScreenDriver.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Reachability.h"
#include "Platform/Media/AudioPlayer.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImagePickerController.h"
#include "Platform/UI/Slider.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "TAVCourse/Board/CourseWareCell.h"
#include "TAVCourse/Board/CourseWareImageView.h"
#include "TAVCourse/Board/CourseWareLoadingView.h"
#include "TAVCourse/Board/CourseTool.h"
#include "TAVCourse/Board/CourseWarePageModel.h"
#include "TAVCourse/Board/CourseWareView.h"
#include "TAVCourse/Chat/KVRChatView.h"
#include "TAVCourse/Classroom/CoursePowerButton.h"
#include "TAVCourse/Classroom/CourseViewController.h"
#include "TAVCourse/Classroom/CourseViewControllerCore.h"
#include "TAVCourse/Classroom/CourseViewController_iPhone.h"
#include "TAVCourse/Classroom/SideToolViewController.h"
#include "TAVCourse/Replay/CoursePlayerViewController.h"
#include "TAVDatas/Module/TAVScheduleModuleData.h"

namespace kvr {

namespace {

using Driver = KVRScreenDriver;

// The replay-file kinds the replay needs of the lesson: the board index and its voice.
constexpr std::uint64_t kLessonScriptBoardIndex = 4;
constexpr std::uint64_t kLessonScriptVoice = 7;
// After the classroom closed, the tablet's uploads and the service's recording may take
// a while before the play info lists them.
constexpr double kLessonScriptPlayInfoWait = 90;

// Members are matched by their URI, and one without a URI compares as empty text, so the account
// must not be empty.
bool lessonScriptMember(const CourseViewControllerCore& room, const std::string& account) {
    for (const auto& m : room.allUsers())
        if (m && m->userUri().value_or("") == account) return true;
    return false;
}

// A driver outside follows what the device makes of its network: each status it takes
// ("网络状态: N") and each toast about it ("提示: TEXT"), as they happen.
void lessonScriptReportNetwork() {
    // runInClassroom() comes here again after a "reenter". Without this flag the toast wrapper
    // would wrap itself and each line would be printed twice. Being static, its address also
    // serves as an observer key that stays valid for the whole process.
    static bool reporting = false;
    if (reporting) return;
    reporting = true;
    NetworkPresenter presenter = NetworkHelper::presenter();
    // The earlier showToast is captured before the member is overwritten, so the toast is still
    // shown after it has been printed.
    presenter.showToast = [shown = presenter.showToast](const std::string& text) {
        std::printf("提示: %s\n", text.c_str());
        // Output to a pipe is buffered in blocks; without the flush a program following it would
        // see the line much later.
        std::fflush(stdout);
        if (shown) shown(text);
    };
    NetworkHelper::setPresenter(std::move(presenter));
    pf::NotificationCenter::defaultCenter().addObserver(&reporting, pf::kReachabilityChangedNotification,
                                                       [](const pf::Notification& note) {
        auto source = note.objectAs<std::shared_ptr<pf::Reachability>>();
        if (!source) return;
        std::printf("网络状态: %d\n", static_cast<int>(source->currentReachabilityStatus()));
        std::fflush(stdout);
    });
}

std::int32_t lessonScriptPage() { return DoodleMainManager::shareDoodleMainManager()->pageId(); }

// Counts the strokes cached for the current page. A board or drawing view that does not exist yet
// counts as 0, so the waits can poll this from the start.
std::size_t lessonScriptStrokes(const CourseViewControllerCore& room) {
    auto board = room.courseWareView();
    auto draw = board ? board->drawMainView() : nullptr;
    return draw && draw->teaImageView() ? draw->teaImageView()->cachedStrokes(lessonScriptPage()).size() : 0;
}

// The strokes of every page together.
std::size_t lessonScriptBoardStrokes(const CourseViewControllerCore& room) {
    auto board = room.courseWareView();
    auto draw = board ? board->drawMainView() : nullptr;
    if (!draw || !draw->teaImageView()) return 0;
    std::size_t n = 0;
    for (std::int32_t page = 0, pages = board->getSumPage(); page < pages; ++page)
        n += draw->teaImageView()->cachedStrokes(page).size();
    return n;
}

// "page:strokes " of every page whose strokes the board holds, in page order.
std::string lessonScriptBoard(const CourseViewControllerCore& room) {
    auto board = room.courseWareView();
    auto draw = board ? board->drawMainView() : nullptr;
    if (!draw || !draw->teaImageView()) return "";
    // The empty block returns once the queue has reached it; on a serial queue the work put there
    // earlier has then finished, and the counts below include it. Calling this from that queue
    // itself would deadlock.
    draw->saveImageQueue()->sync([] {});
    std::string text;
    // With 3 strokes on page 0, none on page 1 and 1 on page 2 the text is "0:3 2:1 ". The
    // trailing space stays, since both sides of a comparison are made here.
    for (std::int32_t page = 0, pages = board->getSumPage(); page < pages; ++page)
        if (const std::size_t n = draw->teaImageView()->cachedStrokes(page).size(); n > 0)
            text += std::to_string(page) + ":" + std::to_string(n) + " ";
    return text;
}

// The album's picker the classroom presented, or nullptr.
std::shared_ptr<ui::ImagePickerController> lessonScriptPicker(const CourseViewControllerCore& room) {
    // Follows the whole chain of presented screens, because the picker may lie on top of another
    // one.
    for (auto shown = room.presentedViewController(); shown; shown = shown->presentedViewController())
        if (auto picker = std::dynamic_pointer_cast<ui::ImagePickerController>(shown)) return picker;
    return nullptr;
}

// Only the first line, without its line break. A file that is not there yet gives empty text, the
// same as an empty first line.
std::string lessonScriptReadPage(const std::string& path) {
    std::ifstream in(path);
    std::string text;
    std::getline(in, text);
    return text;
}

}  // namespace

// `error` must not be null and is written only on failure, where the script comes back without
// steps. A caller that wants to tell failure from an empty script starts with an empty error.
KVRLessonScript KVRLessonScript::load(const std::string& path, std::string* error) {
    KVRLessonScript script;
    std::ifstream in(path);
    if (!in) {
        *error = "课堂脚本读不到: " + path;
        return script;
    }
    // Each command here has a branch in run(), except "replay" and "reenter", which the two loops
    // handle. A new command has to be added in both places: missing here, load() refuses the
    // script; missing there, the step fails when it is reached.
    static const char* const known[] = {"wait-member", "wait-gone", "wait-offline", "wait-online", "wait-class-running",
                                        "start", "draw", "wait-strokes", "next-page", "note-page", "wait-page-of",
                                        "chat", "mark", "sleep", "finish", "wait-ended", "wait-file", "replay",
                                        "note-board", "wait-board-of", "reenter", "mark-time", "photo-page",
                                        "clear-page", "wait-board-strokes"};
    std::string line;
    std::size_t number = 0;
    while (std::getline(in, line)) {
        ++number;
        // A '#' starts a comment wherever it stands, so an argument cannot contain one.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        Step step;
        step.line = number;
        // Blank and comment lines make no step but have been counted, so the number in an error
        // matches the text file.
        if (!(words >> step.command)) continue;
        // The rest of the line is one argument, inner spaces included: "chat  hello there  # hi"
        // gives the command "chat" and the argument "hello there". A command alone leaves it
        // empty.
        std::getline(words >> std::ws, step.argument);
        // This also drops the '\r' of files with Windows line ends. The cast is needed because the
        // bytes of Chinese text may be negative as char, which isspace must not be given.
        while (!step.argument.empty() && std::isspace(static_cast<unsigned char>(step.argument.back())))
            step.argument.pop_back();
        bool ok = false;
        for (const char* k : known) ok = ok || step.command == k;
        if (!ok) {
            *error = "课堂脚本第 " + std::to_string(number) + " 行不是步骤: " + step.command;
            // A fresh script is returned and not the steps read so far, so a script with a mistake
            // is not run halfway.
            return KVRLessonScript();
        }
        script.steps_.push_back(std::move(step));
    }
    return script;
}

// True means the room's part is over: the end, a "replay" or a "reenter" was reached. For start,
// reenter, draw, replay the first call stops with next_ at 2, the second runs draw and stops at 3,
// and runAfterClassroom() takes the replay.
bool KVRLessonScript::runInClassroom(const std::shared_ptr<CourseViewControllerCore>& room,
                                     const std::function<void(const std::string&)>& report) {
    lessonScriptReportNetwork();
    for (; next_ < steps_.size() && steps_[next_].command != "replay"; ++next_) {
        const Step& step = steps_[next_];
        if (step.command == "reenter") {
            report("课堂步骤 " + std::to_string(++number_) + " reenter: 完成");
            // The step is passed before returning, as the loop's own increment is skipped;
            // otherwise the next call would stop at the same "reenter" again. reenter_
            // distinguishes this stop from the end of the room's steps.
            ++next_;
            reenter_ = true;
            return true;
        }
        std::string detail;
        const bool reached = run(step, room, &detail);
        // number_ runs on over all calls and counts steps, not lines of the file.
        report("课堂步骤 " + std::to_string(++number_) + " " + step.command +
               (step.argument.empty() ? "" : " " + step.argument) + ": " + (reached ? "完成" : "失败") +
               (detail.empty() ? "" : " (" + detail + ")"));
        // next_ stays on the failed step, so a further call would try that one again.
        if (!reached) return false;
    }
    return true;
}

bool KVRLessonScript::runAfterClassroom(const std::string& courseId,
                                        const std::function<void(const std::string&)>& report) {
    for (; next_ < steps_.size(); ++next_) {
        const Step& step = steps_[next_];
        std::string detail;
        // Any step but "replay" needs a room and fails here; the comma expression sets the detail
        // and yields false.
        const bool reached = step.command == "replay" ? replay(courseId, &detail) : (detail = "教室已关闭", false);
        report("课堂步骤 " + std::to_string(++number_) + " " + step.command + ": " + (reached ? "完成" : "失败") +
               (detail.empty() ? "" : " (" + detail + ")"));
        if (!reached) return false;
    }
    return true;
}

// Carries out one step and returns whether its effect was seen. Conditions are polled while the
// main loop runs, so the room keeps working during a wait.
bool KVRLessonScript::run(const Step& step, const std::shared_ptr<CourseViewControllerCore>& room, std::string* detail) {
    const double wait = kStepWaitSeconds;
    const std::string& arg = step.argument;
    auto until = [&](const std::function<bool()>& done) {
        // A closing room ends the wait at once instead of using up the time, and it counts as
        // failure even if the condition holds by then.
        return Driver::runUntil([&] { return room->isClosed() || done(); }, wait) && !room->isClosed();
    };
    const auto& c = step.command;
    if (c == "wait-member") return until([&] { return lessonScriptMember(*room, arg); });
    if (c == "wait-gone") return until([&] { return !lessonScriptMember(*room, arg); });
    if (c == "wait-offline" || c == "wait-online") {
        const bool online = c == "wait-online";
        // While the room has no session object, neither the online nor the offline wait is met.
        return until([&] { return room->dorezAzaZoridad() && room->dorezAzaZoridad()->isOnline() == online; });
    }
    if (c == "wait-class-running")
        return until([&] { return room->powerButton() && room->powerButton()->getClassroomStatus() == 1; });
    if (c == "start") {
        auto button = room->powerButton();
        if (!button) return false;
        // A class that already runs is not started a second time; the wait below then succeeds on
        // its first look.
        if (button->getClassroomStatus() != 1) {
            button->setPowerStatus(1);
            button->action(1);
        }
        return until([&] { return button->getClassroomStatus() == 1; });
    }
    if (c == "draw") {
        auto board = room->courseWareView();
        auto draw = board ? board->drawMainView() : nullptr;
        if (!draw || !draw->window()) return false;
        // A phone student takes the pen from the side tools first, as a person does.
        if (!board->canEdit()) {
            // Only the phone's classroom has these side tools. In any other room the cast gives
            // null, no pen is found, and a board that cannot be edited fails the step.
            auto phone = std::dynamic_pointer_cast<CourseViewController_iPhone>(room);
            auto tools = phone ? phone->sideToolViewController() : nullptr;
            auto table = tools ? tools->itemsTableView() : nullptr;
            auto pen = table ? table->cellForRowAtIndexPath(ui::IndexPath::indexPathForRowInSection(0, 0)) : nullptr;
            if (!pen || !Driver::tap(*pen) || !until([&] { return board->canEdit(); })) {
                *detail = "拿不到画笔";
                return false;
            }
        }
        // Taken after the pen is in hand and just before the drag, so only a stroke that is new on
        // this page meets the wait below.
        const std::size_t before = lessonScriptStrokes(*room);
        // In the middle of the board, clear of the buttons along its edges.
        const ui::Rect bounds = draw->bounds();
        // Five places in turn, each 5% of the width further right, so that strokes in a row do not
        // cover each other. On a board 1000 wide the starts are at 300, 350, 400, 450 and 500, and
        // the sixth stroke is back at 300.
        const double shift = bounds.size.width * 0.05 * static_cast<double>(draws_++ % 5);
        const ui::Point from{bounds.size.width * 0.3 + shift, bounds.size.height * 0.55};
        const ui::Point to{bounds.size.width * 0.45 + shift, bounds.size.height * 0.75};
        // Kept once, for the first stroke made while the recording runs, and read before the drag
        // so that it marks the stroke's beginning. It stays negative if there was none, and
        // replay() then uses a fixed place.
        if (room->playbackManager() && room->playbackManager()->isStart() && firstStrokeMs_ < 0)
            firstStrokeMs_ = static_cast<std::int64_t>(room->playbackManager()->getStartTimeOffsetTs());
        if (!Driver::drag(*draw, from, to, 6)) return false;
        const bool drawn = until([&] { return lessonScriptStrokes(*room) > before; });
        *detail = "页 " + std::to_string(lessonScriptPage()) + ", " + std::to_string(lessonScriptStrokes(*room)) + " 笔";
        return drawn;
    }
    if (c == "wait-strokes") {
        // An argument that is missing or not a number reads as 0 and is met at once. More strokes
        // than asked for are fine too.
        const std::size_t want = std::strtoul(arg.c_str(), nullptr, 10);
        const bool ok = until([&] { return lessonScriptStrokes(*room) >= want; });
        *detail = "页 " + std::to_string(lessonScriptPage()) + ", " + std::to_string(lessonScriptStrokes(*room)) + " 笔";
        return ok;
    }
    if (c == "wait-board-strokes") {
        const std::size_t want = std::strtoul(arg.c_str(), nullptr, 10);
        const bool ok = until([&] { return lessonScriptBoardStrokes(*room) >= want; });
        *detail = lessonScriptBoard(*room);
        return ok;
    }
    if (c == "next-page") {
        if (!room->courseWareView()) return false;
        const std::int32_t before = lessonScriptPage();
        room->courseWareView()->nextPage();
        // Any change of page number will do. If the number does not change, the step fails when
        // the wait is over.
        const bool turned = until([&] { return lessonScriptPage() != before; });
        *detail = "页 " + std::to_string(lessonScriptPage());
        return turned;
    }
    if (c == "photo-page") {
        auto board = room->courseWareView();
        if (!board) return false;
        // Counted before the album opens, so photos from earlier steps cannot pass for the new
        // one.
        const std::size_t before = board->pages().cameraArray().size();
        // The tablet's album tool, or the phone's "从相册选择".
        if (auto pad = std::dynamic_pointer_cast<CourseViewController>(room))
            pad->clickWithToolTypeAndIsSelected(CourseToolTypeAlbum, false);
        else if (auto phone = std::dynamic_pointer_cast<CourseViewController_iPhone>(room))
            phone->openAlbum();
        // Kept outside the condition for two reasons: its being null tells an album that did not
        // open from one that did not load, and the taps below need it.
        std::shared_ptr<ui::ImagePickerController> picker;
        if (!until([&] {
                picker = lessonScriptPicker(*room);
                return picker && picker->hasLoadedLibrary();
            })) {
            *detail = picker ? "相册没有读出" : "相册没有打开";
            return false;
        }
        // The order of the terms is the order of the taps: the first photo is tapped, that must
        // have marked it, and only then is the pick button tapped.
        if (picker->libraryCells().empty() || !Driver::tap(*picker->libraryCells().front()) ||
            !picker->markedAsset() || !picker->pickButton() || !Driver::tap(*picker->pickButton())) {
            *detail = "相册里选不到照片";
            return false;
        }
        // Uploaded, registered and shown, with the picker gone from over the board.
        const bool shown = until([&] {
            return !lessonScriptPicker(*room) && board->pages().cameraArray().size() > before &&
                   board->pageType() == CourseWarePageModel::kKindPhoto &&
                   lessonScriptPage() >= board->pages().photoBase();
        });
        *detail = "页 " + std::to_string(lessonScriptPage()) + ", 照片 " +
                  std::to_string(board->pages().cameraArray().size());
        return shown;
    }
    if (c == "clear-page") {
        auto board = room->courseWareView();
        if (!board) return false;
        board->deleteDoodle();
        std::shared_ptr<ui::Button> yes;
        // deleteDoodle() is followed by a question, so the step waits for its button and taps it.
        // The condition keeps the button it found for the tap.
        if (!until([&] { return (yes = Driver::buttonWithTitle("确定")) != nullptr; }) || !Driver::tap(*yes)) {
            *detail = "没有清空的确认";
            return false;
        }
        const bool cleared = until([&] { return lessonScriptStrokes(*room) == 0; });
        *detail = "页 " + std::to_string(lessonScriptPage()) + ", " + std::to_string(lessonScriptStrokes(*room)) + " 笔";
        return cleared;
    }
    if (c == "note-page") {
        // Written under another name and renamed when complete, so a second process polling for
        // the file does not read half of it.
        std::ofstream out(arg + ".part");
        out << lessonScriptPage() << "\n";
        // Closed before the stream is tested, because a failed write may show only when the buffer
        // is flushed.
        out.close();
        *detail = "页 " + std::to_string(lessonScriptPage());
        return out && std::rename((arg + ".part").c_str(), arg.c_str()) == 0;
    }
    if (c == "wait-page-of") {
        std::string want;
        const bool ok = until([&] {
            // Read anew on each pass, since the other side may write the file later or replace it.
            // Both sides are compared as text, "12" with "12"; empty text means nothing has been
            // noted yet.
            want = lessonScriptReadPage(arg);
            return !want.empty() && std::to_string(lessonScriptPage()) == want;
        });
        *detail = "页 " + std::to_string(lessonScriptPage()) + (want.empty() ? "" : ", 对方 " + want);
        return ok;
    }
    if (c == "note-board") {
        const std::string board = lessonScriptBoard(*room);
        std::ofstream out(arg + ".part");
        out << board << "\n";
        out.close();
        *detail = board;
        return out && std::rename((arg + ".part").c_str(), arg.c_str()) == 0;
    }
    if (c == "wait-board-of") {
        std::string want, have;
        const bool ok = until([&] {
            want = lessonScriptReadPage(arg);
            have = lessonScriptBoard(*room);
            // A board without strokes is noted as an empty line, so empty text is a valid value
            // here and the file's existence has to be tested on its own.
            return std::ifstream(arg).good() && have == want;
        });
        *detail = "本机 " + have + "/ 对方 " + want;
        return ok;
    }
    if (c == "chat") {
        auto commands = LessonCommandSession::shareInstance();
        if (!commands || arg.empty()) return false;
        commands->sendMessageWithContent(arg);
        // Remembered so that replay() demands chat rows only of a lesson in which something was
        // sent. The step does not wait for the message to arrive.
        chats_.push_back(arg);
        return true;
    }
    if (c == "mark") {
        std::printf("标记: %s\n", arg.c_str());
        std::fflush(stdout);
        return true;
    }
    if (c == "mark-time") {
        // Seconds of a monotonic clock: only the difference between two marks means something, not
        // the value itself.
        std::printf("标记: %s 于 %.3f\n", arg.c_str(), pf::Clock::monotonic());
        std::fflush(stdout);
        return true;
    }
    if (c == "sleep") {
        // A condition that is never met turns the wait into a pause in which the main loop still
        // runs; blocking the thread would stop the classroom as well.
        Driver::runUntil([] { return false; }, std::strtod(arg.c_str(), nullptr));
        return !room->isClosed();
    }
    if (c == "finish") {
        auto button = room->powerButton();
        if (!button) return false;
        button->end();
        // The same status that "wait-ended" looks for, so a script can end the class on one device
        // and wait for the end on another.
        return until([&] { return button->status() == 3; });
    }
    // Has its own time limit and, unlike `until`, does not stop early when the room closes; that
    // is checked only once the file is there or the time is up.
    if (c == "wait-file")
        return Driver::runUntil([&] { return std::ifstream(arg).good(); }, kFileWaitSeconds) && !room->isClosed();
    if (c == "wait-ended") return until([&] { return room->powerButton() && room->powerButton()->status() == 3; });
    return false;
}

// Goes through the replay as a viewer would: waits until the recording is listed, opens the
// player, seeks near the first stroke and lets it play. It succeeds when the voice moves on and
// strokes, and chats if there were some, appear. `detail` gets the measurements or the reason for
// giving up.
bool KVRLessonScript::replay(const std::string& courseId, std::string* detail) {
    // The play info lists the lesson's board files and its voice once the tablet's uploads
    // and the service's recording are done.
    bool listed = false;
    const double waitUntil = pf::Clock::monotonic() + kLessonScriptPlayInfoWait;
    while (!listed && pf::Clock::monotonic() < waitUntil) {
        bool answered = false;
        TAVScheduleModuleData::sharedTAVScheduleModuleData()->requestAgoraPlayinfoWithCourseIdStartSuccessFailure(
            courseId, nullptr,
            [&](const std::shared_ptr<AgoraPlayInfoModel>& info) {
                answered = true;
                // Started afresh for each answer: board and voice must be listed in the same one.
                bool board = false, voice = false;
                if (!info) return;
                for (const auto& item : info->courseDataUrlList()) {
                    board = board || (item && item->type() == kLessonScriptBoardIndex);
                    voice = voice || (item && item->type() == kLessonScriptVoice);
                }
                listed = board && voice;
            },
            [&](const std::string&) { answered = true; });
        Driver::runUntil([&] { return answered || listed; }, 10);
        // A pause before the next request, with the main loop running, so the service is not asked
        // without a break.
        if (!listed) Driver::runUntil([] { return false; }, 1.5);
    }
    if (!listed) {
        *detail = "回放信息没有板书和录音";
        return false;
    }
    auto window = Driver::frontWindow();
    // The player has to be opened from the topmost screen, so the search starts at the root and
    // follows whatever is presented over it.
    auto from = window ? window->rootViewController() : nullptr;
    while (from && from->presentedViewController()) from = from->presentedViewController();
    if (!from) {
        *detail = "没有可以打开回放的页面";
        return false;
    }
    // The open's pace, as a person sees it: from the tap to the board's page drawn, to its
    // opening cover starting to fade and to the voice ready to play (seconds, on stderr with
    // the request traces).
    const double tappedAt = pf::Clock::monotonic();
    // Negative means not seen yet, so each time is taken once. A moment that does not come in time
    // is printed as -1.00.
    double boardAt = -1, readyAt = -1, coverAt = -1;
    RouteHelper::navigationToVCWithSelfTargetNameHandlerParameterBlock(
        from, "CoursePlayerViewController", [courseId](RouteParameters& p) { p["courseId"] = courseId; });
    std::shared_ptr<CoursePlayerViewController> screen;
    // Besides answering, this notes the first time the page and the cover's fading are seen. It is
    // therefore also called while the voice is awaited, or a board drawn before that would be
    // timed too late.
    auto boardShown = [&] {
        auto board = screen ? screen->courseWareView() : nullptr;
        auto cell = board ? std::dynamic_pointer_cast<CourseWareCell>(board->currentCell()) : nullptr;
        // The page counts as drawn once the cell has its image and its loading view is gone or
        // hidden.
        const bool shown = cell && cell->imageView() && cell->imageView()->image() &&
                           (!cell->loadingView() || cell->loadingView()->isHidden());
        if (shown && boardAt < 0) boardAt = pf::Clock::monotonic() - tappedAt;
        // The board's opening cover hides the page until it has faded.
        auto cover = board ? board->launchView() : nullptr;
        // No cover, a removed one or one no longer fully opaque all count, so coverAt marks the
        // start of the fade and not its end.
        const bool uncovered = board && (!cover || !cover->superview() || cover->alpha() < 1);
        if (uncovered && coverAt < 0) coverAt = pf::Clock::monotonic() - tappedAt;
        return shown && uncovered;
    };
    const bool ready = Driver::runUntil(
        [&] {
            // Looked up again on each pass, because the route may bring the screen up some time
            // after the call.
            screen = std::dynamic_pointer_cast<CoursePlayerViewController>(Driver::screenOfClass("CoursePlayerViewController"));
            boardShown();
            const bool playable =
                screen && screen->player() && screen->player()->status() == pf::AudioPlayerItemStatus::ReadyToPlay;
            if (playable && readyAt < 0) readyAt = pf::Clock::monotonic() - tappedAt;
            return playable;
        },
        kStepWaitSeconds);
    if (!ready) {
        *detail = !screen ? "回放没有打开" : "回放录音没有就绪";
        return false;
    }
    // The result is not used: a board that is still covered when the time is up does not fail the
    // step here. The strokes counted below decide.
    Driver::runUntil(boardShown, kStepWaitSeconds);
    std::fprintf(stderr, "回放打开: 板书 %.2f 秒, 封面退去 %.2f 秒, 录音就绪 %.2f 秒\n", boardAt, coverAt, readyAt);
    const double seconds = screen->player()->duration().seconds();
    // At the first stroke drawn here (a moment after it), as the slider's release seeks.
    const double at = firstStrokeMs_ >= 0 ? firstStrokeMs_ / 1000.0 + 1.5 : 1;
    // With the first stroke at 4200 ms the target is 5.7 seconds, and a shorter recording cannot
    // contain it. Without a timed stroke the target is second 1.
    if (seconds < at) {
        *detail = "录音只有 " + std::to_string(static_cast<int>(seconds)) + " 秒";
        screen->close();
        return false;
    }
    // The release handler takes no time as argument, so the slider must hold the target before it
    // is called.
    screen->sliderVideo()->setValue(static_cast<float>(at));
    screen->videoSlierChangeValueEnd();
    // One second past the target: reaching it shows that the voice plays on after the seek and has
    // not just jumped there.
    const double heard = at + 1;
    auto strokes = [&] {
        auto draw = screen->courseWareView() ? screen->courseWareView()->drawMainView() : nullptr;
        return draw && draw->teaImageView() ? draw->teaImageView()->shownStrokes().size() : 0;
    };
    const bool played = Driver::runUntil(
        [&] {
            // All of this must hold in the same pass. Chat rows are asked for only if the script
            // sent a chat.
            return screen->player() && screen->player()->currentTime().seconds() >= heard && strokes() > 0 &&
                   (chats_.empty() || screen->chatView()->rowsMade() > 0);
        },
        kStepWaitSeconds);
    char opened[96];
    // The report is put together before the screen is closed, as it reads the player, slider,
    // board and chat once more.
    std::snprintf(opened, sizeof opened, "打开 %.2f/%.2f/%.2f 秒, ", boardAt, coverAt, readyAt);
    *detail = opened + std::string("录音 ") + std::to_string(static_cast<int>(seconds)) + " 秒, 第一笔 " + std::to_string(firstStrokeMs_) +
              " 毫秒, 滑块 " + std::to_string(screen->sliderVideo()->value()) + "/" +
              std::to_string(screen->sliderVideo()->maximumValue()) + ", 于 " +
              std::to_string(static_cast<int>(screen->player() ? screen->player()->currentTime().seconds() : 0)) +
              " 秒: " + std::to_string(strokes()) + " 笔, 聊天 " + std::to_string(screen->chatView()->rowsMade()) + " 条";
    screen->close();
    // Waits for the replay to leave the window, so that a following step finds the screen below
    // it. The result was settled before this and does not depend on it.
    Driver::runUntil([&] { return !screen->view()->window(); }, kStepWaitSeconds);
    return played;
}

}  // namespace kvr
