// The social sign-in row: icons of the installed apps spread over the width, the account
// handed over by platform, and every failure code turned into a text.

#include <gtest/gtest.h>

#include "BaseDatas/Helper/SocialLoginPlatform.h"
#include "BaseDatas/Model/ThirdLoginParam.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Services/ShareService.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/CollectionViewCell.h"
#include "Platform/UI/Screen.h"
#include "PublicUIClass/Panels/SocialSignIn/ThirdLoginCustomView.h"

namespace kvr {
namespace {

// Keeps each answer as the pair it came in, data first and error second. The tests can then check
// how many answers arrived, in which order, and which half of the pair was filled.
struct ThirdLoginSink : ThirdLoginCustomDelegate {
    std::vector<std::pair<std::shared_ptr<ThirdLoginParam>, std::optional<std::string>>> answers;
    void requestThirdLoginWithDataError(const std::shared_ptr<ThirdLoginParam>& data,
                                        const std::optional<std::string>& error) override {
        answers.emplace_back(data, error);
    }
};

// Stands in for the sign-in service and gives the same account for whatever platform is asked. Its
// three ids differ, "usid", "union" and "open", so the chosen id shows which one the row picked.
class AnsweringPlatform : public SocialLoginPlatform {
public:
    std::int64_t code = 200;
    void signInWithPlatformNameCompletion(const std::string&, ResponseBlock completion) override {
        AuthorizedAccount account{"usid", "union", "open", "昵称", "http://example.invalid/a.png"};
        // The answer is posted to the main queue, so nothing reaches the row until that queue is
        // drained. The code is copied when the request is made, and changing the field afterwards
        // affects only later requests.
        pf::dispatchAsyncMain([c = code, completion, account] { completion(c, account); });
    }
};

class ThirdLoginCustomViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Screen::mainScreen().configureAsPhone();
        platform_ = std::make_shared<AnsweringPlatform>();
        SocialLoginPlatform::setShared(platform_);
        sink_ = std::make_shared<ThirdLoginSink>();
    }
    // The shared platform, the installed apps and the screen are process-wide, so they are put
    // back here. Otherwise the pad screen set by the first test would carry over into the next
    // one.
    void TearDown() override {
        SocialLoginPlatform::setShared(nullptr);
        pf::ShareService::reset();
        ui::Screen::mainScreen().configureAsPhone();
    }
    std::shared_ptr<ThirdLoginCustomView> row(const std::set<std::string>& apps, ui::Float width = 375) {
        // The apps are set before the view is built, because the tests expect its icons to be
        // there as soon as this helper returns.
        pf::ShareService::setInstalledApps(apps);
        auto view = ThirdLoginCustomView::initWithFrame({0, 0, width, 120});
        view->setDelegate(sink_);
        // With no apps there may be no collection view to lay out. Otherwise layout has to run
        // now, since the tests ask for cells by index path straight away.
        if (view->collectionView()) view->collectionView()->layoutIfNeeded();
        return view;
    }
    // Items without a cell are skipped, so the result can be shorter than the data source. Callers
    // compare the sizes before they index into it.
    static std::vector<ui::Float> iconXs(ThirdLoginCustomView& view) {
        std::vector<ui::Float> xs;
        for (long i = 0; i < long(view.dataSource().size()); ++i)
            if (auto cell = view.collectionView()->cellForItemAtIndexPath(ui::IndexPath::indexPathForItemInSection(i, 0)))
                xs.push_back(cell->frame().minX());
        return xs;
    }
    // Calls the selection callback directly instead of tapping, then drains the main queue so that
    // the posted answer has arrived when it returns.
    void select(ThirdLoginCustomView& view, long item) {
        view.collectionViewDidSelectItemAtIndexPath(*view.collectionView(), ui::IndexPath::indexPathForItemInSection(item, 0));
        pf::testing::drainMain();
    }

    pf::testing::VirtualClockScope clock_;
    std::shared_ptr<AnsweringPlatform> platform_;
    std::shared_ptr<ThirdLoginSink> sink_;
};

