/*
 * Keeps named secrets as a map in memory and as one AES-256-GCM sealed CBOR list on disk, with the
 * key in a second file. The item calls take `mutex_`, which is not recursive, and the methods
 * ending in Locked rely on it being held already. Reads and changes first go through
 * `currentLocked`, which reloads the map when the path or either file's stamp differs. A change
 * then goes through `commitLocked`, which calls `flushLocked` and `saveLocked` at once, or leaves
 * `dirty_` set until the last open batch ends. Buffers that held key or item bytes are zeroed
 * before they are let go.
 */
#include "Platform/Foundation/SecureStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/Crypto.h"
#include "Platform/Foundation/FileManager.h"

namespace pf {
namespace {

using json = nlohmann::json;
using Bytes = SecureStore::Bytes;

// In bytes: the 256 bits an AES-256 key has. `readKey` takes no other length.
constexpr std::size_t kKeySize = 32;
// File header, also the authenticated data of the cipher; the sealed items follow it.
const Bytes kHeader = {'K', 'V', 'S', 'S', 1};

// Overwrites secrets in memory in a way the optimiser keeps.
void cleanse(std::uint8_t* p, std::size_t n) {
    // Writes through a volatile pointer must be carried out, even when the buffer is freed right
    // after and never read again.
    volatile std::uint8_t* v = p;
    while (n--) *v++ = 0;
}

// Holds key bytes and wipes them when done.
struct Key {
    Bytes bytes;
    Key() = default;
    // No copies, so the destructor's wipe covers the bytes held here and no second Key is left
    // with them.
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    ~Key() { cleanse(bytes.data(), bytes.size()); }
};

// The header goes in twice: in clear at the front of `out`, and as authenticated data, so sealed
// items open only under the same five header bytes. `out` is untouched on failure.
bool encrypt(const Key& key, const Bytes& plain, Bytes& out) {
    auto sealed = Crypto::aes256GcmEncrypt(key.bytes, plain, kHeader);
    if (!sealed) return false;
    out = kHeader;
    out.insert(out.end(), sealed->begin(), sealed->end());
    return true;
}

// Checks length and header before the cipher runs; the length check also keeps `std::equal` and
// the slice inside the file. `plain` is set only when the tag verifies.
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

// Neither file of a sane store comes near this.
constexpr off_t kMaxFileBytes = 64 << 20;

// Missing and Refused stay apart because `loadLocked` turns the first into an empty store and the
// second into an unreadable one, whose items file is moved aside at the next write.
enum class OwnFile { Missing, Read, Refused };

// A file of the store's own: a plain file (a link is not followed) of this user, read
// whole, and put back to 0600 through its descriptor. Anything else is refused and left
// as it is.
OwnFile readOwnFile(const std::string& path, Bytes& out) {
    out.clear();
    if (path.empty()) return OwnFile::Missing;
    // O_NONBLOCK keeps the open from hanging on a FIFO with no writer; the regular file check
    // below then refuses it. With O_NOFOLLOW a link as the last path component fails to open,
    // which counts as Refused.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? OwnFile::Missing : OwnFile::Refused;
    struct stat st {};
    // Checked on the descriptor, not the path, so the file examined is the one read even if the
    // name is replaced meanwhile. A file of exactly 64 MiB still passes.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_size > kMaxFileBytes) {
        ::close(fd);
        return OwnFile::Refused;
    }
    // The mask takes in the setuid, setgid and sticky bits too, so 0644 and 04600 are both put
    // back to 0600.
    if ((st.st_mode & 07777) != 0600) ::fchmod(fd, 0600);
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    // A read may return fewer bytes than asked, so it goes on until the size seen by fstat is
    // reached. An interrupted read is tried again; an error or early end of file leaves `got`
    // short.
    while (got < out.size()) {
        ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // A file that shrank or failed part way is refused whole, so no caller sees a partial key or
    // ciphertext.
    if (got != out.size()) {
        wipe(out);
        return OwnFile::Refused;
    }
    return OwnFile::Read;
}

// The key from its file; false when missing, not a key or not a file of the store's own.
bool readKey(const std::string& path, Key& key) {
    Bytes bytes;
    bool ok = readOwnFile(path, bytes) == OwnFile::Read && bytes.size() == kKeySize;
    if (ok) key.bytes = bytes;
    wipe(bytes);
    return ok;
}

// Sets 0700 only on a folder it has just created; one that already exists keeps its mode. A path
// with no folder part needs nothing made.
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
    // Held by a pointer that is never deleted, so this store's destructor does not run at exit.
    // The empty paths are not used, since `followsHome_` makes `paths` work them out at each call.
    static SecureStore* store = [] {
        auto* s = new SecureStore("", "");
        s->followsHome_ = true;
        return s;
    }();
    return *store;
}

SecureStore::SecureStore(std::string itemsPath, std::string keyPath)
    : itemsPath_(std::move(itemsPath)), keyPath_(std::move(keyPath)) {}

SecureStore::~SecureStore() {
    std::lock_guard<std::mutex> lock(mutex_);
    // `dirty_` is still set here only when a batch left changes unwritten.
    if (dirty_) flushLocked(true);
    forgetLocked();
}

SecureStore::Batch::Batch(SecureStore& store) : store_(store) {
    std::lock_guard<std::mutex> lock(store_.mutex_);
    // The depth belongs to the store, not to a thread: while a batch is open, writes from other
    // threads are held back as well.
    ++store_.batchDepth_;
}

SecureStore::Batch::~Batch() {
    std::lock_guard<std::mutex> lock(store_.mutex_);
    if (--store_.batchDepth_ == 0 && store_.dirty_) store_.flushLocked(true);
}

// The inode tells a file replaced by rename from the old one even when size and time agree. Two
// missing files compare equal, as both stamps keep their defaults.
bool SecureStore::FileStamp::operator==(const FileStamp& o) const {
    return exists == o.exists && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec;
}

SecureStore::FileStamp SecureStore::stampOf(const std::string& path) {
    FileStamp stamp;
    struct stat st {};
    // lstat stamps a link itself, not its target, in line with `readOwnFile`, which does not
    // follow one.
    if (path.empty() || ::lstat(path.c_str(), &st) != 0) return stamp;
    stamp.exists = true;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modified = st.st_mtim;
    return stamp;
}

std::size_t SecureStore::fileWrites() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return fileWrites_;
}

