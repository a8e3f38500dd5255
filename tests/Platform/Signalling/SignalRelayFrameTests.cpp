// How the relay reads a client's frame: the texts of the top-level object as a parsed
// object holds them, and the message text's literal exactly as it arrived, which the
// relay forwards instead of escaping the text again.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "sandbox/lib/RelayFrame.h"

namespace {

using kvr::sandbox::RelayFrame;

TEST(SignalRelayFrame, TextsAndTheLiteralAsTheyArrived) {
    struct Case {
        const char* what;
        std::string frame;
        const char* text;     // the "text" member, nullptr: none
        const char* literal;  // its literal, "" when none
        const char* to;       // the "to" member after it, nullptr: none
    } cases[] = {
        {"as the client writes it", R"({"msgId":"m1","op":"peerMsg","text":"a \"b\"","to":"x"})", "a \"b\"",
         R"("a \"b\"")", "x"},
        {"other escapes and blanks around the colon", "{\"text\" \t:\r\n \"\\u00e9\\/\\n\" , \"to\" : \"y\"}",
         "\u00e9/\n", R"("\u00e9\/\n")", "y"},
        {"an empty text followed by texts", R"({"text":"","to":"z","op":"peerMsg"})", "", R"("")", "z"},
        {"the last of a name wins", R"({"text":"first","text":"second"})", "second", R"("second")", nullptr},
        {"a later member that is not a text", R"({"text":"first","text":7,"to":"x"})", nullptr, "", "x"},
        {"null is no text", R"({"text":null})", nullptr, "", nullptr},
        {"a text inside a member is not the frame's", R"({"data":{"text":"inner"},"to":"x"})", nullptr, "", "x"},
        {"an object in its place", R"({"text":{"a":"b"}})", nullptr, "", nullptr},
    };
    for (const auto& c : cases) {
        RelayFrame frame;
        ASSERT_TRUE(frame.read(c.frame)) << c.what;
        auto text = frame.text("text");
        EXPECT_EQ(text.has_value(), c.text != nullptr) << c.what;
        if (text && c.text) EXPECT_EQ(*text, c.text) << c.what;
        EXPECT_EQ(frame.literal(), c.literal) << c.what;
        // What is forwarded reads back as the text itself.
        if (!frame.literal().empty())
            EXPECT_EQ(nlohmann::json::parse(frame.literal()).get<std::string>(), *text) << c.what;
        auto to = frame.text("to");
        EXPECT_EQ(to.has_value(), c.to != nullptr) << c.what;
        if (to && c.to) EXPECT_EQ(*to, c.to) << c.what;
    }
}

TEST(SignalRelayFrame, OneReaderTakesFrameAfterFrameWithNothingLeftOver) {
    // The relay keeps one reader for every frame: a member of an earlier frame, a refused
    // frame's members and an earlier literal are not seen in a later one.
    RelayFrame frame;
    ASSERT_TRUE(frame.read(R"({"msgId":"m1","op":"peerMsg","text":"first","to":"x","appId":"a"})"));
    ASSERT_TRUE(frame.text("appId"));
    EXPECT_FALSE(frame.read(R"({"op":"login","account":"y",)"));
    EXPECT_FALSE(frame.find("op"));
    ASSERT_TRUE(frame.read(R"({"op":"login","account":"y","text":7})"));
    EXPECT_EQ(frame.text("op"), "login");
    EXPECT_EQ(frame.text("account"), "y");
    for (const char* gone : {"msgId", "to", "appId", "text"}) EXPECT_FALSE(frame.find(gone)) << gone;
    EXPECT_TRUE(frame.literal().empty());
    ASSERT_TRUE(frame.read(R"({"to":"z","text":"second","to":"w"})"));
    EXPECT_EQ(frame.text("to"), "w");
    EXPECT_EQ(frame.literal(), R"("second")");
    EXPECT_FALSE(frame.find("op"));
}

TEST(SignalRelayFrame, WhatIsNotAnObjectOfJsonIsRefused) {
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
        if (!c.read) {
            EXPECT_FALSE(frame.text("text")) << c.what;
            EXPECT_TRUE(frame.literal().empty()) << c.what;
        }
    }
}

}  // namespace
