// The lesson chat line: its JSON form both ways and the lines the handler builds.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Base/BaseHelper/BaseHelper.h"
#include "DataTransfer/CourseChat.h"
#include "DataTransfer/CourseChatHandler.h"
#include "Platform/Foundation/Text.h"

namespace {

using kvr::CourseChat;
using nlohmann::json;

// Sets useruri and the cell size on purpose: both stay in memory and must not reach the JSON. The
// image URL and display name are left unset, and an unset member is left out instead of being
// written empty.
TEST(CourseChat, WrittenFormHasMillisecondDigits) {
    auto chat = CourseChat::create();
    chat->setUserid("40001");
    chat->setRole(4);
    chat->setContent("hi");
    chat->setMsgtype(1);
    chat->setUseruri("40001_4_640001");
    chat->setCellSize(100, 20);
    json data = chat->toDictionary();
    ASSERT_TRUE(data.contains("dt"));
    const std::string dt = data["dt"];
    // Nothing here sets the time, so the stamp is supplied by the class. Milliseconds since 1970
    // take 13 digits, as in 1700000000000; whole seconds would take 10.
    EXPECT_EQ(dt.size(), 13u) << dt;
    EXPECT_EQ(dt.find_first_not_of("0123456789"), std::string::npos) << dt;
    EXPECT_FALSE(data.contains("useruri"));
    EXPECT_FALSE(data.contains("cellSize"));
    EXPECT_FALSE(data.contains("imageurl"));
    EXPECT_FALSE(data.contains("displayName"));
}

TEST(CourseChat, ReadingNeedsTheRequiredMembers) {
    const json whole = {{"userid", "40001"}, {"role", 4}, {"content", "hi"}, {"msgtype", 1},
                        {"displayName", "小明"}, {"dt", "1700000000000"}, {"useruri", "x"}, {"cellSize", "{1,2}"}};
    auto chat = CourseChat::initWithDictionary(whole);
    ASSERT_TRUE(chat);
    // The input carries useruri "x" and cellSize "{1,2}", yet both stay at their defaults: reading
    // ignores them just as writing leaves them out.
    EXPECT_EQ(chat->useruri(), "");
    EXPECT_EQ(chat->cellWidth(), 0);
    EXPECT_EQ(chat->displayName(), "小明");
    for (const char* required : {"userid", "role", "content", "msgtype"}) {
        json data = whole;
        data.erase(required);
        EXPECT_FALSE(CourseChat::initWithDictionary(data)) << required;
        // A required member that is present but null is refused like a missing one.
        data[required] = nullptr;
        EXPECT_FALSE(CourseChat::initWithDictionary(data)) << required << " null";
    }
    for (const char* optional : {"displayName", "dt"}) {
        json data = whole;
        data.erase(optional);
        auto line = CourseChat::initWithDictionary(data);
        ASSERT_TRUE(line) << optional;
        // An absent dt stays absent after reading, so a received line is not stamped with the
        // local time the way a created one is.
        EXPECT_FALSE(line->toDictionary().contains(optional));
    }
    // Numbers in text members read as their digits.
    json numeric = whole;
    numeric["userid"] = 40001;
    numeric["msgtype"] = "5";
    auto line = CourseChat::initWithDictionary(numeric);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->userid(), "40001");
    EXPECT_EQ(line->msgtype(), 5);
    // Valid JSON that is not an object gives null, the same result as text that does not parse.
    EXPECT_FALSE(CourseChat::initWithString("[1]"));
    EXPECT_FALSE(CourseChat::initWithString("not json"));
}

TEST(CourseChat, ReceivedContentIsCutToTheCap) {
    std::string faces;
    for (int i = 0; i < 600; ++i) faces += "<f001>";  // 3,600 units
    const std::string atCap(CourseChat::kMaxReceivedContentLength, 'a');
    // The emoji is one surrogate pair, two UTF-16 units, so it would fill the last unit before the
    // cap and the first one past it.
    const std::string emojiPastCap = std::string(CourseChat::kMaxReceivedContentLength - 1, 'a') + "😀";
    // 166 faces end at unit 996 and the next would cross the cap; after four letters they end at it.
    const std::string facesAfterFour = "abcd" + faces;
    // The bracketed text starts three units before the cap and looks like a face code but is not
    // one, so it is cut in the middle and the full cap is kept.
    const std::string notAFace = std::string(CourseChat::kMaxReceivedContentLength - 3, 'a') + "<fxyz>";
    struct Case {
        std::int64_t type;
        std::string content;
        std::size_t kept;
    } cases[] = {
        // Cut where a face code ends, never inside one.
        {CourseChat::kTypeText, faces, 996},
        {CourseChat::kTypeAnnouncement, faces, 996},
        {CourseChat::kTypeText, facesAfterFour, CourseChat::kMaxReceivedContentLength},
        {CourseChat::kTypeText, notAFace, CourseChat::kMaxReceivedContentLength},
        {CourseChat::kTypeText, atCap, CourseChat::kMaxReceivedContentLength},
        // A pair that would straddle the cap goes whole.
        {CourseChat::kTypeText, emojiPastCap, CourseChat::kMaxReceivedContentLength - 1},
        // Mute lists are data, not text to show.
        {CourseChat::kTypeMute, faces, 3600},
        {CourseChat::kTypeUnmute, faces, 3600},
    };
    for (const auto& c : cases) {
        auto chat = CourseChat::initWithDictionary(
            json{{"userid", "40001"}, {"role", 4}, {"content", c.content}, {"msgtype", c.type}});
        ASSERT_TRUE(chat);
        // Length is compared in UTF-16 units, not in the bytes that size() counts.
        EXPECT_EQ(pf::Text::length(chat->content()), c.kept) << c.type << " " << c.content.size();
        // Searching backwards from position 0 can only match at the start, so this proves the kept
        // text is an untouched prefix.
        EXPECT_EQ(c.content.rfind(chat->content(), 0), 0u);
    }
}

// The two ways to build a line differ: the one taking a type keeps the content as given, while
// sending typed text turns the bracketed face name into its face code.
TEST(CourseChatHandler, ContentKeptOrFiltered) {
    const std::string typed = "[笑]好";
    auto kept = kvr::CourseChatHandler::initCourseChatWithTypeAndContent(CourseChat::kTypeWelcome, typed);
    EXPECT_EQ(kept->content(), typed);
    EXPECT_EQ(kept->msgtype(), 7);
    auto line = kvr::CourseChatHandler::shareCourseChatHandler()->sendMessageWithContent(typed);
    EXPECT_EQ(line->msgtype(), 1);
    EXPECT_EQ(line->content(), "<f000>好");
}

}  // namespace
