// Reading of the relay's frames: each frame raises the event it names, with the sender
// the relay stamped; anything malformed, too deep or out of range raises nothing.

#include <gtest/gtest.h>

#include "Platform/Signalling/SignalRelayFixture.h"

namespace signaltest {
namespace {

using Outcome = pf::SignalWire::Outcome;

TEST(SignalWire, FramesRaiseTheirEventOrNothing) {
    const std::string deep = std::string(40, '[') + std::string(40, ']');
    struct Case {
        std::string frame;
        Outcome outcome;
        std::string event;  // the line EventLog writes, "" for none
    } cases[] = {
        {R"({"ev":"loginOk","uid":1001})", Outcome::LoggedIn, "loginOk"},
        {R"({"ev":"loginOk","uid":4294967296})", Outcome::Ignored, ""},
        {R"({"ev":"loginOk","uid":-1})", Outcome::Ignored, ""},
        {R"({"ev":"loginOk","uid":"1001"})", Outcome::Ignored, ""},
        {R"({"ev":"loginFail","code":2})", Outcome::LoggedOut, "loginFail 2"},
        {R"({"ev":"logout","reason":103})", Outcome::LoggedOut, "logout 103"},
        {R"({"ev":"logout"})", Outcome::Ignored, ""},
        {R"({"ev":"channelMsg","channel":"c","from":"1_4_9","uid":5,"text":"hi"})", Outcome::Event,
         "channelMsg c 1_4_9 hi"},
        // A sender named only in the body (or under another key) is no sender.
        {R"({"ev":"channelMsg","channel":"c","account":"1_1_9","uid":5,"text":"hi"})", Outcome::Ignored, ""},
        {R"({"ev":"peerMsg","from":"","uid":5,"text":"hi"})", Outcome::Ignored, ""},
        {R"({"ev":"peerMsg","from":"2_1_3","uid":5,"text":"{\"from\":\"9_1_9\"}"})", Outcome::Event,
         R"(peerMsg 2_1_3 {"from":"9_1_9"})"},
        {R"({"ev":"peerMsg","from":"2_1_3","uid":5,"text":7})", Outcome::Ignored, ""},
        // The last member of a name counts, as in a parsed object; null is no value.
        {R"({"ev":"peerMsg","from":"2_1_3","uid":5,"text":"a","text":7})", Outcome::Ignored, ""},
        {R"({"ev":"peerMsg","from":"2_1_3","uid":5,"text":7,"text":"b"})", Outcome::Event, "peerMsg 2_1_3 b"},
        {R"({"ev":"peerMsg","from":"2_1_3","uid":5,"text":null})", Outcome::Ignored, ""},
        {R"({"ev":"peerMsg","from":"2_1_3","uid":5.0,"text":"a"})", Outcome::Ignored, ""},
        {R"({"ev":"peerMsg","from":"2_1_3","uid":5,"data":{"text":"a"}})", Outcome::Ignored, ""},
        {R"({"ev":"peerMsg","from":["2_1_3"],"uid":5,"text":"a"})", Outcome::Ignored, ""},
        // A message frame: the stamp on the first line, the text after it as it is.
        {"{\"ev\":\"peerMsg\",\"from\":\"2_1_3\",\"uid\":5}\n{\"from\":\"9_1_9\",\"t\":\"a\\nb\"}", Outcome::Event,
         R"(peerMsg 2_1_3 {"from":"9_1_9","t":"a\nb"})"},
        {"{\"channel\":\"c\",\"ev\":\"channelMsg\",\"from\":\"1_4_9\",\"uid\":5}\n", Outcome::Event, "channelMsg c 1_4_9 "},
        {"{\"ev\":\"peerMsg\",\"uid\":5}\nhi", Outcome::Ignored, ""},
        {"{\"ev\":\"peerMsg\",\"from\":\"2_1_3\",\"uid\":5}\nbad \xff", Outcome::Ignored, ""},
        // Never a text both ways; a frame all of JSON may end in a line break.
        {"{\"ev\":\"peerMsg\",\"from\":\"2_1_3\",\"uid\":5,\"text\":\"a\"}\nb", Outcome::Ignored, ""},
        {"{\"ev\":\"peerMsg\",\"from\":\"2_1_3\",\"uid\":5,\"text\":\"a\"}\n", Outcome::Event, "peerMsg 2_1_3 a"},
        {"{\n\"ev\":\"peerMsg\",\n\"from\":\"2_1_3\",\"uid\":5,\"text\":\"a\"}", Outcome::Event, "peerMsg 2_1_3 a"},
        // Only a message has anything after its first line.
        {"{\"ev\":\"sent\",\"msgId\":\"m1\"}\nm2", Outcome::Ignored, ""},
        {"{\"ev\":\"sent\",\"msgId\":\"m1\"}\n", Outcome::Event, "sent m1"},
        {R"({"ev":"members","accounts":["a","b"],"uids":[1,2]})", Outcome::Event, "members a b"},
        {R"({"ev":"members","accounts":[],"uids":[]})", Outcome::Event, "members"},
        {R"({"ev":"members","accounts":["a",["b"]],"uids":[1,2]})", Outcome::Ignored, ""},
        {R"({"ev":"members","accounts":["a",null],"uids":[1,2]})", Outcome::Ignored, ""},
        {R"({"ev":"members","accounts":"a","uids":[1]})", Outcome::Ignored, ""},
        {R"({"ev":"members","accounts":["a"],"uids":[{"n":1}]})", Outcome::Ignored, ""},
        {R"({"ev":"members","accounts":["a","b"],"uids":[1]})", Outcome::Ignored, ""},
        {R"({"ev":"members","accounts":["a",3],"uids":[1,2]})", Outcome::Ignored, ""},
        {R"({"ev":"memberLeft","account":"a","uid":1})", Outcome::Event, "memberLeft a"},
        {R"({"ev":"count","channel":"c","code":0,"count":2147483648})", Outcome::Ignored, ""},
        {R"({"ev":"count","channel":"c","code":0,"count":2})", Outcome::Event, "count c 2"},
        {R"({"ev":"sendFail","msgId":"m1","code":3})", Outcome::Event, "sendFail m1 3"},
        {R"({"ev":"sent","msgId":")" + std::string(300, 'a') + R"("})", Outcome::Ignored, ""},
        {R"({"ev":"attrs","account":"a","json":"{}"})", Outcome::Event, "attrs a {}"},
        // Attributes are short texts: a list longer than any there may be is not taken.
        {R"({"ev":"attrs","account":"a","json":")" + std::string(pf::SignalWire::kMaxAttrsJsonBytes + 1, 'x') + R"("})",
         Outcome::Ignored, ""},
        {R"({"ev":"unknown"})", Outcome::Ignored, ""},
        {R"(["ev","loginOk"])", Outcome::Ignored, ""},
        {"not json", Outcome::Ignored, ""},
        {std::string("{\"ev\":\"sent\",\"msgId\":\"a\0b\"}", 26), Outcome::Ignored, ""},
        {R"({"ev":"sent","msgId":"m","x":)" + deep + "}", Outcome::Ignored, ""},
    };
    for (const auto& c : cases) {
        EventLog log;
        EXPECT_EQ(pf::SignalWire::deliver(c.frame, log.events()), c.outcome) << c.frame;
        EXPECT_EQ(log.dump(), c.event.empty() ? "" : c.event + "\n") << c.frame;
    }
}

}  // namespace
}  // namespace signaltest
