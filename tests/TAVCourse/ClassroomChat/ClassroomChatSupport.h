#pragma once
// What the classroom chat tests share: the toast on top, a command side for a teacher's
// session that sends mutes as the member lists do, and the members marked muted.

#include <memory>
#include <string>

#include "Base/Overlays/ProgressHUD.h"
#include "BaseDatas/Model/ParticipantModel.h"
#include "DataTransfer/LessonCommandSession.h"
#include "Platform/UI/Application.h"
#include "TAVCourse/Classroom/ClassroomFixture.h"

namespace classroomchattest {

// The text of the toast on top, "" when none is up.
inline std::string classroomChatToast() {
    const auto windows = ui::Application::shared().windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (auto hud = kvr::ProgressHUD::HUDForView(*it)) {
            if (!hud->detailsLabelText().empty()) return hud->detailsLabelText();
            return hud->labelText();
        }
    return "";
}

inline void classroomChatClearToasts() {
    for (const auto& w : ui::Application::shared().windows())
        while (auto hud = kvr::ProgressHUD::HUDForView(w)) hud->removeFromSuperview();
}

// A second command side over the side's session: it sends as the lists do and keeps no
// records of its own (the receiving device's records are what the tests look at).
inline std::shared_ptr<kvr::LessonCommandSession> classroomChatSender(classroomtest::ClassroomSide& side) {
    kvr::LessonMuteStore mutes;
    mutes.isSelfMuted = [](const std::string&) { return false; };
    mutes.storeAll = [](const std::string&, bool) {};
    mutes.storeUser = [](const std::string&, const std::string&, bool) {};
    return kvr::LessonCommandSession::attach(side.session, mutes);
}

inline bool classroomChatMarked(const kvr::CourseViewControllerCore& screen, const std::string& account) {
    for (auto& m : screen.allUsers())
        if (m && m->userUri().value_or("") == account) return m->isBlocked();
    return false;
}

}  // namespace classroomchattest