void SecureStore::wipeItems(Items& items) {
    for (auto& [name, value] : items) wipe(value);
    items.clear();
}

void SecureStore::forgetLocked() const {
    wipeItems(items_);
    cached_ = false;
}

SecureStore::LoadState SecureStore::currentLocked() const {
    std::string itemsFile, keyFile;
    paths(itemsFile, keyFile);
    // Pending writes of a batch are the truth until it ends.
    if (cached_ && dirty_ && cachedItemsPath_ == itemsFile) return state_;
    // Stamped before loading: if a file changes between the stamp and the read, the older stamp no
    // longer matches and the next call loads again.
    FileStamp items = stampOf(itemsFile), key = stampOf(keyFile);
    if (cached_ && cachedItemsPath_ == itemsFile && items == itemsStamp_ && key == keyStamp_) return state_;
    if (!cached_ || cachedItemsPath_ != itemsFile) {
        // Opening the store: a write killed part way left its whole copy of the items or
        // the key beside them.
        FileManager::removeStaleTemporaryFiles(FileManager::parentPath(itemsFile));
        if (FileManager::parentPath(keyFile) != FileManager::parentPath(itemsFile))
            FileManager::removeStaleTemporaryFiles(FileManager::parentPath(keyFile));
    }
    forgetLocked();
    state_ = loadLocked(items_);
    cached_ = true;
    dirty_ = false;
    cachedItemsPath_ = itemsFile;
    itemsStamp_ = items;
    keyStamp_ = key;
    return state_;
}

// True inside a batch means only that the change is kept in memory; outside one it means the file
// was written.
bool SecureStore::commitLocked() {
    dirty_ = true;
    return batchDepth_ > 0 || flushLocked(false);
}

bool SecureStore::flushLocked(bool keepUnchangedFile) {
    dirty_ = false;
    if (keepUnchangedFile && state_ != LoadState::Unreadable) {
        // A batch that put everything back leaves the file alone.
        Items onFile;
        LoadState fileState = loadLocked(onFile);
        const bool same = fileState != LoadState::Unreadable && onFile == items_;
        wipeItems(onFile);
        // The states must match as well as the items. With no file, setting and removing an item
        // in a batch compares Empty with Empty and creates none; a file deleted meanwhile gives
        // Empty against Loaded and is written again.
        if (same && fileState == state_) return true;
    }
    // Passes on the state from before the change, as Unreadable tells `saveLocked` to move the old
    // file aside first.
    const bool ok = saveLocked(items_, state_);
    std::string itemsFile, keyFile;
    paths(itemsFile, keyFile);
    if (!ok) {
        // What the file holds now is read again next time.
        forgetLocked();
        return false;
    }
    state_ = LoadState::Loaded;
    cachedItemsPath_ = itemsFile;
    itemsStamp_ = stampOf(itemsFile);
    keyStamp_ = stampOf(keyFile);
    return true;
}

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

