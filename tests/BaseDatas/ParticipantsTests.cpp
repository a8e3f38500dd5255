#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/ParticipantDisplayModel.h"
#include "BaseDatas/Model/ParticipantModel.h"
#include "BaseDatas/Model/UserModel.h"
#include "Platform/Foundation/Config.h"
#include "Platform/UI/View.h"
#include "RVUtils/NSCategory/NSStringBase64.h"

namespace kvr {
namespace {

using nlohmann::json;

// The encoded user name of "name,role,path" as the channel writes it.
std::string encodedName(const std::string& text) {
    std::string out;
    for (char c : NSStringBase64::encodeBase64String(text)) {
        if (c == '+')
            out += "_plus";
        else if (c == '/')
            out += "_slash";
        else if (c == '=')
            out += "_equal";
        else
            out += c;
    }
    return out;
}

TEST(Participants, AccountTextGivesIdentityAndRole) {
    struct Case {
        const char* account;
        const char* uid;
        std::int32_t role;
        std::int64_t agoraUid;
    };
    const Case cases[] = {
        {"1001_4_123456789", "1001", 4, 123456789},
        {"1001_1_5_extra", "1001", 1, 5},
        {"1001_x_5", "1001", 0, 5},
    };
    for (auto& c : cases) {
        auto m = ParticipantModel::create();
        m->setDisplayName(std::string(c.account));
        ASSERT_TRUE(m->displayModel()) << c.account;
        EXPECT_EQ(m->displayModel()->uid(), c.uid);
        EXPECT_EQ(m->displayModel()->role(), c.role);
        EXPECT_EQ(m->displayModel()->agoreUid(), c.agoraUid);
        EXPECT_EQ(m->getURole(), std::to_string(c.role));
        EXPECT_EQ(m->displayName(), c.account);
    }
    auto student = ParticipantModel::create();
    student->setDisplayName(std::string("1001_4_1"));
    EXPECT_TRUE(student->getIsStudent());
    EXPECT_FALSE(student->getIsTeacher() || student->getIsParent() || student->getIsAssitant());
}

TEST(Participants, ShortOrBlankAccountTextKeepsTheEarlierIdentity) {
    auto m = ParticipantModel::create();
    m->setDisplayName(std::string("1001_4"));
    EXPECT_FALSE(m->displayModel());
    EXPECT_EQ(m->getUName(), "");
    EXPECT_EQ(m->getURole(), "");
    EXPECT_EQ(m->getUAvatar(), "");

    m->setDisplayName(std::string("7_1_9"));
    for (const char* later : {"", "  ", "8_4"}) {
        m->setDisplayName(std::string(later));
        ASSERT_TRUE(m->displayModel()) << later;
        EXPECT_EQ(m->displayModel()->uid(), "7");
    }
    EXPECT_TRUE(m->getIsTeacher());
}

TEST(Participants, EncodedUserNameIsTheFallback) {
    ASSERT_TRUE(pf::Config::shared().mergeText(R"({"picture":{"cdnBase":"https://img.cdn.test/"}})"));
    auto m = ParticipantModel::create();
    m->setUsername(encodedName("王老师??,1,head/t>1.png"));
    EXPECT_EQ(m->getUName(), "王老师??");
    EXPECT_EQ(m->getURole(), "1");
    EXPECT_EQ(m->getUAvatar(), "https://img.cdn.test/head/t>1.png");
    EXPECT_TRUE(m->getIsTeacher());
    EXPECT_EQ(m->getDataWithIndex(3), "");
    EXPECT_EQ(m->getDataWithIndex(-1), "");

    for (const char* bad : {"a,1", "a,1,p,q"}) {
        m->setUsername(encodedName(bad));
        for (int i = 0; i < 3; ++i) EXPECT_EQ(m->getDataWithIndex(i), "") << bad << i;
    }
    m->setUsername(std::string("not*base64"));
    EXPECT_EQ(m->getUName(), "");

    // A decoded identity wins, and its avatar is used as published.
    m->setUsername(encodedName("x,4,p.png"));
    m->setDisplayName(std::string("1_2_3"));
    m->displayModel()->setHeadImg(std::string("https://elsewhere.test/a.png"));
    EXPECT_EQ(m->getUAvatar(), "https://elsewhere.test/a.png");
    EXPECT_TRUE(m->getIsParent());
}

TEST(Participants, PublishedAttributesNeverChangeTheRole) {
    auto m = ParticipantModel::create();
    m->setDisplayName(std::string("40001_4_77"));
    m->displayModel()->applyAttributes(json{{"name", "张小明"},
                                            {"headImg", "h.png"},
                                            {"schoolCode", "S1"},
                                            {"level", 3},
                                            {"role", 1},
                                            {"uid", "10001"},
                                            {"agoreUid", 1}});
    auto& id = *m->displayModel();
    EXPECT_EQ(id.name(), "张小明");
    EXPECT_EQ(id.headImg(), "h.png");
    EXPECT_EQ(id.schoolCode(), "S1");
    EXPECT_EQ(id.level(), 3);
    EXPECT_EQ(id.role(), 4);
    EXPECT_EQ(id.uid(), "40001");
    EXPECT_EQ(id.agoreUid(), 77);
    EXPECT_TRUE(m->getIsStudent());
    // A value of the wrong kind is skipped, the rest still taken.
    id.applyAttributes(json{{"level", json::array()}, {"name", "新"}});
    EXPECT_EQ(id.level(), 3);
    EXPECT_EQ(id.name(), "新");
}

TEST(Participants, SignedInAccountText) {
    auto session = VNTGlobal::sharedVNTGlobal();
    session->setUserModel(nullptr);
    EXPECT_EQ(ParticipantDisplayModel::getDiaplayNameJson(), "");
    auto user = UserModel::create();
    user->setUid(std::string("40001"));
    user->setRole(4);
    user->setAgoraUId(123456789);
    session->setUserModel(user);
    EXPECT_EQ(ParticipantDisplayModel::getDiaplayNameJson(), "40001_4_123456789");
    session->setUserModel(nullptr);
}

TEST(Participants, RenderViewIsPlacedOnceBelowOtherSubviews) {
    auto first = ui::View::create(ui::Rect(0, 0, 120, 90));
    first->addSubview(ui::View::create());
    auto second = ui::View::create(ui::Rect(0, 0, 60, 40));
    auto m = ParticipantModel::create();

    m->setSuperView(first);
    m->setSuperView(first);
    ASSERT_EQ(first->subviews().size(), 2u);
    auto render = first->subviews().front();
    EXPECT_EQ(render->frame().size, (ui::Size{120, 90}));

    m->setSuperView(second);
    EXPECT_EQ(first->subviews().size(), 1u);
    ASSERT_EQ(second->subviews().size(), 1u);
    EXPECT_EQ(second->subviews().front(), render);

    m->setSuperView(nullptr);
    EXPECT_TRUE(second->subviews().empty());
    m->setSuperView(first);
    EXPECT_EQ(first->subviews().front(), render);  // still the member's view

    m->stopRender();
    EXPECT_EQ(first->subviews().size(), 1u);
    m->setSuperView(first);
    EXPECT_NE(first->subviews().front(), render);
}

}  // namespace
}  // namespace kvr
