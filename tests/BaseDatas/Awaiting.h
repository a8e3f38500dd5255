#pragma once
// Waiting for one operation's one-shot callbacks on the test (main) thread.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "Platform/Testing/Testing.h"

namespace kvr::testing {

// Runs `run(done, fail)` and waits for one of the two: the failure text, none on success.
// The flags live on the heap so that a callback coming after a timeout writes nothing
// of this frame.
template <class Run>
std::optional<std::string> await(Run run, double timeout = 20) {
    auto done = std::make_shared<bool>(false);
    auto failure = std::make_shared<std::optional<std::string>>();
    run([done] { *done = true; },
        [done, failure](const std::string& text) {
            *failure = text;
            *done = true;
        });
    EXPECT_TRUE(pf::testing::runUntil([done] { return *done; }, timeout));
    return *failure;
}

// The same for an operation whose success hands over one value: `run(deliver, fail)`,
// the value lands in `into`.
template <class Value, class Run>
std::optional<std::string> awaitValue(Value& into, Run run, double timeout = 20) {
    auto got = std::make_shared<std::optional<Value>>();
    auto failure = await(
        [&](auto done, auto fail) {
            run(
                [got, done](const auto& value) {
                    *got = value;
                    done();
                },
                fail);
        },
        timeout);
    if (*got) into = std::move(**got);
    return failure;
}

}  // namespace kvr::testing