SecureStore::LoadState SecureStore::loadLocked(Items& out) const {
    wipeItems(out);
    std::string itemsFile, keyFile;
    paths(itemsFile, keyFile);
    Bytes cipher;
    switch (readOwnFile(itemsFile, cipher)) {
        case OwnFile::Missing:
            // No items file means an empty store, whatever the key file is like; the key is not
            // even looked at.
            return LoadState::Empty;
        case OwnFile::Refused:
            return LoadState::Unreadable;
        case OwnFile::Read:
            break;
    }
    Key key;
    if (!readKey(keyFile, key)) return LoadState::Unreadable;
    Bytes plain;
    if (!decrypt(key, cipher, plain)) return LoadState::Unreadable;
    // Strict parsing with exceptions off: bad CBOR or trailing bytes give a discarded value,
    // tested below, instead of a throw.
    json list = json::from_cbor(plain, true, false);
    wipe(plain);
    if (list.is_discarded() || !list.is_array()) return LoadState::Unreadable;
    for (auto& e : list) {
        if (!e.is_array() || e.size() != 3 || !e[0].is_string() || !e[1].is_string() || !e[2].is_binary()) {
            // One malformed entry rejects the whole list, and the entries already taken are wiped,
            // so a partial set is never shown.
            wipeItems(out);
            return LoadState::Unreadable;
        }
        auto& b = e[2].get_binary();
        out[{e[0].get<std::string>(), e[1].get<std::string>()}] = Bytes(b.begin(), b.end());
        cleanse(b.data(), b.size());
    }
    return LoadState::Loaded;
}

bool SecureStore::saveLocked(const Items& items, LoadState previous) {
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
    // A usable key is kept, even when the items were just moved aside. Only a missing or unusable
    // one is replaced.
    if (!readKey(keyFile, key)) {
        // A folder where the key belongs cannot be renamed over: it goes aside as the
        // items do, or no write would ever succeed again.
        if (auto item = FileManager::attributesOfItemAtPath(keyFile); item && item->type == FileType::Directory) {
            const std::string aside = keyFile + ".unreadable";
            FileManager::removeItemAtPath(aside);
            FileManager::moveItemAtPath(keyFile, aside);
        }
        key.bytes.assign(kKeySize, 0);
        if (!Crypto::fillRandom(key.bytes.data(), kKeySize)) return false;
        // The key reaches its file before the items sealed with it, so a failure here leaves no
        // items file whose key was never stored.
        if (!FileManager::writeAtomically(keyFile, key.bytes, 0600)) return false;
    }

    json list = json::array();
    // Each entry is [service, account, value], the shape `loadLocked` demands. The value is CBOR
    // binary, so it may hold any bytes.
    for (const auto& [name, value] : items) list.push_back(json::array({name.first, name.second, json::binary(value)}));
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
    ++fileWrites_;
    return FileManager::writeAtomically(itemsFile, cipher, 0600);
}

std::optional<Bytes> SecureStore::item(const std::string& service, const std::string& account) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // In a batch on a new store `state_` stays Empty until the flush, so `dirty_` is what lets an
    // item set a moment ago be found.
    if (currentLocked() != LoadState::Loaded && !dirty_) return std::nullopt;
    auto found = items_.find({service, account});
    if (found == items_.end()) return std::nullopt;
    return found->second;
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
    // `item` hands back a copy of the value, which is wiped here although only its presence
    // mattered.
    wipe(*bytes);
    return true;
}

bool SecureStore::setItem(const std::string& service, const std::string& account, const Bytes& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Must come before the change: a reload replaces `items_` and would drop an edit made earlier.
    currentLocked();
    auto& slot = items_[{service, account}];
    // Wiped before the assignment, which may move to a larger buffer and free the old bytes as
    // they were.
    wipe(slot);
    slot = value;
    return commitLocked();
}

bool SecureStore::setStringItem(const std::string& service, const std::string& account, const std::string& value) {
    Bytes bytes(value.begin(), value.end());
    bool ok = setItem(service, account, bytes);
    wipe(bytes);
    return ok;
}

bool SecureStore::addItem(const std::string& service, const std::string& account, const Bytes& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    currentLocked();
    // emplace leaves an existing item alone, and nothing is written then.
    if (!items_.emplace(std::make_pair(service, account), value).second) return false;
    return commitLocked();
}

bool SecureStore::removeItem(const std::string& service, const std::string& account) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (currentLocked() != LoadState::Loaded && !dirty_) return false;
    auto found = items_.find({service, account});
    if (found == items_.end()) return false;
    wipe(found->second);
    items_.erase(found);
    return commitLocked();
}

bool SecureStore::removeAllItems() {
    std::lock_guard<std::mutex> lock(mutex_);
    LoadState state = currentLocked();
    // Only a store already empty returns early. An unreadable one goes on, so its file is moved
    // aside and an empty list written in its place.
    if (state == LoadState::Empty && !dirty_) return true;
    wipeItems(items_);
    return commitLocked();
}

bool SecureStore::isReadable() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return currentLocked() != LoadState::Unreadable;
}

}  // namespace pf
