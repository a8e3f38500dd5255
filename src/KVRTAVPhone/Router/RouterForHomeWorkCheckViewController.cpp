#include "KVRTAVPhone/Router/RouterForHomeWorkCheckViewController.h"

#include "HomeWork/Check/HomeWorkCheckViewController.h"
#include "KVRTAVPhone/Router/KVRRoutes.h"

namespace kvr {

void RouterForHomeWorkCheckViewController::navigationToViewControllerAction() {
    auto screen = HomeWorkCheckViewController::create();
    screen->setHomeworkId(stringValue(parameters(), "homeworkId"));
    // The detail's own answer objects: marks and annotations made here show there too.
    HomeWorkCheckViewController::AnswerList answers;
    if (auto it = parameters().find("dataSource"); it != parameters().end())
        if (auto list = std::any_cast<HomeWorkCheckViewController::AnswerList>(&it->second)) answers = *list;
    screen->setDataSource(std::move(answers));
    KVRRoutes::pushFromCaller(*this, screen);
}

}  // namespace kvr
