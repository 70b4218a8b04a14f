#pragma once
// A zero-filled, 16-byte-aligned block of bytes viewed as elements of T.
// The block may be larger than the elements it is read as: object arrays keep
// slack after their last element so that 12-byte vectors can be loaded as 16.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <sys/mman.h>

#include "core/failure_hooks.h"

template <typename T> class AlignedBuffer {
  public:
    AlignedBuffer() = default;
    AlignedBuffer(const AlignedBuffer&) = delete;
    AlignedBuffer& operator=(const AlignedBuffer&) = delete;
    AlignedBuffer(AlignedBuffer&& other) noexcept { swap(other); }
    AlignedBuffer& operator=(AlignedBuffer&& other) noexcept {
        release();
        swap(other);
        return *this;
    }
    ~AlignedBuffer() { release(); }

    // Replaces the block with `bytes` zero bytes. Returns false, leaving the
    // buffer empty, when the memory cannot be had.
    bool allocate(std::size_t bytes) {
        release();
        const std::size_t alignment = bytes >= kLargePage ? kLargePage : 16;
        std::size_t rounded = (bytes + alignment - 1) / alignment * alignment;
        if (rounded == 0) rounded = 16;
        void* p = allocation_allowed(rounded) ? std::aligned_alloc(alignment, rounded) : nullptr;
        if (!p) return false;
        if (alignment == kLargePage) ask_for_large_pages(p, rounded);
        std::memset(p, 0, rounded);
        data_ = static_cast<T*>(p);
        bytes_ = rounded;
        return true;
    }
    void release() {
        std::free(data_);
        data_ = nullptr;
        bytes_ = 0;
    }
    void swap(AlignedBuffer& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(bytes_, other.bytes_);
    }

    T* data() { return data_; }
    const T* data() const { return data_; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    std::size_t bytes() const { return bytes_; }
    // Number of whole elements the block holds, slack included.
    std::size_t capacity() const { return bytes_ / sizeof(T); }
    bool empty() const { return data_ == nullptr; }

  private:
    // Blocks of a large page or more are laid out on large pages where the
    // system gives them: the frame's buffers and a fine mesh's arrays span
    // more small pages than the address cache holds.
    static constexpr std::size_t kLargePage = std::size_t(2) << 20;
    static void ask_for_large_pages(void* p, std::size_t bytes) {
#if defined(MADV_HUGEPAGE)
        madvise(p, bytes, MADV_HUGEPAGE);
#else
        (void)p;
        (void)bytes;
#endif
    }

    T* data_ = nullptr;
    std::size_t bytes_ = 0;
};
