#pragma once
// The start-up walked as a person would, once the app has launched: swipes through the
// first-install guide, waits out the launch ad, closes the upgrade notice, types the
// account's phone and password into the sign-in screen's fields, taps its button, picks
// the role when asked and waits for the three-tab root, opens the calendar, and enters the
// lesson in progress from the course home (the phone classroom, or on a tablet the tablet
// one), then plays the replay of a finished lesson of the same package to its middle. Each step is one line and, with a folder given, one PNG of the front window, taken
// while the step's screen is up and at rest (none for a screen that never came).
// Everything goes through KVRScreenDriver, so it drives whatever screens are built.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {
enum class InterfaceOrientation;
}

namespace kvr {

class KVRLessonScript;

class KVRStartupWalk {
public:
    struct Options {
        std::string phone;
        std::string password;
        std::string screensDirectory;  // empty: no pictures
        double stepTimeoutSeconds = 20;
        // How long the classroom may take to enter and play its entry progress out.
        double classroomEntryTimeoutSeconds = kClassroomEntryWaitSeconds;
        // After entering the lesson, how long the classroom stays open (another process
        // may join it meanwhile); 0 leaves at once.
        double classroomStaySeconds = 0;
        // How far into the finished lesson's replay its picture is taken.
        double replayPictureSeconds = kReplayPictureSeconds;
        // The launch restores a signed-in session: no sign-in steps.
        bool signedIn = false;
        // A parent's class code: from the sign-in screen the walk listens in on that lesson
        // ("更多", "家长登录", the code, "进入旁听") instead of signing in, and ends once
        // it left the classroom (a listener has no home, calendar or replay).
        std::string classCode;
        // What to do in the lesson entered, instead of staying; then, instead of the
        // finished lesson's replay, its steps after the classroom.
        std::shared_ptr<KVRLessonScript> lessonScript;
        // Back on the course home, the walk waits until this file exists before it enters
        // the lesson (a driver outside does something to the service or the line first).
        std::string enterAfterFile;
    };
    struct Step {
        std::string name;
        bool reached = false;
        std::string detail;  // what was seen, or why the step failed
        std::string picture;  // the PNG written, if any
    };

    static constexpr const char* kPhonePlaceholder = "请输入手机号码";
    static constexpr const char* kPasswordPlaceholder = "请输入密码";
    static constexpr const char* kSignInTitle = "登 录";
    static constexpr const char* kRolePickerTitle = "请选择角色";
    static constexpr const char* kStudentRoleName = "学生";
    // The signalling session's prompt after the service was out of reach, and its button
    // that logs in again.
    static constexpr const char* kReconnectPromptText = "重新连接";
    static constexpr const char* kReconnectPromptRetry = "确定";
    static constexpr const char* kMoreTitle = "更多";
    static constexpr const char* kParentSignInTitle = "家长登录";
    static constexpr const char* kClassCodePlaceholder = "输入听课码";
    static constexpr const char* kListenInTitle = "进入旁听";
    // The failure of a sign-in screen that has no password panel yet.
    static constexpr const char* kNoSignInFields = "没有登录输入框";
    // How long the walk waits for the upgrade notice of a signed-out launch.
    static constexpr double kNoticeWaitSeconds = 1.5;
    // How long a screen may take to come to rest before its picture.
    static constexpr double kSettleWaitSeconds = 2;
    // How long the calendar may take for the chosen day's lessons after the month arrived.
    static constexpr double kCalendarDayWaitSeconds = 3;
    // How long the classroom's entry may take from the tap to the channels joined.
    static constexpr double kClassroomEntryWaitSeconds = 15;
    // Where in a replay its picture is taken: this far into the lesson's sound.
    static constexpr double kReplayPictureSeconds = 5;
    // How long the walk waits for `enterAfterFile`.
    static constexpr double kEnterAfterWaitSeconds = 300;

    explicit KVRStartupWalk(Options options) : options_(std::move(options)) {}

    // The first-install guide (first launch of a version) passed as a person does: one swipe
    // a page, then a tap on the enter area of the last page, once that page is on the
    // screen. True once no guide shows (within `seconds`); `shown` tells whether one did;
    // `beforeEnter` runs once, just before the tap on the enter area.
    static bool passFirstInstallGuide(double seconds, bool* shown = nullptr,
                                      const std::function<void()>& beforeEnter = {});
    // The guide's screen is up and loaded.
    static bool showsFirstInstallGuide();

    // Walks every step, stopping at the first that fails; true when all reached their
    // screen. `onStep` hears each step as it ends.
    bool run(const std::function<void(const Step&)>& onStep = {});
    const std::vector<Step>& steps() const { return steps_; }
    // The failed step's detail; empty after a full walk.
    std::string failure() const;
    // "步骤 N 名称: 完成 (细节) [图片]".
    static std::string describe(const Step& step, std::size_t number);

    // Members of the classroom entered last (its own account included), once it closed.
    std::size_t classroomMembers() const { return classroomMembers_; }

private:
    bool enterLessonInProgress(const std::function<void(const Step&)>& onStep);
    bool listenInByClassCode(const std::function<void(const Step&)>& onStep);
    // From the tap that opens the classroom: waits for it to be entered, runs the lesson
    // script or stays, and closes it as a person does. `entered` tells whether it came in.
    bool runClassroom(const std::string& title, ui::InterfaceOrientation orientationBefore,
                      const std::function<void(const Step&)>& onStep, bool* entered);
    bool replayFinishedLesson(const std::function<void(const Step&)>& onStep);
    bool finish(Step step, const std::function<void(const Step&)>& onStep);
    // The front window as "<number>-<name>.png"; number 0 is the next step's.
    std::string picture(const std::string& name, std::size_t number = 0);

    Options options_;
    std::vector<Step> steps_;
    std::size_t classroomMembers_ = 0;
};

}  // namespace kvr
