#pragma once
// Fresh memory mapped in one go. Each page of a new block faults at its first touch, and on a
// virtual machine a fault costs microseconds; a screen's picture is a hundred pages or more.
// For a block about to be written whole, the kernel maps all of its pages in one call instead,
// where it can (Linux 5.14 on); elsewhere the pages fault as they always did.
#include <cstddef>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

inline void MapPagesNow(void* data, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    static const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto at = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t begin = (at + page - 1) & ~(page - 1);
    const std::uintptr_t end = (at + bytes) & ~(page - 1);
    // A few pages are not worth the call.
    if (end >= begin + 8 * page)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
    (void)data;
    (void)bytes;
#endif
}

// Makes the vector Count copies of Value, its pages mapped before they are written.
template <class T> void AssignMapped(std::vector<T>& v, std::size_t count, const T& value) {
    v.clear();
    v.reserve(count);
    MapPagesNow(v.data(), count * sizeof(T));
    v.assign(count, value);
}
