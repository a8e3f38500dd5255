// The lecture notes reached by the route its callers use (the calendar, the course home and
// the package detail name the operation with or without a colon and pass the lesson under
// "model" or "courseModel"). Here because this program links the application's routes.

#include <gtest/gtest.h>

#include "Base/Routing/RouteHelper.h"
#include "CourseCalendar/Notes/CoursewarePreviewView.h"
#include "Platform/UI/Label.h"
#include "TAVDatas/Model/CourseTAVModel.h"
#include "TAVUCenter/UCenterFixture.h"

namespace kvr::testing {
namespace {

class LectureNotesRoute : public UCenterFixture {
protected:
    static std::shared_ptr<CoursewarePreviewView> preview() {
        for (const auto& w : ui::Application::shared().windows())
            for (const auto& sub : w->subviews())
                if (auto p = std::dynamic_pointer_cast<CoursewarePreviewView>(sub)) return p;
        return nullptr;
    }
};

TEST_F(LectureNotesRoute, EveryCallersFormOpensTheNotes) {
    ASSERT_TRUE(signIn("13800000004"));
    auto root = show(BaseViewController::create());
    auto lesson = CourseTAVModel::create();
    lesson->setCourseId("CR1004");
    lesson->setTitle("二元一次方程组");
    struct Case {
        const char* function;
        const char* key;
    } cases[] = {{"requestLectureNotesDataForPhone:", "model"},
                 {"requestLectureNotesDataForPhone", "model"},
                 {"requestLectureNotesDataForPhone", "courseModel"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.function) + " " + c.key);
        RouteHelper::navigationToVCWithSelfTargetNameFunctionNameHandlerParameterBlock(
            root, "LectureNotesHelper", std::string(c.function),
            [&](RouteParameters& parameters) { parameters[c.key] = lesson; });
        settle(1);
        auto shown = preview();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->pageLabel()->text(), "1/4");
        shown->removeFromSuperview();
    }
    // Without a lesson nothing is asked and nothing opens.
    const auto asked = server_->requestsTo("course/coursewares").size();
    RouteHelper::navigationToVCWithSelfTargetNameFunctionName(root, "LectureNotesHelper",
                                                              std::string("requestLectureNotesDataForPhone"));
    settle(1);
    EXPECT_FALSE(preview());
    EXPECT_EQ(server_->requestsTo("course/coursewares").size(), asked);
}

}  // namespace
}  // namespace kvr::testing
