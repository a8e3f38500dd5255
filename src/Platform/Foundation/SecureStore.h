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

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace pf {

class SecureStore {
public:
    using Bytes = std::vector<std::uint8_t>;

    // The app's store: <home>/Library/Keychain/keychain.db with its key in
    // <home>/Library/Keychain/keychain.key; follows a change of the app home.
    static SecureStore& shared();
    SecureStore(std::string itemsPath, std::string keyPath);
    SecureStore(const SecureStore&) = delete;
    SecureStore& operator=(const SecureStore&) = delete;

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

private:
    struct Item {
        std::string service;
        std::string account;
        Bytes value;
    };
    enum class LoadState { Empty, Loaded, Unreadable };

    void paths(std::string& items, std::string& key) const;
    LoadState loadLocked(std::vector<Item>& out) const;
    bool saveLocked(const std::vector<Item>& items, LoadState previous);

    mutable std::mutex mutex_;
    bool followsHome_ = false;
    std::string itemsPath_;
    std::string keyPath_;
};

}  // namespace pf
