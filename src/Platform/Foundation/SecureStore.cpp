#include "Platform/Foundation/SecureStore.h"

#include <sys/stat.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/Crypto.h"
#include "Platform/Foundation/FileManager.h"

namespace pf {
namespace {

using json = nlohmann::json;
using Bytes = SecureStore::Bytes;

constexpr std::size_t kKeySize = 32;
// File header, also the authenticated data of the cipher; the sealed items follow it.
const Bytes kHeader = {'K', 'V', 'S', 'S', 1};

// Overwrites secrets in memory in a way the optimiser keeps.
void cleanse(std::uint8_t* p, std::size_t n) {
    volatile std::uint8_t* v = p;
    while (n--) *v++ = 0;
}

// Holds key bytes and wipes them when done.
struct Key {
    Bytes bytes;
    Key() = default;
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    ~Key() { cleanse(bytes.data(), bytes.size()); }
};

bool encrypt(const Key& key, const Bytes& plain, Bytes& out) {
    auto sealed = Crypto::aes256GcmEncrypt(key.bytes, plain, kHeader);
    if (!sealed) return false;
    out = kHeader;
    out.insert(out.end(), sealed->begin(), sealed->end());
    return true;
}

bool decrypt(const Key& key, const Bytes& file, Bytes& plain) {
    if (file.size() < kHeader.size() + Crypto::kGcmNonceSize + Crypto::kGcmTagSize ||
        !std::equal(kHeader.begin(), kHeader.end(), file.begin())) return false;
    Bytes sealed(file.begin() + static_cast<std::ptrdiff_t>(kHeader.size()), file.end());
    auto opened = Crypto::aes256GcmDecrypt(key.bytes, sealed, kHeader);
    if (!opened) return false;
    plain = std::move(*opened);
    return true;
}

void wipe(Bytes& b) {
    cleanse(b.data(), b.size());
    b.clear();
}

// The key from its file; false when missing or not a key. Puts the file back to 0600.
bool readKey(const std::string& path, Key& key) {
    auto bytes = FileManager::contentsAtPath(path);
    if (!bytes) return false;
    bool ok = bytes->size() == kKeySize;
    if (ok) {
        key.bytes = *bytes;
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && (st.st_mode & 0777) != 0600) ::chmod(path.c_str(), 0600);
    }
    wipe(*bytes);
    return ok;
}

bool makeFolderFor(const std::string& path) {
    std::string folder = FileManager::parentPath(path);
    if (folder.empty()) return true;
    if (!FileManager::isDirectoryAtPath(folder)) {
        if (!FileManager::createDirectoryAtPath(folder, true)) return false;
        ::chmod(folder.c_str(), 0700);
    }
    return true;
}

}  // namespace

SecureStore& SecureStore::shared() {
    static SecureStore* store = [] {
        auto* s = new SecureStore("", "");
        s->followsHome_ = true;
        return s;
    }();
    return *store;
}

SecureStore::SecureStore(std::string itemsPath, std::string keyPath)
    : itemsPath_(std::move(itemsPath)), keyPath_(std::move(keyPath)) {}

void SecureStore::paths(std::string& items, std::string& key) const {
    if (followsHome_) {
        std::string folder = FileManager::appendingPathComponent(AppFolders::library(), "Keychain");
        items = FileManager::appendingPathComponent(folder, "keychain.db");
        key = FileManager::appendingPathComponent(folder, "keychain.key");
    } else {
        items = itemsPath_;
        key = keyPath_;
    }
}

std::string SecureStore::itemsPath() const {
    std::string items, key;
    paths(items, key);
    return items;
}

std::string SecureStore::keyPath() const {
    std::string items, key;
    paths(items, key);
    return key;
}

SecureStore::LoadState SecureStore::loadLocked(std::vector<Item>& out) const {
    out.clear();
    std::string itemsFile, keyFile;
    paths(itemsFile, keyFile);
    auto cipher = FileManager::contentsAtPath(itemsFile);
    if (!cipher) return FileManager::fileExistsAtPath(itemsFile) ? LoadState::Unreadable : LoadState::Empty;
    Key key;
    if (!readKey(keyFile, key)) return LoadState::Unreadable;
    Bytes plain;
    if (!decrypt(key, *cipher, plain)) return LoadState::Unreadable;
    json list = json::from_cbor(plain, true, false);
    wipe(plain);
    if (list.is_discarded() || !list.is_array()) return LoadState::Unreadable;
    for (const auto& e : list) {
        if (!e.is_array() || e.size() != 3 || !e[0].is_string() || !e[1].is_string() || !e[2].is_binary()) {
            out.clear();
            return LoadState::Unreadable;
        }
        const auto& b = e[2].get_binary();
        out.push_back(Item{e[0].get<std::string>(), e[1].get<std::string>(), Bytes(b.begin(), b.end())});
    }
    return LoadState::Loaded;
}

