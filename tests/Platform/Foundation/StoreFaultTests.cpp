// Settings and the secure store under a full disk, kills at any moment and damaged
// files (the shared harness of tests/Testing/StoreFaults.h).

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/SecureStore.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Testing/Testing.h"
#include "Testing/StoreFaults.h"

namespace storefaulttest {
namespace {

using pf::FileManager;
using pf::SecureStore;
using pf::UserDefaults;
using nlohmann::json;
using storefaults::Damage;

std::string fileText(const std::string& path) { return storefaults::readAll(path); }

// lstat looks at the entry itself, so a link reports its own mode and not its target's. A path
// that cannot be read gives 0, which fails the comparisons with 0600 and 0644 below.
unsigned modeOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

// A folder that is missing or cannot be listed counts as empty. The test is on the prefix alone,
// so it is wider than what the stores clean up: a name such as .kvr-tmp-long-name would be listed
// here too.
std::vector<std::string> temporaries(const std::string& folder) {
    std::vector<std::string> out;
    for (auto& name : FileManager::contentsOfDirectoryAtPath(folder).value_or(std::vector<std::string>{}))
        if (name.rfind(".kvr-tmp-", 0) == 0) out.push_back(name);
    return out;
}

class StoreFaults : public ::testing::Test {
protected:
    // The directory is named after the running test, so tests do not meet each other's files.
    // Preferences is made here because some tests put files there before a store opens; Keychain
    // is left for SecureStore to create on its first write.
    void SetUp() override {
        dir_ = pf::testing::freshDirectory(std::string("StoreFaults/") +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        prefs_ = dir_ + "/Preferences/user-defaults.json";
        items_ = dir_ + "/Keychain/keychain.db";
        key_ = dir_ + "/Keychain/keychain.key";
        ASSERT_TRUE(FileManager::createDirectoryAtPath(dir_ + "/Preferences", true));
    }
    std::string dir_, prefs_, items_, key_;
};

// The size limit is set in a child process, so the parent's own reads and writes stay unlimited.
// Each exit code from 10 to 14 names the step that failed, since the parent sees nothing else of
// the child.
TEST_F(StoreFaults, FullDiskKeepsTheOldDataAndWritesAgainWhenSpaceIsBack) {
    {
        UserDefaults d(prefs_);
        d.setStringForKey("old", "k");
        SecureStore s(items_, key_);
        ASSERT_TRUE(s.setStringItem("svc", "acct", "old"));
    }
    // At 8000 bytes the value is four times the 2000-byte limit set below, while "old" and "new"
    // are short enough to leave room for the rest of a small file.
    const std::string big(8000, 'x');
    int code = storefaults::runInChild([&] {
        UserDefaults d(prefs_);
        SecureStore s(items_, key_);
        // The limit comes after both stores have opened, so only the writes that follow can run
        // into it.
        if (!storefaults::limitFileSize(2000)) return 10;
        d.setStringForKey(big, "k");
        if (d.synchronize()) return 11;
        if (s.setStringItem("svc", "acct", big)) return 12;
        if (!storefaults::liftFileSizeLimit()) return 13;
        // This replaces the refused value in the store that met the failure, without reopening it.
        // The synchronize after it must succeed, so an earlier error may not stick.
        d.setStringForKey("new", "k");
        if (!d.synchronize()) return 14;
        return 0;
    });
    ASSERT_EQ(code, 0);
    EXPECT_EQ(UserDefaults(prefs_).stringForKey("k"), "new");
    SecureStore s(items_, key_);
    // The child does not write this item again after the limit is lifted. Reading "old" therefore
    // shows that the refused write left the previous items file whole.
    EXPECT_EQ(s.stringItem("svc", "acct").value_or(""), "old");
    // A refused write must also take away its temporary copy. The stores opened just above clean
    // up stale ones too, so this checks the state after both.
    EXPECT_TRUE(temporaries(dir_ + "/Preferences").empty());
    EXPECT_TRUE(temporaries(dir_ + "/Keychain").empty());
}

// A setting whose write met a full disk reaches the file at the next synchronize once
// there is room again, with no other setting changed in between.
TEST_F(StoreFaults, SynchronizeWritesAgainWhatAFullDiskRefused) {
    const std::string big(8000, 'x');
    int code = storefaults::runInChild([&] {
        UserDefaults d(prefs_);
        if (!storefaults::limitFileSize(2000)) return 10;
        d.setStringForKey(big, "k");
        if (d.synchronize()) return 11;
        if (!storefaults::liftFileSizeLimit()) return 12;
        // The refused change has to stay marked as unwritten. If the first synchronize cleared
        // that mark, this call would report success with nothing written, and the parent would not
        // find the big value.
        return d.synchronize() ? 0 : 13;
    });
    ASSERT_EQ(code, 0);
    EXPECT_EQ(UserDefaults(prefs_).stringForKey("k"), big);
}

// The file holds 90 bytes and the limit is 100, so an append of 28 has room for 10 before it is
// cut short. Those 10 have to be removed again: the later append must start at byte 90 and end at
// 118, with no 'b' between the two runs.
TEST_F(StoreFaults, AnAppendCutShortByAFullDiskTakesItsPartBack) {
    const std::string path = dir_ + "/appended";
    ASSERT_TRUE(FileManager::createFileAtPath(path, std::vector<std::uint8_t>(90, 'a')));
    int code = storefaults::runInChild([&] {
        if (!storefaults::limitFileSize(100)) return 10;
        std::string error;
        if (FileManager::appendToFile(path, std::vector<std::uint8_t>(28, 'b'), &error)) return 11;
        // The message has to mention the write, which tells this failure apart from one met before
        // any byte was written, such as in opening the file.
        if (error.find("write") == std::string::npos) return 12;
        if (!storefaults::liftFileSizeLimit()) return 13;
        return FileManager::appendToFile(path, std::vector<std::uint8_t>(28, 'c')) ? 0 : 14;
    });
    ASSERT_EQ(code, 0);
    EXPECT_EQ(fileText(path), std::string(90, 'a') + std::string(28, 'c'));
}

// Each round's child writes numbered values, acknowledging each; after the kill the
// stores read back every acknowledged one and no temporary copy is left once they open.
TEST_F(StoreFaults, KilledAtAnyMomentKeepsEveryAcknowledgedWrite) {
    // A large settings file keeps each rewrite long enough for kills to land inside it.
    {
        UserDefaults d(prefs_);
        d.setStringForKey(std::string(60000, 'p'), "padding");
    }
    // The highest number known to be stored, carried from round to round. The child counts on from
    // it and the check compares against it, so values keep rising over the whole test.
    std::uint32_t total = 0;
    storefaults::KillLoopOptions options;
    options.seed = 63;
    options.rounds = 50;
    storefaults::killLoop(
        options,
        [&](int, const storefaults::Ack& ack) {
            UserDefaults d(prefs_);
            SecureStore s(items_, key_);
            // The loop has no end of its own: the kill stops it, or a failed write does with code
            // 20 or 21. The number is acknowledged only after both stores have taken it, so an
            // acknowledged n must be found in each. Acknowledging earlier would make the check
            // demand values that were never promised.
            for (std::uint32_t n = total + 1;; ++n) {
                d.setIntegerForKey(n, "counter");
                if (!d.synchronize()) ::_exit(20);
                if (!s.setStringItem("svc", "counter", std::to_string(n))) ::_exit(21);
                ack(n);
            }
        },
        [&](int round, std::uint32_t last) {
            // A round may be killed before it acknowledges anything new, so the total is only ever
            // raised.
            if (last > total) total = last;
            UserDefaults d(prefs_);
            SecureStore s(items_, key_);
            // A write that was under way at the kill may have landed too.
            EXPECT_GE(d.integerForKey("counter"), std::int64_t(total)) << round;
            EXPECT_GE(std::stoll(s.stringItem("svc", "counter").value_or("0")), std::int64_t(total)) << round;
            EXPECT_EQ(d.stringForKey("padding").size(), 60000u) << round;
            total = std::max<std::uint32_t>(total, std::uint32_t(d.integerForKey("counter")));
            EXPECT_TRUE(temporaries(dir_ + "/Preferences").empty()) << round;
            EXPECT_TRUE(temporaries(dir_ + "/Keychain").empty()) << round;
        });
    // Without this the test could pass with nothing proved: if no child ever completed a write,
    // the comparisons above would all be against 0.
    EXPECT_GT(total, 0u);
}

// Cleaning up must go by the exact shape of the name and by the kind of entry. The names that
// vanish in these tests have six characters after the prefix, as a1B2c3 does; long-name has nine
// and has to stay.
TEST_F(StoreFaults, OpeningRemovesOnlyItsOwnStaleTemporaryFiles) {
    {
        SecureStore s(items_, key_);
        ASSERT_TRUE(s.setStringItem("svc", "acct", "v"));
    }
    // Both folders get the same three files because each store cleans the folder of its own files,
    // and both cleanups are checked.
    for (const std::string& folder : {dir_ + "/Preferences", dir_ + "/Keychain"}) {
        ASSERT_TRUE(storefaults::writeAll(folder + "/.kvr-tmp-a1B2c3", "stale copy"));
        ASSERT_TRUE(storefaults::writeAll(folder + "/.kvr-tmp-long-name", "not ours"));
        ASSERT_TRUE(storefaults::writeAll(folder + "/notes.txt", "not ours"));
    }
    // The name of this folder fits the pattern of a stale copy, so only a look at the kind of
    // entry can spare it.
    ASSERT_TRUE(FileManager::createDirectoryAtPath(dir_ + "/Keychain/.kvr-tmp-Dir123", false));
    UserDefaults d(prefs_);
    SecureStore s(items_, key_);
    EXPECT_EQ(s.stringItem("svc", "acct").value_or(""), "v");
    for (const std::string& folder : {dir_ + "/Preferences", dir_ + "/Keychain"}) {
        EXPECT_FALSE(FileManager::fileExistsAtPath(folder + "/.kvr-tmp-a1B2c3")) << folder;
        EXPECT_TRUE(FileManager::fileExistsAtPath(folder + "/.kvr-tmp-long-name")) << folder;
        EXPECT_TRUE(FileManager::fileExistsAtPath(folder + "/notes.txt")) << folder;
    }
    EXPECT_TRUE(FileManager::isDirectoryAtPath(dir_ + "/Keychain/.kvr-tmp-Dir123"));
}

// Two processes of one home share the folders: a store that opens leaves the temporary
// file of a write under way, whoever makes it.
TEST_F(StoreFaults, OpeningLeavesTheTemporaryFileOfAWriteUnderWay) {
    // Live01 and Dead01 differ only in the lock taken below on the first. That lock is what tells
    // a write under way from the remains of a killed one.
    const std::string live = dir_ + "/Preferences/.kvr-tmp-Live01";
    ASSERT_TRUE(storefaults::writeAll(live, "half written"));
    ASSERT_TRUE(storefaults::writeAll(dir_ + "/Preferences/.kvr-tmp-Dead01", "left by a kill"));
    {
        int fd = ::open(live.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        // flock belongs to the open file, not to the process, so the store's own attempt on a
        // second descriptor meets this lock even though both are in one process. That lets the
        // test play the other writer without a fork.
        ASSERT_EQ(::flock(fd, LOCK_EX), 0);
        UserDefaults d(prefs_);
        EXPECT_TRUE(FileManager::fileExistsAtPath(live));
        EXPECT_FALSE(FileManager::fileExistsAtPath(dir_ + "/Preferences/.kvr-tmp-Dead01"));
        ::close(fd);
    }
    // Closing the descriptor released the lock, so the same file now counts as stale and the next
    // opening removes it.
    UserDefaults d(prefs_);
    EXPECT_FALSE(FileManager::fileExistsAtPath(live));

    // Another process writes its settings beside ours while ours open again and again:
    // none of its writes is spoilt.
    const std::string other = dir_ + "/Preferences/other.json";
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Each of the 200 writes makes a temporary file and puts it in place, which gives the
        // parent's cleanup that many chances to catch one at a bad moment. The child leaves by
        // _exit, so it does not run the test program's own exit work.
        for (int n = 0; n < 200; ++n) {
            std::string error;
            if (!FileManager::writeAtomically(other, std::vector<std::uint8_t>(4000, std::uint8_t('a' + n % 26)), -1,
                                              &error)) {
                std::fprintf(stderr, "write %d: %s\n", n, error.c_str());
                ::_exit(1);
            }
        }
        ::_exit(0);
    }
    int status = 0;
    pid_t done = 0;
    // waitpid with WNOHANG gives 0 while the child runs, so the cleanup repeats until the child
    // ends. The bound on n keeps a stuck child from holding the loop for ever.
    for (int n = 0; n < 200000 && (done = ::waitpid(child, &status, WNOHANG)) == 0; ++n)
        FileManager::removeStaleTemporaryFiles(dir_ + "/Preferences");
    // If the loop saw the child end, its status is read here, with 128 standing for an end by
    // signal. Otherwise the child has not been collected yet and waitForChild does that; waiting
    // again for one already collected would fail.
    const int code = done == child ? (WIFEXITED(status) ? WEXITSTATUS(status) : 128) : storefaults::waitForChild(child, 30);
    EXPECT_EQ(code, 0) << "a write of the other process failed";
}

// Link and OtherUser are left to the secure store's test further down. The cases share one
// settings file, so each first clears what the case before it wrote.
TEST_F(StoreFaults, DamagedSettingsStartEmpty) {
    for (const auto& c : storefaults::damageCases()) {
        if (c.damage == Damage::Link || c.damage == Damage::OtherUser) continue;
        {
            UserDefaults d(prefs_);
            d.removeAllObjects();
            d.setStringForKey("value", "key");
            d.setDataForKey({1, 2, 3}, "data");
        }
        ASSERT_TRUE(storefaults::damageFile(prefs_, c.damage, 7, 10, 4)) << c.name;
        UserDefaults d(prefs_);
        EXPECT_TRUE(d.allKeys().empty()) << c.name;
        // Starting empty is not enough: the store must also take new values, and a second instance
        // must read them from the file in place of the damaged content.
        d.setStringForKey("again", "key");
        EXPECT_TRUE(d.synchronize()) << c.name;
        EXPECT_EQ(UserDefaults(prefs_).stringForKey("key"), "again") << c.name;
    }
}

// Each byte that cannot be part of a character becomes one U+FFFD, so \xff\xfe gives two; the \xc3
// that ends the key is a cut sequence and gives one. Keys are treated like values. The JSON
// library throws by default when it writes out invalid UTF-8, hence the checks for no exception.
TEST_F(StoreFaults, TextThatIsNotUtf8IsKeptWithItsBytesReplaced) {
    UserDefaults d(prefs_);
    EXPECT_NO_THROW(d.setStringForKey("Li \xff\xfe Wei", "name"));
    EXPECT_NO_THROW(d.setStringForKey("v", "key \xc3"));
    EXPECT_TRUE(d.synchronize());
    UserDefaults again(prefs_);
    EXPECT_EQ(again.stringForKey("name"), "Li \xEF\xBF\xBD\xEF\xBF\xBD Wei");
    EXPECT_EQ(again.stringForKey("key \xEF\xBF\xBD"), "v");
}

// Whatever one setting holds (keys that become one once their bytes are replaced, text
// that is not UTF-8 deep inside, a value nested past what a file may nest), the others
// are read back after a restart.
TEST_F(StoreFaults, NoSettingSpoilsTheFileForTheOthers) {
    json deep = "leaf";
    // Ten levels more than the limit, so the value is too deep whatever else the file wraps around
    // it.
    for (int n = 0; n < pf::Json::kMaxDepth + 10; ++n) deep = json::array({deep});
    const std::vector<std::pair<std::string, std::vector<std::pair<std::string, json>>>> cases = {
        {"keys alike once replaced", {{"k\xff", "one"}, {"k\xfe", "two"}}},
        {"nested invalid bytes", {{"nested", json{{"a\xc3", json::array({"b\xff", json{{"c", "\xfe"}}})}}}}},
        {"too deep", {{"deep", deep}}},
    };
    for (const auto& [name, values] : cases) {
        // Each case starts without a file, so what one case leaves behind cannot help or spoil the
        // next.
        FileManager::removeItemAtPath(prefs_);
        {
            UserDefaults d(prefs_);
            d.setStringForKey("kept", "other");
            for (const auto& [key, value] : values) EXPECT_NO_THROW(d.setObjectForKey(value, key)) << name;
            // Only the absence of an exception is asked for. Whether the odd value itself is kept
            // is left open; the reopened store is asked just for its neighbour.
            EXPECT_NO_THROW(d.synchronize()) << name;
        }
        UserDefaults again(prefs_);
        EXPECT_EQ(again.stringForKey("other"), "kept") << name;
    }
    // The deepest value the file can hold is kept.
    json deepest = "leaf";
    // Counting from 1 makes one array fewer than kMaxDepth: a limit of 4 would give 3 arrays
    // around the leaf. The level left over is for the file's own object of keys.
    for (int n = 1; n < pf::Json::kMaxDepth; ++n) deepest = json::array({deepest});
    // Two separate short-lived stores are used, so the value has to pass through the file and
    // cannot come from memory.
    UserDefaults(prefs_).setObjectForKey(deepest, "deepest");
    EXPECT_EQ(UserDefaults(prefs_).objectForKey("deepest"), deepest);
}

// A damaged or foreign key or items file gives out no item; the next write starts a new
// set and never touches a file outside the store.
TEST_F(StoreFaults, DamagedOrForeignSecureStoreFilesGiveOutNoItem) {
    const std::string outside = dir_ + "/outside";
    ASSERT_TRUE(FileManager::createDirectoryAtPath(outside, true));
    for (const char* which : {"key", "items"}) {
        for (const auto& c : storefaults::damageCases()) {
            const std::string label = std::string(which) + "/" + c.name;
            // Removing the whole folder makes the store create a fresh key and items file, so each
            // case damages a sound pair.
            FileManager::removeItemAtPath(dir_ + "/Keychain");
            {
                SecureStore s(items_, key_);
                ASSERT_TRUE(s.setStringItem("svc", "token", "secret-token")) << label;
            }
            const std::string& file = std::string(which) == "key" ? key_ : items_;
            const std::string target = outside + "/" + which + "-" + c.name;
            // Giving a file to another user takes root, so other accounts skip this case.
            if (c.damage == Damage::OtherUser && ::geteuid() != 0) continue;
            // Zero and a cut key are no key at all; a cut items file keeps its header.
            ASSERT_TRUE(storefaults::damageFile(file, c.damage, 11, 20, 5, target)) << label;
            // The target is given a mode the store does not use. If the store set 0600 through the
            // link, or wrote through it, the mode and content compared at the end would show it.
            if (c.damage == Damage::Link) ASSERT_EQ(::chmod(target.c_str(), 0644), 0);
            const std::string targetBefore = c.damage == Damage::Link ? fileText(target) : "";

            SecureStore s(items_, key_);
            EXPECT_FALSE(s.stringItem("svc", "token")) << label;
            EXPECT_FALSE(s.isReadable()) << label;
            // The write has to succeed although the old set is unreadable. The fresh instance
            // after it proves that the key and the items on disk match each other again.
            ASSERT_TRUE(s.setStringItem("svc", "token", "new-token")) << label;
            EXPECT_EQ(SecureStore(items_, key_).stringItem("svc", "token").value_or(""), "new-token") << label;
            auto attrs = FileManager::attributesOfItemAtPath(file);
            ASSERT_TRUE(attrs) << label;
            // A regular file here means the link was replaced rather than followed.
            EXPECT_EQ(attrs->type, pf::FileType::Regular) << label;
            EXPECT_EQ(attrs->permissions, 0600u) << label;
            if (c.damage == Damage::Link) {
                EXPECT_EQ(modeOf(target), 0644u) << label;
                EXPECT_EQ(fileText(target), targetBefore) << label;
            }
        }
    }
}

// A key or items file that is a fifo, a folder or far too large gives out no item, never
// blocks, and the next write starts a new set.
TEST_F(StoreFaults, ASecureStoreFileOfTheWrongKindNeverBlocksAndIsReplaced) {
    for (const char* which : {"key", "items"}) {
        for (const char* kind : {"fifo", "folder", "huge"}) {
            const std::string label = std::string(which) + "/" + kind;
            FileManager::removeItemAtPath(dir_ + "/Keychain");
            {
                SecureStore s(items_, key_);
                ASSERT_TRUE(s.setStringItem("svc", "token", "secret-token")) << label;
            }
            const std::string& file = std::string(which) == "key" ? key_ : items_;
            ASSERT_TRUE(FileManager::removeItemAtPath(file)) << label;
            if (std::string(kind) == "fifo") {
                // Opening a fifo for reading normally waits for a writer, and none ever comes
                // here.
                ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0) << label;
            } else if (std::string(kind) == "folder") {
                // The inner folder keeps the outer one from being empty, so a plain unlink or
                // rmdir cannot clear it out of the way.
                ASSERT_TRUE(FileManager::createDirectoryAtPath(file + "/inside", true)) << label;
            } else {
                ASSERT_TRUE(storefaults::writeAll(file, "")) << label;
                // This makes a file of 65 MiB, 68157440 bytes, by setting its length alone. It
                // reads as zeros and takes hardly any disk space where sparse files are supported.
                ASSERT_EQ(::truncate(file.c_str(), off_t(65) << 20), 0) << label;
            }
            // The store is used in a child with a time limit, so an open that blocks ends as a
            // failed case and not as a test that hangs.
            int code = storefaults::runInChild([&] {
                SecureStore s(items_, key_);
                if (s.stringItem("svc", "token") || s.isReadable()) return 1;
                if (!s.setStringItem("svc", "token", "new-token")) return 2;
                return SecureStore(items_, key_).stringItem("svc", "token").value_or("") == "new-token" ? 0 : 3;
            }, 20);
            EXPECT_EQ(code, 0) << label;
        }
    }
}

TEST_F(StoreFaults, SecureStoreFilesAreOwnerOnlyOnceSeen) {
    {
        SecureStore s(items_, key_);
        ASSERT_TRUE(s.setStringItem("svc", "acct", "v"));
    }
    ASSERT_EQ(::chmod(items_.c_str(), 0644), 0);
    ASSERT_EQ(::chmod(key_.c_str(), 0644), 0);
    // Nothing is written after the modes were loosened, so opening and reading alone must bring
    // both files back to 0600.
    SecureStore s(items_, key_);
    EXPECT_EQ(s.stringItem("svc", "acct").value_or(""), "v");
    EXPECT_EQ(modeOf(items_), 0600u);
    EXPECT_EQ(modeOf(key_), 0600u);
}

}  // namespace
}  // namespace storefaulttest
