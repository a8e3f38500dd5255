// How the relay reads a client's frame: the texts of the top-level object as a parsed
// object holds them, and the message's text, after the first line of a message frame or
// as the "text" member of a frame all of JSON.

#include <gtest/gtest.h>

#include <string>

#include "sandbox/lib/RelayFrame.h"

namespace {

using kvr::sandbox::RelayFrame;

// Each row gets a reader of its own, and nullptr in the table means the lookup has to come back
// empty, which is not the same as an empty text: "{\"to\":\"z\"}\n" carries the message "", while
// a frame with a null "text" and nothing after it carries none. A refused message does not refuse
// the frame: read() still succeeds and "to" stays readable in the rows where text comes both ways
// or is not UTF-8.
TEST(SignalRelayFrame, TextsAndTheMessageAsTheyArrived) {
    struct Case {
        const char* what;
        std::string frame;
        const char* message;  // nullptr: none
        const char* to;       // the "to" member, nullptr: none
    } cases[] = {
        {"a message frame as the client writes it", "{\"msgId\":\"m1\",\"op\":\"peerMsg\",\"to\":\"x\"}\na \"b\"\n{}",
         "a \"b\"\n{}", "x"},
        {"an empty text after the first line", "{\"to\":\"z\"}\n", "", "z"},
        {"a text after the first line that is not UTF-8", "{\"to\":\"z\"}\n\xff\xfe", nullptr, "z"},
        {"a \"text\" member and a text after the first line", "{\"text\":\"a\",\"to\":\"x\"}\nb", nullptr, "x"},
        {"a \"text\" member that is no text and a text after the first line", "{\"text\":7}\nb", nullptr, nullptr},
        {"a null \"text\" member and a text after the first line", "{\"text\":null}\nb", "b", nullptr},
        {"a \"text\" member, then blanks on the next line", "{\"text\":\"a\",\"to\":\"x\"}\n \r\n", "a", "x"},
        {"all of JSON", R"({"msgId":"m1","op":"peerMsg","text":"a \"b\"","to":"x"})", "a \"b\"", "x"},
        {"all of JSON, line breaks between its tokens", "{\n\"text\" \t:\r\n \"\\u00e9\\/\\n\" ,\n \"to\" : \"y\"}",
         "\u00e9/\n", "y"},
        {"the last of a name wins", R"({"text":"first","text":"second"})", "second", nullptr},
        {"a later member that is not a text", R"({"text":"first","text":7,"to":"x"})", nullptr, "x"},
        {"null is no text", R"({"text":null})", nullptr, nullptr},
        {"a text inside a member is not the frame's", R"({"data":{"text":"inner"},"to":"x"})", nullptr, "x"},
        {"an object in its place", R"({"text":{"a":"b"}})", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        RelayFrame frame;
        ASSERT_TRUE(frame.read(c.frame)) << c.what;
        auto message = frame.message();
        // Presence is compared first and the content only when both sides have one, so a wrong row
        // is reported under its name instead of dereferencing an empty optional or building a
        // string from nullptr.
        EXPECT_EQ(message.has_value(), c.message != nullptr) << c.what;
        if (message && c.message) EXPECT_EQ(*message, c.message) << c.what;
        auto to = frame.text("to");
        EXPECT_EQ(to.has_value(), c.to != nullptr) << c.what;
        if (to && c.to) EXPECT_EQ(*to, c.to) << c.what;
    }
}

TEST(SignalRelayFrame, OneReaderTakesFrameAfterFrameWithNothingLeftOver) {
    // The relay keeps one reader for every frame: a member of an earlier frame, a refused
    // frame's members and an earlier message are not seen in a later one.
    RelayFrame frame;
    ASSERT_TRUE(frame.read("{\"msgId\":\"m1\",\"op\":\"peerMsg\",\"to\":\"x\",\"appId\":\"a\"}\nfirst"));
    ASSERT_TRUE(frame.text("appId"));
    EXPECT_EQ(frame.message(), "first");
    // The frame breaks off after a comma, when "op" and "account" have already gone past. The
    // refused read must drop these two as well as the members of the frame before.
    EXPECT_FALSE(frame.read(R"({"op":"login","account":"y",)"));
    EXPECT_FALSE(frame.find("op"));
    EXPECT_FALSE(frame.message());
    // "text" is present here but holds a number, so find("text") below comes back empty just as it
    // does for names the frame lacks.
    ASSERT_TRUE(frame.read(R"({"op":"login","account":"y","text":7})"));
    EXPECT_EQ(frame.text("op"), "login");
    EXPECT_EQ(frame.text("account"), "y");
    for (const char* gone : {"msgId", "to", "appId", "text"}) EXPECT_FALSE(frame.find(gone)) << gone;
    EXPECT_FALSE(frame.message());
    // "to" stands on both sides of "text": the later "w" replaces "z", and the message between
    // them is unaffected.
    ASSERT_TRUE(frame.read(R"({"to":"z","text":"second","to":"w"})"));
    EXPECT_EQ(frame.text("to"), "w");
    EXPECT_EQ(frame.message(), "second");
    EXPECT_FALSE(frame.find("op"));
}

TEST(SignalRelayFrame, WhatIsNotAnObjectOfJsonIsRefused) {
    // The object itself counts as a level. kMaxDepth arrays inside it make kMaxDepth + 1 levels,
    // one too many, while the loops for deepEnough start at 1 and so give kMaxDepth - 1 arrays and
    // exactly kMaxDepth levels. The two rows pin the limit from both sides.
    std::string deep = R"({"text":"x","a":)";
    for (int i = 0; i < RelayFrame::kMaxDepth; ++i) deep += "[";
    deep += "1";
    for (int i = 0; i < RelayFrame::kMaxDepth; ++i) deep += "]";
    deep += "}";
    std::string deepEnough = R"({"text":"x","a":)";
    for (int i = 1; i < RelayFrame::kMaxDepth; ++i) deepEnough += "[";
    for (int i = 1; i < RelayFrame::kMaxDepth; ++i) deepEnough += "]";
    deepEnough += "}";
    struct Case {
        const char* what;
        std::string frame;
        bool read;
    } cases[] = {
        {"an array", R"(["text","x"])", false},
        {"a bare text", R"("text")", false},
        {"a number", "7", false},
        {"empty", "", false},
        {"cut short", R"({"text":"x")", false},
        {"something after the object", R"({"text":"x"} {})", false},
        {"a first line that is no object", "[\"text\"]\nx", false},
        {"a raw control character in a text", std::string("{\"text\":\"a\x01\"}"), false},
        {"a NUL byte", std::string("{\"text\":\"a") + '\0' + "b\"}", false},
        {"not UTF-8", "{\"text\":\"\xff\xfe\"}", false},
        {"a lone surrogate escape", R"({"text":"\ud800"})", false},
        {"nested past the limit", deep, false},
        {"nested to the limit", deepEnough, true},
    };
    for (const auto& c : cases) {
        RelayFrame frame;
        EXPECT_EQ(frame.read(c.frame), c.read) << c.what;
        // In several refused rows, such as the one with something after the object, "text" was
        // complete before the error came. It must still not be handed out, or a caller could act
        // on half a frame.
        if (!c.read) {
            EXPECT_FALSE(frame.text("text")) << c.what;
            EXPECT_FALSE(frame.message()) << c.what;
        }
    }
}

}  // namespace
