#pragma once
// Memory for data of many megabytes, such as a whole file read into memory and the index over
// it: blocks of a huge page or more are aligned to huge pages and advised to be backed by them
// where the system offers them, so that filling and walking them takes few page faults and few
// address translations. Smaller blocks are ordinary ones.

#include <cstddef>
#include <memory>

namespace os {

// Throws std::bad_alloc when the memory cannot be had.
void* AllocateLarge(std::size_t bytes);
void ReleaseLarge(void* block) noexcept;

// Bytes left as they come (not zeroed): the reader fills them.
class LargeBuffer {
  public:
    LargeBuffer() = default;
    explicit LargeBuffer(std::size_t size)
        : bytes_(static_cast<char*>(AllocateLarge(size))), size_(size) {}

    char* Data() const { return bytes_.get(); }
    std::size_t Size() const { return size_; }

  private:
    struct Release {
        void operator()(char* bytes) const { ReleaseLarge(bytes); }
    };
    std::unique_ptr<char, Release> bytes_;
    std::size_t size_ = 0;
};

// The allocator of containers that may grow large.
template <typename T>
struct LargeAllocator {
    using value_type = T;
    LargeAllocator() = default;
    template <typename U>
    LargeAllocator(const LargeAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(AllocateLarge(n * sizeof(T))); }
    void deallocate(T* block, std::size_t) noexcept { ReleaseLarge(block); }
    template <typename U>
    bool operator==(const LargeAllocator<U>&) const {
        return true;
    }
};

}  // namespace os
