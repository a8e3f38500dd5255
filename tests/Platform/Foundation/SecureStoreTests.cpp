/*
 * Tests an encrypted item store kept in two files, one for the items and one for the key. The
 * fixture gives each test its own pair of paths, and the tests then write through one store object
 * and check the result through the same object, through a second one on the same paths, or in the
 * raw file bytes. Damage is simulated by rewriting or deleting a file behind a live store. The
 * batch test counts file writes instead, and the last test moves the home folder to reach the
 * shared store.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/SecureStore.h"
#include "Platform/Testing/Testing.h"

using pf::FileManager;
using pf::SecureStore;
using Bytes = std::vector<std::uint8_t>;
using pf::testing::bytesOf;

namespace {


// Searches the raw bytes, so text is found wherever it lies in the file. A file that can't be read
// also gives false, so a caller expecting false must first establish that the file exists.
bool fileContains(const std::string& path, const std::string& needle) {
    auto bytes = FileManager::contentsAtPath(path);
    if (!bytes) return false;
    return std::search(bytes->begin(), bytes->end(), needle.begin(), needle.end()) != bytes->end();
}

class SecureStoreTest : public ::testing::Test {
protected:
    // Only the paths are set here; the store itself creates the two files on its first write.
    // Items and key sit in separate subdirectories, so a test can remove either one alone.
    void SetUp() override {
        dir_ = pf::testing::freshDirectory(std::string("SecureStore/") +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        items_ = dir_ + "/store/items.db";
        key_ = dir_ + "/keys/items.key";
    }
    std::string dir_, items_, key_;
};

TEST_F(SecureStoreTest, ItemsByServiceAndAccountSurviveReopen) {
    {
        // This store is gone before the reads below, so they can succeed only from what reached
        // the disk.
        SecureStore s(items_, key_);
        EXPECT_TRUE(s.setStringItem("svc", "alice", "one"));
        EXPECT_TRUE(s.setStringItem("svc", "bob", "two"));
        EXPECT_TRUE(s.setStringItem("other", "alice", "three"));
        EXPECT_TRUE(s.setStringItem("svc", "alice", "one again"));  // replaces
        // Adding refuses a pair that already exists, where setting replaces it; "two" must still
        // be there after the reopen.
        EXPECT_FALSE(s.addItem("svc", "bob", bytesOf("not stored")));
        EXPECT_TRUE(s.addItem("svc", "carol", bytesOf("four")));
    }
    SecureStore s(items_, key_);
    EXPECT_EQ(s.stringItem("svc", "alice"), "one again");
    EXPECT_EQ(s.stringItem("svc", "bob"), "two");
    EXPECT_EQ(s.stringItem("other", "alice"), "three");
    EXPECT_EQ(s.stringItem("svc", "carol"), "four");
    EXPECT_FALSE(s.item("svc", "nobody"));

    EXPECT_TRUE(s.removeItem("svc", "bob"));
    EXPECT_FALSE(s.removeItem("svc", "bob"));
    // A new store reads the file, which shows that the removal was written and not just remembered
    // by s.
    EXPECT_FALSE(SecureStore(items_, key_).hasItem("svc", "bob"));
    EXPECT_TRUE(s.removeAllItems());
    EXPECT_FALSE(s.hasItem("svc", "alice"));
}

TEST_F(SecureStoreTest, BothFilesAreOwnerOnlyAndNothingIsInClear) {
    SecureStore s(items_, key_);
    const std::string secret = "remembered-password-93f1";
    ASSERT_TRUE(s.setStringItem("cn.example.service", "account-name", secret));
    ASSERT_TRUE(s.setStringItem("cn.example.service", "account-name", secret));  // rewrite keeps the mode

    for (const auto& path : {items_, key_}) {
        auto attrs = FileManager::attributesOfItemAtPath(path);
        ASSERT_TRUE(attrs) << path;
        EXPECT_EQ(attrs->permissions, 0600u) << path;
    }
    EXPECT_EQ(FileManager::fileSizeAtPath(key_), 32u);
    // Service and account names must be hidden as well as the value, so all three are searched for
    // in both files.
    for (const std::string& text : {secret, std::string("account-name"), std::string("cn.example.service")}) {
        EXPECT_FALSE(fileContains(items_, text)) << text;
        EXPECT_FALSE(fileContains(key_, text)) << text;
    }
}

TEST_F(SecureStoreTest, EachWriteUsesAFreshNonce) {
    SecureStore s(items_, key_);
    ASSERT_TRUE(s.setStringItem("svc", "a", "same"));
    auto first = FileManager::contentsAtPath(items_);
    // Same item, same value and same key: with a reused nonce the two files would come out
    // identical.
    ASSERT_TRUE(s.setStringItem("svc", "a", "same"));
    EXPECT_NE(FileManager::contentsAtPath(items_), first);
}

TEST_F(SecureStoreTest, MissingOrWrongKeyReadsNothingAndKeepsTheOldFileAside) {
    struct Case {
        const char* name;
        Bytes keyFile;  // empty: the key file is removed
    };
    const std::vector<Case> cases = {
        {"missing key", {}},
        {"other key", Bytes(32, 0x5a)},
        {"short key", Bytes(7, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both directories go, so no key, items or ".unreadable" copy from the previous case can
        // satisfy this one's checks.
        FileManager::removeItemAtPath(dir_ + "/store");
        FileManager::removeItemAtPath(dir_ + "/keys");
        SecureStore s(items_, key_);
        ASSERT_TRUE(s.setStringItem("svc", "a", "secret"));
        const auto original = FileManager::contentsAtPath(items_);

        if (c.keyFile.empty()) {
            ASSERT_TRUE(FileManager::removeItemAtPath(key_));
        } else {
            ASSERT_TRUE(FileManager::writeAtomically(key_, c.keyFile, 0600));
        }
        // The store has already written with the good key, so these checks also require it to
        // notice that the key file changed underneath it.
        EXPECT_FALSE(s.isReadable());
        EXPECT_FALSE(s.item("svc", "a"));
        EXPECT_FALSE(s.removeItem("svc", "a"));
        EXPECT_EQ(FileManager::contentsAtPath(items_), original);  // reading never rewrites

        // A write starts afresh under a usable key; the unreadable file is kept aside.
        ASSERT_TRUE(s.setStringItem("svc", "b", "new"));
        EXPECT_TRUE(s.isReadable());
        EXPECT_EQ(s.stringItem("svc", "b"), "new");
        EXPECT_FALSE(s.item("svc", "a"));
        EXPECT_EQ(FileManager::contentsAtPath(items_ + ".unreadable"), original);
        // The replacement key has full length again, even in the cases that began with no key or a
        // 7-byte one.
        EXPECT_EQ(FileManager::fileSizeAtPath(key_), 32u);
    }
}

TEST_F(SecureStoreTest, AlteredItemsFileIsRejected) {
    SecureStore s(items_, key_);
    ASSERT_TRUE(s.setStringItem("svc", "a", "secret"));
    const auto original = FileManager::contentsAtPath(items_);
    // The size check also keeps the 10-byte truncation below inside the buffer.
    ASSERT_TRUE(original && original->size() > 40);
    struct Case {
        const char* name;
        Bytes file;
    };
    Bytes flipped = *original;
    flipped[flipped.size() / 2] ^= 0x01;
    const std::vector<Case> cases = {
        {"one bit flipped", flipped},
        {"truncated", Bytes(original->begin(), original->begin() + 10)},
        {"empty", Bytes{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(FileManager::writeAtomically(items_, c.file, 0600));
        // The empty case matters here: an items file of zero length counts as unreadable, not as a
        // store without items.
        EXPECT_FALSE(s.isReadable());
        EXPECT_FALSE(s.item("svc", "a"));
    }
}

// Storing one item per role of a long list: a batch writes the file once, and a batch
// that puts back what the file holds does not write it; reads never write.
TEST_F(SecureStoreTest, ABatchWritesTheFileOnceAndNotAtAllWhenNothingChanged) {
    SecureStore s(items_, key_);
    auto saveRoles = [&](int count, const std::string& value) {
        // The batch ends when the lambda returns, and the file is written then at the latest, so
        // the write count can be checked right after each call.
        SecureStore::Batch batch(s);
        for (int i = 0; i < count; ++i) {
            const std::string name = "token." + std::to_string(i);
            // Adding would refuse an existing item, so it is removed first. On the first pass
            // there is nothing to remove and the false result is ignored; on a repeat with equal
            // values, remove and add cancel out and leave nothing to write.
            s.removeItem(name, name);
            EXPECT_TRUE(s.addItem(name, name, bytesOf(value)));
            EXPECT_EQ(s.stringItem(name, name), value) << "a batch's writes are read back at once";
        }
    };
    saveRoles(200, "v1");
    EXPECT_EQ(s.fileWrites(), 1u);
    EXPECT_EQ(SecureStore(items_, key_).stringItem("token.199", "token.199"), "v1");

    saveRoles(200, "v1");
    EXPECT_EQ(s.fileWrites(), 1u) << "the same items again";
    for (int i = 0; i < 200; ++i) s.hasItem("token." + std::to_string(i), "token." + std::to_string(i));
    EXPECT_EQ(s.fileWrites(), 1u);

    {
        // The inner batch in saveRoles ends first but must not write; only the end of the outer
        // one raises the count from 1 to 2.
        SecureStore::Batch outer(s);
        saveRoles(3, "v2");
        EXPECT_EQ(s.fileWrites(), 1u) << "inside the outer batch";
    }
    EXPECT_EQ(s.fileWrites(), 2u);
    EXPECT_EQ(SecureStore(items_, key_).stringItem("token.2", "token.2"), "v2");
    // The call with count 3 touched token.0 to token.2, so token.3 keeps its old value through the
    // rewrite.
    EXPECT_EQ(SecureStore(items_, key_).stringItem("token.3", "token.3"), "v1");

    // Another store object's write is seen by this one.
    ASSERT_TRUE(SecureStore(items_, key_).setStringItem("token.0", "token.0", "elsewhere"));
    // s has read and written this item before, so it must take the value from the changed file and
    // not from what it remembers.
    EXPECT_EQ(s.stringItem("token.0", "token.0"), "elsewhere");
}

TEST_F(SecureStoreTest, SharedStoreLivesUnderTheHomeLibrary) {
    // The home folder is shared by the whole process, so the old value is kept and put back at the
    // end. It is changed before the shared store is used, so that the item written below lands in
    // this test's directory.
    const std::string previous = pf::AppFolders::home();
    ASSERT_TRUE(pf::AppFolders::setHome(dir_ + "/home"));
    auto& shared = SecureStore::shared();
    EXPECT_EQ(shared.itemsPath(), dir_ + "/home/Library/Keychain/keychain.db");
    EXPECT_NE(shared.keyPath(), shared.itemsPath());
    ASSERT_TRUE(shared.setStringItem("svc", "acct", "v"));
    EXPECT_TRUE(FileManager::fileExistsAtPath(shared.itemsPath()));
    EXPECT_TRUE(FileManager::fileExistsAtPath(shared.keyPath()));
    pf::AppFolders::setHome(previous);
}

}  // namespace
