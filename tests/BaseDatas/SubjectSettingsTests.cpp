// Hidden subjects per user and section, and the fixed filter menus.

#include "ReferenceFixture.h"

#include "BaseDatas/Adapter/SubjectDataAdapter.h"
#include "BaseDatas/Model/NameValueModel.h"
#include "BaseDatas/Model/SubjectModel.h"

namespace kvr::testing {
namespace {

// Seeds the subject store and signs a user in before each test. The name 语文 exists in both
// sections under different ids (201 and 301), so a test can tell whether hiding it in one section
// leaks into the other.
class SubjectSettings : public ReferenceFixture {
protected:
    void SetUp() override {
        ReferenceFixture::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function. Without this
        // check the code below would go on with a half-built fixture.
        if (IsSkipped() || HasFatalFailure()) return;
        SubjectDataAdapter::batchInserSubjectList({subject(2, 201, "语文"), subject(2, 202, "数学"),
                                                   subject(2, 203, "英语"), subject(3, 301, "语文")});
        signIn("40001", 4);
    }
    static std::shared_ptr<SubjectModel> subject(std::int64_t section, std::int64_t id, const std::string& name) {
        return SubjectModel::initWithSectionIdSubjectIdName(section, id, name);
    }
    // Reduces the visible subjects to their names, in the order the client returns them. Each name
    // is dereferenced unchecked, which holds because every seeded subject has one.
    std::vector<std::string> visible(std::int64_t section) {
        std::vector<std::string> names;
        for (auto& s : client_->userDefaulSubjectShowSettingForSectionId(section)) names.push_back(*s->name());
        return names;
    }
};

// The cases run in turn for the same user and section, so they also show that each save replaces
// the one before: 数学, hidden by the first case, is visible again in the second.
TEST_F(SubjectSettings, HiddenSubjectsAreMatchedByName) {
    EXPECT_FALSE(client_->userDefaulSubjectHideSettingForSectionId(2));
    EXPECT_EQ(visible(2), (std::vector<std::string>{"语文", "数学", "英语"})) << "nothing stored: all";

    struct Case {
        const char* name;
        std::vector<std::shared_ptr<SubjectModel>> hidden;
        std::vector<std::string> visible;
    };
    // Id 999 exists nowhere, yet it hides 英语 (stored as 203) because only the name is compared. 历史
    // matches no subject and hides nothing.
    std::vector<Case> cases = {
        {"one hidden", {subject(2, 202, "数学")}, {"语文", "英语"}},
        {"another id, same name", {subject(2, 999, "英语")}, {"语文", "数学"}},
        {"no longer exists", {subject(2, 208, "历史")}, {"语文", "数学", "英语"}},
        {"empty set", {}, {"语文", "数学", "英语"}},
    };
    for (auto& c : cases) {
        client_->saveUserDefaultSubjectHideSettingSectionId(c.hidden, 2);
        EXPECT_EQ(visible(2), c.visible) << c.name;
        // The set comes back as it was saved, including ids that match no subject. A saved empty
        // set is still a set, unlike the absent value expected before the first save.
        auto stored = client_->userDefaulSubjectHideSettingForSectionId(2);
        ASSERT_TRUE(stored) << c.name;
        ASSERT_EQ(stored->size(), c.hidden.size()) << c.name;
        for (std::size_t i = 0; i < c.hidden.size(); ++i) {
            EXPECT_EQ((*stored)[i]->subjectId(), c.hidden[i]->subjectId()) << c.name;
            EXPECT_EQ((*stored)[i]->sectionId(), c.hidden[i]->sectionId()) << c.name;
        }
    }
}

// Passing no set is ignored, whereas passing an empty one clears the setting.
TEST_F(SubjectSettings, NoSetKeepsTheEarlierOne) {
    client_->saveUserDefaultSubjectHideSettingSectionId(std::vector{subject(2, 201, "语文")}, 2);
    client_->saveUserDefaultSubjectHideSettingSectionId(std::nullopt, 2);
    EXPECT_EQ(visible(2), (std::vector<std::string>{"数学", "英语"}));
}

TEST_F(SubjectSettings, SettingsBelongToOneSectionAndOneUser) {
    client_->saveUserDefaultSubjectHideSettingSectionId(std::vector{subject(2, 201, "语文")}, 2);
    EXPECT_EQ(visible(3), (std::vector<std::string>{"语文"})) << "another section";
    // Same uid, other role: the role is part of what a setting is stored under. Signing back in as
    // role 4 finds the first setting untouched.
    signIn("40001", 2);
    EXPECT_EQ(visible(2), (std::vector<std::string>{"语文", "数学", "英语"})) << "another role";
    signIn("40001", 4);
    EXPECT_EQ(visible(2), (std::vector<std::string>{"数学", "英语"}));
}

// Turns each menu into id and name pairs so a whole menu can be compared at once, order included.
// The ids are values, not positions: 1对1 is the fourth entry but has id 4 after a gap.
TEST_F(SubjectSettings, MenusAndTheAllEntry) {
    auto pairs = [](const std::vector<std::shared_ptr<NameValueModel>>& list) {
        std::vector<std::pair<std::int64_t, std::string>> out;
        for (auto& item : list) out.emplace_back(item->modelId(), item->name());
        return out;
    };
    using P = std::vector<std::pair<std::int64_t, std::string>>;
    EXPECT_EQ(pairs(client_->getAssemblyMenuListAllParticipateType()),
              (P{{0, "全部类型"}, {1, "专题课"}, {2, "系列课"}, {4, "1对1"}}));
    EXPECT_EQ(pairs(client_->getAssemblyMenuListAllCourseType()), (P{{0, "全部课程"}, {1, "错过的课"}, {2, "听过的课"}}));
    EXPECT_EQ(pairs(client_->getAllBackPlayMenuListSketychType()), (P{{0, "全部类型"}, {1, "试听课"}, {2, "正式课"}}));
    // Each call gives a fresh list the caller may change.
    client_->getAllBackPlayMenuListSketychType()[0]->setName("x");
    EXPECT_EQ(client_->getAllBackPlayMenuListSketychType()[0]->name(), "全部类型");

    // The conversion puts an entry with id 0 in front, so two subjects give three menu entries.
    // Without any list that entry alone remains, and the menu is never empty.
    auto menu = client_->subjectDataConversionWithArray(
        std::vector{NameValueModel::initWithIdName(202, "数学"), NameValueModel::initWithIdName(203, "英语")});
    EXPECT_EQ(pairs(menu), (P{{0, "全部"}, {202, "数学"}, {203, "英语"}}));
    EXPECT_EQ(pairs(client_->subjectDataConversionWithArray(std::nullopt)), (P{{0, "全部"}}));
}

}  // namespace
}  // namespace kvr::testing
