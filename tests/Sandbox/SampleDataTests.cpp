// The sample data a person meets in the window: each lesson's courseware is its own, and a
// reminder's minutes count to its lesson's start.

#include <fstream>
#include <map>
#include <regex>

#include "Platform/UI/Image.h"
#include "SandboxFixture.h"

namespace sandboxtest {
namespace {

class SampleData : public SandboxTest {
protected:
    std::string fetch(const std::string& path) {
        Reply r = send(pf::HttpRequest::get(url(path)));
        EXPECT_EQ(r.status, 200) << path;
        return r.raw;
    }
};

TEST_F(SampleData, EveryLessonsCoursewareIsAPageOfItsOwn) {
    // Maths lessons of different topics and the English trial: no two share a page.
    std::map<std::string, std::string> firstPages;
    for (const char* lesson : {"CR1001", "CR1004", "CR1005", "CR1008"}) {
        SCOPED_TRACE(lesson);
        const std::string base = std::string("/static/courseware/") + lesson + "/";
        const std::string page = fetch(base + "0.png");
        auto image = ui::Image::imageWithData(page);
        ASSERT_TRUE(image);
        std::ofstream(pf::testing::outputDirectory() + "/sample-courseware-" + lesson + ".png", std::ios::binary) << page;
        EXPECT_EQ(image->size().width, 1024);
        EXPECT_EQ(image->size().height, 768);
        const std::string thumb = fetch(base + "3_thumb.png");
        auto small = ui::Image::imageWithData(thumb);
        ASSERT_TRUE(small);
        EXPECT_EQ(small->size().width, 160);
        for (const auto& [other, bytes] : firstPages) EXPECT_NE(bytes, page) << "the same page as " << other;
        firstPages[lesson] = page;
        EXPECT_NE(fetch(base + "1.png"), page);
    }
}

TEST_F(SampleData, AReminderSaysTheMinutesLeftWhenItWasSent) {
    for (const auto& [account, uid] : {std::pair{"student01", "40001"}, std::pair{"teacher01", "10001"}}) {
        SCOPED_TRACE(account);
        const std::string token = signIn(account, uid);
        Reply lessons = app("course/detailList", plain({{"sketchId", "SK1001"}}), token);
        ASSERT_EQ(lessons.code(), "0000000") << lessons.raw;
        std::map<std::string, std::int64_t> starts;  // title: start, ms
        for (const auto& l : lessons.biz()["items"]) starts[l.value("title", "")] = l.value("startTime", std::int64_t(0));
        Reply messages = app("message/list", plain({{"size", 50}}), token);
        ASSERT_EQ(messages.code(), "0000000") << messages.raw;
        int checked = 0;
        const std::regex countdown("「(.+)」将于 ([0-9]+) 分钟后开始");
        for (const auto& m : messages.biz()["items"]) {
            std::smatch match;
            const std::string text = m.value("message", "");
            if (!std::regex_search(text, match, countdown)) continue;
            ASSERT_TRUE(starts.count(match[1].str())) << text;
            const std::int64_t sent = m.value("ts", std::int64_t(0));
            // Minutes as a person reads them: the modules seed a moment apart.
            EXPECT_NEAR(double(starts[match[1].str()] - sent), std::stod(match[2].str()) * 60000, 30000) << text;
            ++checked;
        }
        EXPECT_GT(checked, 0);
    }
}

}  // namespace
}  // namespace sandboxtest