// On the phone each icon sits in the middle of an equal share of the width. With two icons on 375
// a share is 187.5, so a 50 wide icon starts at 93.75 - 25 = 68.75 and the next at 187.5 + 68.75 =
// 256.25.
TEST_F(ThirdLoginCustomViewTest, IconsOfTheInstalledAppsSpreadOverTheWidth) {
    auto none = row({});
    EXPECT_TRUE(none->subviews().empty()) << "no title line, no icons";

    struct Case {
        std::set<std::string> apps;
        std::vector<std::string> platforms;
        std::vector<ui::Float> xs;
    } cases[] = {
        {{"weixin"}, {"wxsession"}, {162.5}},
        {{"mqq", "weixin"}, {"qq", "wxsession"}, {68.75, 256.25}},
        {{"mqq", "sinaweibo", "weixin"}, {"qq", "sina", "wxsession"}, {37.5, 162.5, 287.5}},
    };
    for (const auto& c : cases) {
        auto view = row(c.apps);
        std::vector<std::string> platforms;
        for (const auto& item : view->dataSource()) platforms.push_back(item.socialPlatformName);
        EXPECT_EQ(platforms, c.platforms);
        auto xs = iconXs(*view);
        ASSERT_EQ(xs.size(), c.xs.size());
        for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], c.xs[i], 0.01) << i;
    }

    // The pad spreads differently: the outer icons touch the edges, so on 768 the last one starts
    // at 718.
    ui::Screen::mainScreen().configureAsPad();
    auto pad = row({"mqq", "sinaweibo", "weixin"}, 768);
    auto xs = iconXs(*pad);
    ASSERT_EQ(xs.size(), 3u);
    EXPECT_NEAR(xs.front(), 0, 0.01);
    EXPECT_NEAR(xs.back() + 50, 768, 0.01);
}

// Items 0, 1 and 2 are qq, sina and wxsession. They take the open id with type 2, the usid with
// type 3 and the union id with type 1, while nickname and picture are the same for all three.
TEST_F(ThirdLoginCustomViewTest, TheAccountIdDependsOnThePlatform) {
    auto view = row({"mqq", "sinaweibo", "weixin"});
    const std::pair<std::string, std::int64_t> expected[] = {{"open", 2}, {"usid", 3}, {"union", 1}};
    for (long i = 0; i < 3; ++i) select(*view, i);
    ASSERT_EQ(sink_->answers.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto& [data, error] = sink_->answers[i];
        ASSERT_TRUE(data);
        EXPECT_FALSE(error);
        EXPECT_EQ(data->openId(), expected[i].first);
        EXPECT_EQ(data->type(), expected[i].second);
        EXPECT_EQ(data->nickname(), "昵称");
        EXPECT_EQ(data->headImg(), "http://example.invalid/a.png");
    }
}

// A failure arrives as null data plus a text. 777 is a code with no text of its own, and it gets
// the same general text as the not-installed code.
TEST_F(ThirdLoginCustomViewTest, EveryFailureCodeGivesAText) {
    auto view = row({"weixin"});
    const std::pair<std::int64_t, std::string> cases[] = {
        {5052, "取消授权"}, {400, "授权用户token错误"}, {5050, "网络错误,请检查网络"}, {777, "授权失败"},
        {SocialLoginPlatform::kNotInstalledCode, "授权失败"}};
    for (const auto& [code, text] : cases) {
        SCOPED_TRACE(code);
        // Clearing per case keeps the count at exactly one answer, so a second answer for the same
        // code would be noticed.
        sink_->answers.clear();
        platform_->code = code;
        select(*view, 0);
        ASSERT_EQ(sink_->answers.size(), 1u);
        EXPECT_FALSE(sink_->answers[0].first) << "never a silent success";
        EXPECT_EQ(sink_->answers[0].second, text);
    }
    // Without a delegate the row only writes its console line.
    view->setDelegate({});
    sink_->answers.clear();
    // Goes back to the success code, so the empty list below covers the path that would otherwise
    // hand over an account.
    platform_->code = 200;
    select(*view, 0);
    EXPECT_TRUE(sink_->answers.empty());
}

}  // namespace
}  // namespace kvr