bool SecureStore::saveLocked(const std::vector<Item>& items, LoadState previous) {
    std::string itemsFile, keyFile;
    paths(itemsFile, keyFile);
    if (itemsFile.empty() || keyFile.empty()) return false;
    if (!makeFolderFor(itemsFile) || !makeFolderFor(keyFile)) return false;

    if (previous == LoadState::Unreadable) {
        // Keep what cannot be read; a later look with the right key may still want it.
        std::string aside = itemsFile + ".unreadable";
        FileManager::removeItemAtPath(aside);
        FileManager::moveItemAtPath(itemsFile, aside);
    }

    Key key;
    if (!readKey(keyFile, key)) {
        key.bytes.assign(kKeySize, 0);
        if (!Crypto::fillRandom(key.bytes.data(), kKeySize)) return false;
        if (!FileManager::writeAtomically(keyFile, key.bytes, 0600)) return false;
    }

    json list = json::array();
    for (const auto& it : items) list.push_back(json::array({it.service, it.account, json::binary(it.value)}));
    Bytes plain = json::to_cbor(list);
    Bytes cipher;
    bool ok = encrypt(key, plain, cipher);
    wipe(plain);
    // The in-memory list held the values too.
    for (auto& e : list) {
        auto& b = e[2].get_binary();
        cleanse(b.data(), b.size());
    }
    if (!ok) return false;
    return FileManager::writeAtomically(itemsFile, cipher, 0600);
}

std::optional<Bytes> SecureStore::item(const std::string& service, const std::string& account) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Item> items;
    if (loadLocked(items) != LoadState::Loaded) return std::nullopt;
    std::optional<Bytes> found;
    for (auto& it : items) {
        if (it.service == service && it.account == account) found = it.value;
        wipe(it.value);
    }
    return found;
}

std::optional<std::string> SecureStore::stringItem(const std::string& service, const std::string& account) const {
    auto bytes = item(service, account);
    if (!bytes) return std::nullopt;
    std::string text(bytes->begin(), bytes->end());
    wipe(*bytes);
    return text;
}

bool SecureStore::hasItem(const std::string& service, const std::string& account) const {
    auto bytes = item(service, account);
    if (!bytes) return false;
    wipe(*bytes);
    return true;
}

bool SecureStore::setItem(const std::string& service, const std::string& account, const Bytes& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Item> items;
    LoadState state = loadLocked(items);
    bool replaced = false;
    for (auto& it : items) {
        if (it.service == service && it.account == account) {
            wipe(it.value);
            it.value = value;
            replaced = true;
        }
    }
    if (!replaced) items.push_back(Item{service, account, value});
    bool ok = saveLocked(items, state);
    for (auto& it : items) wipe(it.value);
    return ok;
}

bool SecureStore::setStringItem(const std::string& service, const std::string& account, const std::string& value) {
    Bytes bytes(value.begin(), value.end());
    bool ok = setItem(service, account, bytes);
    wipe(bytes);
    return ok;
}

bool SecureStore::addItem(const std::string& service, const std::string& account, const Bytes& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Item> items;
    LoadState state = loadLocked(items);
    bool exists = false;
    for (const auto& it : items) exists = exists || (it.service == service && it.account == account);
    bool ok = false;
    if (!exists) {
        items.push_back(Item{service, account, value});
        ok = saveLocked(items, state);
    }
    for (auto& it : items) wipe(it.value);
    return ok;
}

bool SecureStore::removeItem(const std::string& service, const std::string& account) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Item> items;
    if (loadLocked(items) != LoadState::Loaded) return false;
    std::vector<Item> kept;
    bool removed = false;
    for (auto& it : items) {
        if (it.service == service && it.account == account) {
            wipe(it.value);
            removed = true;
        } else {
            kept.push_back(std::move(it));
        }
    }
    bool ok = removed && saveLocked(kept, LoadState::Loaded);
    for (auto& it : kept) wipe(it.value);
    return ok;
}

bool SecureStore::removeAllItems() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Item> items;
    LoadState state = loadLocked(items);
    for (auto& it : items) wipe(it.value);
    if (state == LoadState::Empty) return true;
    return saveLocked({}, state);
}

bool SecureStore::isReadable() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Item> items;
    LoadState state = loadLocked(items);
    for (auto& it : items) wipe(it.value);
    return state != LoadState::Unreadable;
}

}  // namespace pf
