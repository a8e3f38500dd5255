// links: TAVCourse
// The course home from the lists' replies to its first laid-out frame: 500 lessons and 100
// packages arrive (the recent lessons show five of them, the packages all), the table is
// reloaded and the window laid out, with the rows on screen measured and filled.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Base/Screens/BaseNavigationController.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/PullParams.h"
#include "BaseDatas/Model/UserModel.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Lists/RVRefreshTableView.h"
#include "TAVCourse/Home/CourseHomePageMainViewControllerForPhone.h"
#include "TAVDatas/Model/CourseTAVModel.h"
#include "TAVDatas/Model/SketchTAVModel.h"

namespace {

using namespace kvr;

std::vector<std::shared_ptr<CourseTAVModel>> benchLessons(int count) {
    std::vector<std::shared_ptr<CourseTAVModel>> out;
    const double now = pf::Clock::now();
    for (int i = 0; i < count; ++i) {
        auto lesson = std::make_shared<CourseTAVModel>();
        lesson->setCourseId("CR" + std::to_string(i));
        lesson->setTitle("一元一次方程 第" + std::to_string(i) + "讲");
        lesson->setSubjectName("数学");
        lesson->setStartTime(pf::Date{now + 1800.0 * i});
        lesson->setEndTime(pf::Date{now + 1800.0 * i + 3600});
        lesson->setCoursewareStatus(i % 4);
        lesson->setClassroomStatus(i % 2);
        out.push_back(lesson);
    }
    return out;
}

std::vector<std::shared_ptr<SketchTAVModel>> benchSketches(int count) {
    std::vector<std::shared_ptr<SketchTAVModel>> out;
    for (int i = 0; i < count; ++i) {
        auto sketch = std::make_shared<SketchTAVModel>();
        sketch->setSketchId("SK" + std::to_string(i));
        sketch->setSketchType(i % 5 == 0 ? 0 : 2);
        sketch->setTitle("七年级数学同步提高 第" + std::to_string(i) + "期");
        sketch->setSubTitle("数学 · 王建国");
        sketch->setTeaName("王建国");
        sketch->setCourseCount(20);
        sketch->setPastCourseCount(i % 21);
        out.push_back(sketch);
    }
    return out;
}

void BM_CourseHomeReplyToFirstFrame(benchmark::State& state) {
    pf::RunLoop::main().bindToCurrentThread();
    // The page asks for its lists as it appears: to a loopback port where nothing listens,
    // so the run stays on this machine (with no server set, the requests had no host).
    pf::Config::shared().loadText(R"({"server": {"test": {"appBaseUrl": "http://127.0.0.1:9/",
        "classAppBaseUrl": "http://127.0.0.1:9/", "reportBaseUrl": "http://127.0.0.1:9/",
        "fileBaseUrl": "http://127.0.0.1:9/"}}})");
    ui::Screen::mainScreen().configureAsPhone();
    auto user = std::make_shared<UserModel>();
    user->setUid("40001");
    user->setRole(4);
    VNTGlobal::sharedVNTGlobal()->setUserModel(user);
    auto window = ui::Window::create();
    window->makeKeyAndVisible();
    auto page = CourseHomePageMainViewControllerForPhone::create();
    window->setRootViewController(BaseNavigationController::initWithRootViewController(page));
    window->layoutIfNeeded();
    const auto lessons = benchLessons(500);
    const auto sketches = benchSketches(100);
    for (auto _ : state) {
        page->recentCourseParam()->setPageNo(1);
        page->allSketchListParam()->setPageNo(1);
        page->recentCourseListReceived(lessons);
        page->allSketchListReceived(sketches);
        window->layoutIfNeeded();
        benchmark::DoNotOptimize(page->mainTableView()->visibleCells().size());
    }
    state.counters["rows"] = static_cast<double>(page->recentCourseList().size() + page->allSketchList().size());
    state.counters["visible_cells"] = static_cast<double>(page->mainTableView()->visibleCells().size());
    window->setRootViewController(nullptr);
    VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
}
BENCHMARK(BM_CourseHomeReplyToFirstFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
