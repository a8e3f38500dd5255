// The tablet user centre: stacks per entry kept while switching, key sets by role, the
// header and the upload-manager notification.

#include <gtest/gtest.h>

#include "Base/BaseViewController/BaseNavigationController.h"
#include "Base/ScreenClassRegistry.h"
#include "BaseDatas/Helper/KeyValueService.h"
#include "TAVDatas/Module/TAVHomeWorkModuleData.h"
#include "TAVUCenter/Cells/PersonalHeaderView.h"
#include "TAVUCenter/Pad/UCenterMainViewControllerForPad.h"
#include "TAVUCenter/Settings/ClearCacheViewController.h"
#include "TAVUCenter/UCenterFixture.h"

namespace kvr::testing {
namespace {

class PadUCenter : public UCenterFixture {
protected:
    std::shared_ptr<UCenterMainViewControllerForPad> showCentre() {
        usePad();
        window_->setFrame(ui::Screen::mainScreen().bounds());
        centre_ = UCenterMainViewControllerForPad::create();
        window_->setRootViewController(centre_);
        settle(1);
        return centre_;
    }
    std::string detailRoot() const {
        if (centre_->viewControllers().size() != 2) return "-";
        auto nav = std::dynamic_pointer_cast<ui::NavigationController>(centre_->viewControllers()[1]);
        return nav && !nav->viewControllers().empty() ? ScreenClassRegistry::classNameOf(*nav->viewControllers().front())
                                                      : "-";
    }
    std::shared_ptr<ui::NavigationController> detail() const {
        return std::dynamic_pointer_cast<ui::NavigationController>(centre_->viewControllers().at(1));
    }
    void choose(const std::string& title) {
        auto menu = centre_->myInformationMainVC();
        const auto& rows = menu->dataSource();
        for (long s = 0; s < static_cast<long>(rows.size()); ++s)
            for (long r = 0; r < static_cast<long>(rows[s].size()); ++r)
                if (rows[s][r].title == title) {
                    menu->tableViewDidSelectRowAtIndexPath(*menu->tableView(), {s, r});
                    pf::testing::runFor(1);
                    return;
                }
        ADD_FAILURE() << "no row " << title;
    }
    std::shared_ptr<UCenterMainViewControllerForPad> centre_;
};

TEST_F(PadUCenter, EachEntryKeepsItsStackAndTheHeaderShowsTheProfile) {
    ASSERT_TRUE(signIn("13800000004"));
    showCentre();
    EXPECT_EQ(detail(), centre_->dictionary()["MyDetailedInformation"]);
    choose("设置");
    EXPECT_EQ(detailRoot(), "StudentSettingViewController");
    detail()->pushViewControllerAnimated(BaseViewController::create(), false);
    choose("设备检测");
    choose("设置");
    EXPECT_EQ(detail()->viewControllers().size(), 2u) << "the pushed screen is still there";
    centre_->myInformationMainVC()->headerViewClicked();
    EXPECT_EQ(detail(), centre_->dictionary()["MyDetailedInformation"]);
    // The learner set has no upload manager; the notification changes nothing.
    pf::NotificationCenter::defaultCenter().postNotificationName(ClearCacheViewController::kManagerCacheNotification);
    EXPECT_EQ(detail(), centre_->dictionary()["MyDetailedInformation"]);
    EXPECT_TRUE(centre_->myInformationMainVC()->headerView()->nameLabel()->text() == "小明");
    picture("pad-centre-student");
}

TEST_F(PadUCenter, TeacherMenuOpensTheStaffStacksAndTheUploadManager) {
    ASSERT_TRUE(signIn("13800000001"));
    showCentre();
    EXPECT_EQ(centre_->dictionary().count("UploadsVideoManager"), 1u);
    EXPECT_EQ(centre_->dictionary().count("MyCourseDownloadList"), 0u);
    pf::NotificationCenter::defaultCenter().postNotificationName(ClearCacheViewController::kManagerCacheNotification);
    pf::testing::runFor(1);
    EXPECT_EQ(detail(), centre_->dictionary()["UploadsVideoManager"]);
    // The homework row marks homework as opened and hides its point.
    KeyValueService::saveWithKeyBoolVal("homeworkRedPoint", true);
    std::vector<bool> posted;
    pf::NotificationCenter::defaultCenter().addObserver(
        this, UCenterMainViewControllerForPhone::kHomeworkStateNotification,
        [&](const pf::Notification& n) { posted.push_back(n.objectAs<bool>(true)); });
    choose("作业检查");
    EXPECT_EQ(detail(), centre_->dictionary()["HomeWork"]);
    EXPECT_EQ(posted, std::vector<bool>{false});
    EXPECT_FALSE(KeyValueService::getBoolWithKey("homeworkRedPoint"));
    EXPECT_TRUE(TAVHomeWorkModuleData::sharedTAVHomeWorkModuleData()->homeworkMenuIsSelected());
    picture("pad-centre-teacher");
}

}  // namespace
}  // namespace kvr::testing
