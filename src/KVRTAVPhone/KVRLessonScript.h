#pragma once
// What a device does in the lesson the start-up walk entered, read from a small script:
// one step a line ("#" starts a comment), run in order, each waiting (up to its time) for
// what it needs of the other device. One line is printed for each step, so a driver
// outside can follow, and the exit status says whether every step was reached.
//
//   wait-member ACCOUNT      the account is a member of the classroom
//   wait-gone ACCOUNT        it is not (it left, or its connection was cut)
//   wait-offline, wait-online   the own signalling connection lost, and back
//   wait-class-running       the class has started (the teacher's button, or order 6)
//   start                    the teacher starts the class (a running one goes on)
//   draw                     a stroke drawn on the board with a finger
//   wait-strokes N           the page shown holds N strokes or more
//   wait-board-strokes N     the board holds N strokes or more, its pages together
//   next-page                the board's next page
//   photo-page               a photo page from the album (the first of its pictures), added
//                            and shown as the photo tool does; it waits for the page shown
//   clear-page               the page shown cleared, "确定" on the question as a person does
//   note-page FILE           the page shown written into FILE
//   wait-page-of FILE        the page shown is the one FILE names (it waits for the file)
//   note-board FILE          the board written into FILE: "page:strokes" of every page
//                            that holds strokes
//   wait-board-of FILE       the board is the one FILE names, page for page
//   reenter                  the classroom is closed and entered again, as a person does;
//                            the steps after it run in the new classroom
//   chat TEXT                a chat line to the lesson
//   mark NAME                prints "标记: NAME"
//   mark-time NAME           prints "标记: NAME 于 SECONDS", the monotonic clock's seconds,
//                            which devices of one machine share (a delay between them)
//   sleep SECONDS
//   finish                   the teacher's "下课"
//   wait-ended               the class has ended (order 2)
//   wait-file FILE           the file exists (another device is done)
// After the classroom closed:
//   replay                   the replay of the lesson just taught, online: its voice plays,
//                            and at the first stroke drawn here the board shows it and the
//                            chat its lines

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kvr {

class CourseViewControllerCore;

class KVRLessonScript {
public:
    struct Step {
        std::string command, argument;
        std::size_t line = 0;
    };

    // Nullopt-like: an empty script with `error` set when the file cannot be read or a
    // line is no step.
    static KVRLessonScript load(const std::string& path, std::string* error);
    bool empty() const { return steps_.empty(); }

    // Runs the steps up to "replay" in the classroom; false at the first that fails.
    bool runInClassroom(const std::shared_ptr<CourseViewControllerCore>& room,
                        const std::function<void(const std::string&)>& report);
    // True once, after runInClassroom stopped at "reenter": the caller enters the
    // classroom again and runs on.
    bool takeReentry() { return std::exchange(reenter_, false); }
    // Runs the steps after the classroom closed.
    bool runAfterClassroom(const std::string& courseId, const std::function<void(const std::string&)>& report);

    static constexpr double kStepWaitSeconds = 45;
    static constexpr double kFileWaitSeconds = 240;

private:
    bool run(const Step& step, const std::shared_ptr<CourseViewControllerCore>& room, std::string* detail);
    bool replay(const std::string& courseId, std::string* detail);

    std::vector<Step> steps_;
    std::size_t next_ = 0, number_ = 0;
    std::size_t draws_ = 0;
    // The lesson recorder's time of the first stroke drawn here, in milliseconds.
    std::int64_t firstStrokeMs_ = -1;
    std::vector<std::string> chats_;
    bool reenter_ = false;
};

}  // namespace kvr
