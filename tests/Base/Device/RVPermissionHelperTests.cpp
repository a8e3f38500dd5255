/*
 * Drives the yes-or-no permission questions by scripting the platform's permission store. That
 * store is shared by the process, and the answer to a request arrives through the main queue, so a
 * test must drain the queue before it can see the new status.
 */
#include <gtest/gtest.h>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Device/RVPermissionHelper.h"
#include "Platform/Foundation/Permissions.h"
#include "Platform/Testing/Testing.h"

using kvr::RVPermissionHelper;
using pf::PermissionKind;
using pf::PermissionStatus;
using pf::Permissions;

class RVPermissions : public ::testing::Test {
protected:
    void SetUp() override { Permissions::reset(); }
    void TearDown() override {
        // Draining comes before the reset: an answer still queued would otherwise land in the next
        // test's store.
        pf::testing::drainMain();
        Permissions::reset();
    }
};

TEST_F(RVPermissions, MicrophoneAsksOnceAndRefusesOnlyAfterARefusal) {
    Permissions::setAnswerOnRequest(PermissionKind::Microphone, false);
    // Not yet answered: yes, and the prompt is shown.
    EXPECT_TRUE(RVPermissionHelper::isOpenMicPermissions());
    EXPECT_EQ(Permissions::promptCount(PermissionKind::Microphone), 1);
    // The scripted refusal takes effect here. From now on the answer is no, and asking again shows
    // no second prompt.
    pf::testing::drainMain();
    EXPECT_FALSE(RVPermissionHelper::isOpenMicPermissions());
    EXPECT_EQ(Permissions::promptCount(PermissionKind::Microphone), 1);

    Permissions::setStatus(PermissionKind::Microphone, PermissionStatus::Authorized);
    EXPECT_TRUE(RVPermissionHelper::isOpenMicPermissions());
}

TEST_F(RVPermissions, LocationAndNotifications) {
    // Location not yet asked about counts as open; only the denial below turns it into a no.
    EXPECT_TRUE(RVPermissionHelper::isOpenPositionPermissions());
    Permissions::setStatus(PermissionKind::Location, PermissionStatus::Denied);
    EXPECT_FALSE(RVPermissionHelper::isOpenPositionPermissions());

    EXPECT_FALSE(RVPermissionHelper::isAllowedNotification());
    // Badges only: allowed here, but the numbered check wants alerts.
    Permissions::setNotificationTypes(pf::NotificationTypeBadge);
    EXPECT_TRUE(RVPermissionHelper::isAllowedNotification());
    bool alerts = true;
    // The callback has to run before the call returns, as `alerts` starts out true and is read on
    // the next line.
    kvr::BaseHelper::isEnablePermisionWithTypeWithRusltBlock(4, [&](bool ok) { alerts = ok; });
    EXPECT_FALSE(alerts);
}

TEST_F(RVPermissions, RequestAnswersOnTheMainQueue) {
    std::optional<bool> answer;
    Permissions::request(PermissionKind::Camera, [&](bool ok) { answer = ok; });
    EXPECT_FALSE(answer);
    pf::testing::drainMain();
    EXPECT_EQ(answer, true);
    EXPECT_EQ(Permissions::status(PermissionKind::Camera), PermissionStatus::Authorized);
}
