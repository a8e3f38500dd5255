// The tablet side bar's rows as members arrive, on screens without their entry.

#include <memory>
#include <string>

#include "BaseDatas/Model/ParticipantModel.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/TableView.h"
#include "TAVCourse/Classroom/SidebarTableViewCell.h"
#include "TAVCourse/ClassOrders/ClassOrdersFixture.h"
#include "TAVCourse/Classroom/SidebarItem.h"
#include "TAVCourse/Classroom/SidebarViewController.h"

namespace classorderstest {
namespace {

// Runs one table of viewer and member pairs through a newly opened tablet screen: each member is
// reported as joined, then the side bar item's row state is checked, and after it the table cell
// built for that row. The helper uses the account as both display name and user URI.
std::shared_ptr<kvr::ParticipantModel> sideBarArrivalsMember(const std::string& account) {
    auto member = kvr::ParticipantModel::create();
    member->setDisplayName(account);
    member->setUserUri(account);
    return member;
}

class SideBarArrivals : public ClassOrdersTest {};

TEST_F(SideBarArrivals, TheAssistantRowsMicrophoneShowsOnlyToAnAssistant) {
    struct Case {
        std::uint64_t viewer;
        const char* member;
        long row;
        bool shown;
    };
    const Case cases[] = {
        {1, "30001_3_630001", 2, false},
        {4, "30001_3_630001", 2, false},
        {2, "30001_3_630001", 2, false},
        {3, "30001_3_630001", 2, true},
        // Any other row shows the arriving member's microphone to every viewer.
        {1, "40001_4_640001", 1, true},
        {4, "10001_1_610001", 1, true},
        {3, "10001_1_610001", 5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "viewer " << c.viewer << ", " << c.member << " at row " << c.row);
        auto pad = open<ClassOrdersPad>(c.viewer);
        auto bar = pad->sidebar();
        // Guards the indexing below. A failed ASSERT returns from the test body, so the remaining
        // cases don't run either.
        ASSERT_LT(c.row, static_cast<long>(bar->items().size()));
        pad->reloadLeftItemWithModelWithIsJoin(sideBarArrivalsMember(c.member), true);
        const auto& state = bar->items()[static_cast<std::size_t>(c.row)]->rowState();
        // An unset speakerVisible counts as hidden, so a case expecting false passes whether the
        // flag is false or was never set.
        EXPECT_EQ(state.speakerVisible.value_or(false), c.shown);
        if (auto cell = std::dynamic_pointer_cast<kvr::SidebarTableViewCell>(
                bar->itemsTableView()->cellForRowAtIndexPath({c.row, 0}));
            cell && cell->microphone()) {
            EXPECT_EQ(cell->microphone()->isHidden(), !c.shown);
        }
        // The assistant's own row arrives muted.
        if (c.viewer == 3 && c.row == 2) {
            EXPECT_FALSE(bar->getIsSpeakerAtIndex(2));
        }
        // GoogleTest calls these once per test, not per loop pass, so each case renews the fixture
        // by hand. The last SetUp is matched by the framework's own TearDown.
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace classorderstest
