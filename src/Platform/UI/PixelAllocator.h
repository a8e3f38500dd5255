#pragma once
// Storage for picture pixels. A screen-sized buffer is a thousand 4 KB pages, and on a
// fresh mapping every one of them costs the kernel a fault when it is first written: more
// than drawing the pixels. Buffers of a megabyte and more get a mapping of their own that
// starts on a 2 MB boundary and asks for huge pages, so a frame faults a few times
// instead; smaller ones come from the ordinary heap. Kept inline: the web engine module
// links nothing of the program.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace ui {

namespace pixel_memory {

// Under AddressSanitizer every buffer stays on the checked heap: a mapping of our own would
// hide an overrun of the pixels from it.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnMappings = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kOwnMappings = false;
#else
constexpr bool kOwnMappings = true;
#endif
#else
constexpr bool kOwnMappings = true;
#endif

// From this size on a buffer is mapped on its own.
constexpr std::size_t kOwnMappingBytes = std::size_t(1) << 20;
constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;

inline std::size_t mappedLength(std::size_t bytes) {
    static const std::size_t page = [] {
        const long s = sysconf(_SC_PAGESIZE);
        return s > 0 ? static_cast<std::size_t>(s) : std::size_t(4096);
    }();
    return (bytes + page - 1) / page * page;
}

// Buffers written once already, waiting for an allocation of their exact length.
struct Reserve {
    std::mutex mutex;
    std::vector<std::pair<void*, std::size_t>> buffers;
    bool closed = false;  // dropReserved ran: reserve adds nothing more
};

inline Reserve& reserved() {
    static auto* r = new Reserve();  // never destroyed: threads may allocate during exit
    return *r;
}

inline void* takeReserved(std::size_t length) {
    Reserve& r = reserved();
    std::lock_guard lock(r.mutex);
    for (auto it = r.buffers.begin(); it != r.buffers.end(); ++it) {
        if (it->second != length) continue;
        void* p = it->first;
        r.buffers.erase(it);
        return p;
    }
    return nullptr;
}

inline void* mapFresh(std::size_t length) {
    // Mapped with a huge page of slack, then trimmed to start on a huge-page boundary.
    const std::size_t span = length + kHugePage;
    void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
    if (aligned > start) munmap(raw, aligned - start);
    const std::uintptr_t end = aligned + length;
    if (start + span > end) munmap(reinterpret_cast<void*>(end), start + span - end);
    // Whole huge pages only: the tail past the last boundary stays in small pages, so a
    // buffer takes no more memory than its size. Where huge pages are off this is a plain
    // mapping.
    const std::size_t huge = length & ~static_cast<std::size_t>(kHugePage - 1);
    if (huge > 0) madvise(reinterpret_cast<void*>(aligned), huge, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

// Throws std::bad_alloc when the memory cannot be had, as operator new does.
inline void* allocate(std::size_t bytes) {
    if (!kOwnMappings || bytes < kOwnMappingBytes) return ::operator new(bytes);
    const std::size_t length = mappedLength(bytes);
    if (length < bytes || length > SIZE_MAX - kHugePage) throw std::bad_alloc();
    if (void* p = takeReserved(length)) return p;
    return mapFresh(length);
}

// Maps `count` buffers of `bytes` and writes them once, so that the kernel's faults are
// taken on the calling thread; the next allocations of that size take them (the launch
// does this off the main thread for the first frames' screen-sized buffers). Freed
// buffers are never kept: once taken, a reserved buffer is freed as any other.
inline void reserve(std::size_t bytes, int count) {
    if (!kOwnMappings || bytes < kOwnMappingBytes || count <= 0) return;
    const std::size_t length = mappedLength(bytes);
    if (length < bytes || length > SIZE_MAX - kHugePage) return;
    for (int i = 0; i < count; ++i) {
        void* p = nullptr;
        try {
            p = mapFresh(length);
        } catch (const std::bad_alloc&) {
            return;
        }
        std::memset(p, 0, length);
        Reserve& r = reserved();
        std::unique_lock lock(r.mutex);
        if (r.closed) {
            lock.unlock();
            munmap(p, length);
            return;
        }
        r.buffers.emplace_back(p, length);
    }
}

// Frees the reserved buffers no allocation has taken and ends reserving: what the first
// frames did not use would otherwise stay mapped for the life of the process.
inline void dropReserved() {
    Reserve& r = reserved();
    std::vector<std::pair<void*, std::size_t>> left;
    {
        std::lock_guard lock(r.mutex);
        r.closed = true;
        left.swap(r.buffers);
    }
    for (const auto& [p, length] : left) munmap(p, length);
}

// `bytes` as given to allocate.
inline void release(void* p, std::size_t bytes) noexcept {
    if (!p) return;
    if (!kOwnMappings || bytes < kOwnMappingBytes)
        ::operator delete(p);
    else
        munmap(p, mappedLength(bytes));
}

}  // namespace pixel_memory

template <class T>
struct PixelAllocator {
    using value_type = T;
    PixelAllocator() noexcept = default;
    template <class U>
    PixelAllocator(const PixelAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(pixel_memory::allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { pixel_memory::release(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PixelAllocator<U>&) const noexcept {
        return true;
    }
};

class PixelVector : public std::vector<std::uint32_t, PixelAllocator<std::uint32_t>> {
public:
    using Base = std::vector<std::uint32_t, PixelAllocator<std::uint32_t>>;
    using Base::Base;
    using Base::operator=;
    PixelVector() = default;
    // Pixels made in a plain vector, copied.
    PixelVector(const std::vector<std::uint32_t>& plain) : Base(plain.begin(), plain.end()) {}
};

}  // namespace ui
