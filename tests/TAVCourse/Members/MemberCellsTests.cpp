// The member row and tile: badges and the muted mark by the viewer's rights, reuse, the
// mute action and peers' avatar addresses.

#include "Base/BaseHelper/BaseHelper.h"
#include "MemberFixture.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "TAVCourse/Members/CourseMemberCell.h"

namespace membertest {
namespace {

using kvr::CourseMemberCell;

// One viewer looking at one member, with the marks expected. The role and level pairs are
// independent: a member with a student's role can still have level 3.
struct MemberCellCase {
    const char* what;
    std::uint64_t viewerRole;
    std::int64_t viewerLevel;
    int memberRole;
    std::int64_t memberLevel;
    bool muted;
    bool markShown;
    const char* badge;  // nullptr: hidden
};

class MemberCells : public MemberTest {};

// The mark needs a muted member and a viewer with rights over that member, so a muted teacher
// shows none. The badge depends on the viewer too: the same muted level-3 member has a manager
// badge and no mark for a teacher, but a mark and no badge for a level-2 student.
TEST_F(MemberCells, BadgesAndMarkFollowTheViewersRights) {
    const MemberCellCase cases[] = {
        {"muted student seen by a teacher", 1, 1, 4, 1, true, true, nullptr},
        {"muted student seen by a level-1 student", 4, 1, 4, 1, true, false, nullptr},
        {"muted student seen by a level-2 assistant", 3, 2, 4, 1, true, true, nullptr},
        {"muted teacher", 1, 2, 1, 1, true, false, "isTeacherFlag"},
        {"level-3 member seen by a teacher", 1, 1, 4, 3, true, false, "isManagerFlag"},
        {"level-3 member seen by an administrator", 3, 3, 4, 3, false, false, "isManagerFlag"},
        {"level-3 member seen by a level-2 student", 4, 2, 4, 3, true, true, nullptr},
    };
    // One row and one tile, reused for every case: each fill sets both marks.
    auto row = CourseMemberCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, "CourseMemberCell");
    auto tile = kvr::CourseMemberCell_iPhone::initWithFrame({0, 0, 72, 72});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Signing in comes before the fill, so both views are filled under this case's viewer and
        // not the last one's.
        signInAs("20001", c.viewerRole, c.viewerLevel);
        auto m = member("30001", c.memberRole, "小明", c.memberLevel);
        m->setIsBlocked(c.muted);
        row->setModel(m);
        tile->bindData(m);
        // The accessors return references, so the loop can hold their addresses and run the same
        // check on the row and the tile.
        for (auto* marks : {&row->blockFlagView(), &tile->blockFlagView()})
            EXPECT_EQ(!(*marks)->isHidden(), c.markShown);
        for (auto* badge : {&row->identityFlagView(), &tile->identityFlagView()}) {
            EXPECT_EQ((*badge)->isHidden(), c.badge == nullptr);
            // The image is compared only where a badge is expected; one left in a hidden view by
            // an earlier case does not matter.
            if (c.badge) {
                EXPECT_EQ((*badge)->image(), kvr::BaseHelper::themeImageWithImageName(c.badge));
            }
        }
        EXPECT_EQ(row->nameLabel()->text(), "小明");
    }
}

// Keeps plain pointers for comparing identity; they are valid only while the row lives.
class MemberCellDelegate : public kvr::CourseMemberCellDelegate {
public:
    void blockUserCell(ui::Object*, CourseMemberCell& cell) override { cells.push_back(&cell); }
    std::vector<CourseMemberCell*> cells;
};

TEST_F(MemberCells, TheRowHandsTheMuteActionToItsDelegate) {
    auto row = CourseMemberCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, "CourseMemberCell");
    EXPECT_TRUE(row->canPerformActionWithSender("blockUser:", nullptr));
    EXPECT_FALSE(row->canPerformActionWithSender("copy:", nullptr));
    // Without a delegate nothing happens.
    EXPECT_TRUE(row->performActionWithSender("blockUser:", nullptr));
    auto delegate = std::make_shared<MemberCellDelegate>();
    row->setDelegate(delegate);
    EXPECT_TRUE(row->performActionWithSender("blockUser:", nullptr));
    // One entry only: the action performed before the delegate was set returned true but was not
    // kept for later.
    EXPECT_EQ(delegate->cells, std::vector<CourseMemberCell*>{row.get()});
    row->setFrame({0, 0, 216, 60});
    // Forces the layout now, as the name's frame is read on the next line. Its x is 69, so the
    // menu's rect starts at 19.
    row->layoutIfNeeded();
    const ui::Rect name = row->nameLabel()->frame();
    EXPECT_EQ(name.origin.x, 10 + 44 + 15);
    EXPECT_EQ(row->rectForShowUIMenuController(),
              ui::Rect(name.origin.x - 50, name.origin.y + 20, name.size.width, name.size.height));
}

// The scheme is matched whole and without regard to case: "HTTPS" passes, while "httpx" fails
// although it begins with "http". A refused address comes back as an empty string, and that
// emptiness is what is compared.
TEST_F(MemberCells, OnlyWebAddressesAreFetchedAsAvatars) {
    struct {
        const char* address;
        bool kept;
    } cases[] = {
        {"https://img.example/a.png", true},
        {"http://img.example/a.png", true},
        {"HTTPS://img.example/a.png", true},
        {"file:///etc/passwd", false},
        {"/home/user/Documents/db/secret.png", false},
        {"httpx://img.example/a.png", false},
        {"javascript:alert(1)", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kvr::CourseMemberCellParts::avatarAddress(c.address).empty(), !c.kept) << c.address;
}

}  // namespace
}  // namespace membertest
