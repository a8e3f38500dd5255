/*
 * Checks the notification-permission test and the shared object that asks confirm questions. The
 * first depends on the permission state and on a flag in the standard user defaults, both shared
 * beyond one test, so the flag is cleared at the start and the permission put back at the end. The
 * questions test keeps two alerts open at once to show that each holds its own block.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/Overlays/SystemAlertView.h"
#include "PublicUIClass/DialogTestFixture.h"
#include "Platform/Foundation/Permissions.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Button.h"
#include "PublicUIClass/Dialogs/AlertHelperView.h"
#include "PublicUIClass/Dialogs/RVPromotion.h"

namespace {

using kvr::AlertHelperView;
using kvr::RVPromotion;

using PromptTest = DialogTest;

TEST_F(PromptTest, NotificationCheckMarksTheFirstOpenWithoutPermissionOnce) {
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    // A flag left over from an earlier run would make the is_null() check below fail.
    defaults.removeObjectForKey(AlertHelperView::kNotFirstOpenKey);
    const unsigned before = pf::Permissions::notificationTypes();

    pf::Permissions::setNotificationTypes(pf::NotificationTypeAlert);
    // The result is true when permission exists, and then no flag is written. Without permission
    // it is false and the flag becomes true; a second call changes neither.
    EXPECT_TRUE(AlertHelperView::showNotNotifyAlerView());
    EXPECT_TRUE(defaults.objectForKey(AlertHelperView::kNotFirstOpenKey).is_null());

    pf::Permissions::setNotificationTypes(0);
    EXPECT_FALSE(AlertHelperView::showNotNotifyAlerView());
    EXPECT_TRUE(defaults.boolForKey(AlertHelperView::kNotFirstOpenKey));
    EXPECT_FALSE(AlertHelperView::showNotNotifyAlerView());
    EXPECT_TRUE(defaults.boolForKey(AlertHelperView::kNotFirstOpenKey));
    pf::Permissions::setNotificationTypes(before);
}

TEST_F(PromptTest, OneSharedInstance) {
    auto shared = RVPromotion::sharedRVPromotion();
    ASSERT_TRUE(shared);
    EXPECT_EQ(RVPromotion::sharedRVPromotion(), shared);
    // Allocation returns null and a copy returns the same object, so neither yields a second
    // instance.
    EXPECT_FALSE(RVPromotion::allocWithZone());
    EXPECT_EQ(shared->copyWithZone(), shared);
}

TEST_F(PromptTest, EachConfirmationRunsItsOwnQuestionsBlock) {
    auto promotion = RVPromotion::sharedRVPromotion();
    std::vector<std::string> ran;
    auto first = promotion->alertWithTitleMessageConfirmBlock("提示", "第一个问题", [&] { ran.push_back("first"); });
    auto second = promotion->alertWithTitleMessageConfirmBlock("提示", "第二个问题", [&] { ran.push_back("second"); });
    // Index 0 is cancel and index 1 is confirm; the taps below rely on this order.
    ASSERT_EQ(first->numberOfButtons(), 2);
    EXPECT_EQ(first->buttonTitleAtIndex(0), "取消");
    EXPECT_EQ(first->buttonTitleAtIndex(1), "确定");

    // Confirming the earlier question runs its block, not the later one's.
    pf::testing::tap(first->buttons()[1]);
    pf::testing::runFor(0.5);
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
    // Cancel runs nothing.
    pf::testing::tap(second->buttons()[0]);
    pf::testing::runFor(0.5);
    EXPECT_EQ(ran, std::vector<std::string>{"first"});

    auto third = promotion->alertWithTitleMessageConfirmBlock("提示", "第三个问题", [&] { ran.push_back("third"); });
    pf::testing::tap(third->buttons()[1]);
    pf::testing::runFor(0.5);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "third"}));
}

}  // namespace
