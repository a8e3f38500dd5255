#pragma once
// Stands in for the phone's keychain: items found by service and account, kept across
// restarts. All items live in one owner-only (0600) file, encrypted with AES-256-GCM;
// the 256-bit key is in a separate owner-only file. Nothing of an item (not even its
// names) is readable in either file.
//
// An items file that cannot be decrypted (key file missing, damaged or not the one it
// was written with, or the items file altered) reads as empty. The next write moves it
// aside to "<items>.unreadable", makes a new key when the old one is unusable, and starts
// a new item set: nothing is silently overwritten, nothing is read under a wrong key.
// Either file that is not a plain file of this user (a link, another user's) counts as
// unreadable the same way; a link is replaced, never followed. Both files are put back
// to owner-only when the store reads them, and a store that opens removes the temporary
// files a killed write left in its folder.
//
// The decrypted items are kept in memory while both files stay as this store last saw
// them (a change of either, by another store object or process, is read afresh), so a
// read costs no decryption. A write outside a batch rewrites the file at once; inside a
// `Batch` writes change the kept items only and the outermost batch's end writes the file
// once, or not at all when the items came back to what the file holds.

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pf {

class SecureStore {
public:
    using Bytes = std::vector<std::uint8_t>;

    // The app's store: <home>/Library/Keychain/keychain.db with its key in
    // <home>/Library/Keychain/keychain.key; follows a change of the app home.
    static SecureStore& shared();
    SecureStore(std::string itemsPath, std::string keyPath);
    ~SecureStore();
    SecureStore(const SecureStore&) = delete;
    SecureStore& operator=(const SecureStore&) = delete;

    // Writes made while one is alive reach the file once, when the outermost ends.
    class Batch {
    public:
        explicit Batch(SecureStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        SecureStore& store_;
    };

    std::optional<Bytes> item(const std::string& service, const std::string& account) const;
    std::optional<std::string> stringItem(const std::string& service, const std::string& account) const;
    bool hasItem(const std::string& service, const std::string& account) const;
    // Stores the value, replacing an earlier item of the same service and account.
    bool setItem(const std::string& service, const std::string& account, const Bytes& value);
    bool setStringItem(const std::string& service, const std::string& account, const std::string& value);
    // Adds a new item; false (the old one kept) when the item exists already.
    bool addItem(const std::string& service, const std::string& account, const Bytes& value);
    // True when an item was removed.
    bool removeItem(const std::string& service, const std::string& account);
    bool removeAllItems();

    // False when an items file exists that cannot be decrypted with the key file.
    bool isReadable() const;
    std::string itemsPath() const;
    std::string keyPath() const;
    // How many times the items file has been written by this store object.
    std::size_t fileWrites() const;

private:
    using Items = std::map<std::pair<std::string, std::string>, Bytes>;
    enum class LoadState { Empty, Loaded, Unreadable };
    // What identifies one version of a file: gone, or its inode, size and change time.
    struct FileStamp {
        bool exists = false;
        ino_t inode = 0;
        off_t size = 0;
        std::timespec modified{};
        bool operator==(const FileStamp& o) const;
    };

    void paths(std::string& items, std::string& key) const;
    static FileStamp stampOf(const std::string& path);
    // The kept items, read afresh when a file changed; their state as the file gave it.
    LoadState currentLocked() const;
    LoadState loadLocked(Items& out) const;
    bool saveLocked(const Items& items, LoadState previous);
    // After a change of the kept items: written now, or at the batch's end.
    bool commitLocked();
    // Writes the kept items; at a batch's end not when the file holds them already.
    bool flushLocked(bool keepUnchangedFile);
    void forgetLocked() const;
    static void wipeItems(Items& items);

    mutable std::mutex mutex_;
    bool followsHome_ = false;
    std::string itemsPath_;
    std::string keyPath_;
    // The items as this store last read or wrote them, and the files then.
    mutable bool cached_ = false;
    mutable Items items_;
    mutable LoadState state_ = LoadState::Empty;
    mutable std::string cachedItemsPath_;
    mutable FileStamp itemsStamp_, keyStamp_;
    // Open batches, and whether the kept items differ from the file's.
    int batchDepth_ = 0;
    mutable bool dirty_ = false;
    std::size_t fileWrites_ = 0;
};

}  // namespace pf
