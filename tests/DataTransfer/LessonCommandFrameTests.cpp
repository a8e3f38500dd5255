// The wire form of lesson commands: the pretty envelope text, the "gzip|" frame and its
// size caps, and what counts as an envelope.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "DataTransfer/LessonCommandFrame.h"
#include "Platform/Foundation/Gzip.h"
#include "Platform/Foundation/Hex.h"

namespace {

using kvr::LessonCommandFrame;
using nlohmann::json;

TEST(LessonCommandFrame, EnvelopeTextAndItsFrame) {
    struct Case {
        const char* name;
        json data;
        const char* text;
    };
    const Case cases[] = {
        {"data_name_select", {{"PageIdKey", 3}},
         "{\n  \"ActionTypeKey\": \"data_name_select\",\n  \"data\": {\n    \"PageIdKey\": 3\n  }\n}"},
        {"data_name_coursestate", {{"StateKey", "6"}},
         "{\n  \"ActionTypeKey\": \"data_name_coursestate\",\n  \"data\": {\n    \"StateKey\": \"6\"\n  }\n}"},
        {"chat", {{"content", "下课 <f001>"}, {"msgtype", 1}},
         "{\n  \"ActionTypeKey\": \"chat\",\n  \"data\": {\n    \"content\": \"下课 <f001>\",\n    \"msgtype\": 1\n  }\n}"},
    };
    for (const auto& c : cases) {
        auto text = LessonCommandFrame::envelopeText(LessonCommandFrame::envelope(c.name, c.data));
        ASSERT_TRUE(text);
        EXPECT_EQ(*text, c.text);
        // The frame: a gzip stream (magic, deflate, no name, no time) in lower-case hex
        // of the text less its line feeds.
        auto frame = LessonCommandFrame::gzipFrame(*text);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->rfind("gzip|1f8b0800000000000003", 0), 0u) << *frame;
        EXPECT_EQ(frame->find_first_of("ABCDEF"), std::string::npos);
        std::string flat = c.text;
        std::erase(flat, '\n');
        EXPECT_EQ(LessonCommandFrame::decode(*frame), flat);
        // Both decode to the same envelope.
        EXPECT_EQ(LessonCommandFrame::parseEnvelope(*LessonCommandFrame::decode(*frame)),
                  LessonCommandFrame::parseEnvelope(*text));
    }
}

TEST(LessonCommandFrame, LooseHexAndPlainBytes) {
    const std::string text = R"({"ActionTypeKey":"chat","data":{}})";
    auto stream = pf::Gzip::compress(text.data(), text.size());
    std::string hex = pf::Hex::encode(*stream);
    // Blanks are dropped and an odd last digit is ignored.
    std::string spaced;
    for (std::size_t i = 0; i < hex.size(); i += 2) spaced += hex.substr(i, 2) + " ";
    EXPECT_EQ(LessonCommandFrame::decode("gzip|" + spaced + "a"), text);
    EXPECT_EQ(LessonCommandFrame::decode("gzip|" + pf::Hex::encode(text.data(), text.size())), text);
    // A plain text that begins like a frame is a frame.
    EXPECT_FALSE(LessonCommandFrame::decode("gzip|{\"ActionTypeKey\":\"chat\"}"));
    EXPECT_FALSE(LessonCommandFrame::decode("gzip|"));
    EXPECT_FALSE(LessonCommandFrame::decode("gzip|1f8b08000000"));  // cut short
    EXPECT_FALSE(LessonCommandFrame::decode("gzip|ff fe"));         // not UTF-8
}

TEST(LessonCommandFrame, SizeCaps) {
    const std::size_t cap = LessonCommandFrame::kMaxFrameBytes;
    // Hex input over the cap fails before it is read; at the cap it is read.
    std::string pad(cap, '2');  // "22..." is "\"\"..." in bytes
    EXPECT_TRUE(LessonCommandFrame::decode("gzip|" + pad));
    EXPECT_FALSE(LessonCommandFrame::decode("gzip|" + pad + "22"));
    // A small stream that inflates past the cap fails; one that inflates to the cap is read.
    for (std::size_t size : {cap, cap + 1}) {
        std::string big(size, ' ');
        auto stream = pf::Gzip::compress(big.data(), big.size());
        ASSERT_TRUE(stream);
        ASSERT_LT(stream->size(), 64u * 1024);
        EXPECT_EQ(LessonCommandFrame::decode("gzip|" + pf::Hex::encode(*stream)).has_value(), size <= cap) << size;
    }
    // Plain texts have the same cap.
    EXPECT_TRUE(LessonCommandFrame::decode(std::string(cap, ' ')));
    EXPECT_FALSE(LessonCommandFrame::decode(std::string(cap + 1, ' ')));
}

TEST(LessonCommandFrame, OnlyObjectsAreEnvelopes) {
    struct Case {
        const char* text;
        bool envelope;
    };
    const Case cases[] = {
        {R"({"ActionTypeKey":"chat","data":{}})", true},
        {" \r\n\t{ \"ActionTypeKey\" : \"x\" } ", true},
        {"[1,2]", false},
        {"42", false},
        {"\"text\"", false},
        {"null", false},
        {"{", false},
        {"{\"a\":1} trailing", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(LessonCommandFrame::parseEnvelope(c.text).has_value(), c.envelope) << c.text;
    // Deep nesting is refused.
    std::string deep = "{\"a\":" + std::string(100, '[') + std::string(100, ']') + "}";
    EXPECT_FALSE(LessonCommandFrame::parseEnvelope(deep));
}

}  // namespace
