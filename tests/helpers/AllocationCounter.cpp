#include "helpers/AllocationCounter.h"

#include <cerrno>
#include <cstddef>
#include <new>

// Counts the heap allocations made on a thread. Counting is per thread, so other threads never
// disturb a test.
//
// Plain builds replace the global operator new family and the C allocation functions (malloc,
// calloc, realloc, aligned_alloc, memalign, posix_memalign) of the test program; the replacements
// are exported, so a module the test loads with dlopen allocates through them too. They pass the
// work on to glibc's own allocator entry points.
//
// Sanitiser builds already replace all of these with the sanitiser's allocator, and a second
// replacement would hand it memory it did not allocate. There the sanitiser's allocation hook
// counts instead: it sees the allocations of every kind, modules included (ThreadSanitizer's
// misses aligned_alloc).

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    #define QUENCHLET_COUNT_WITH_SANITISER_HOOK 1
#elif defined(__has_feature)
    #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
        #define QUENCHLET_COUNT_WITH_SANITISER_HOOK 1
    #endif
#endif

namespace
{
thread_local bool isCounting = false;
thread_local std::size_t allocationCount = 0;

void noteAllocation() noexcept
{
    if (isCounting)
        ++allocationCount;
}
} // namespace

#if defined(QUENCHLET_COUNT_WITH_SANITISER_HOOK)

extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*mallocHook) (const volatile void*, std::size_t),
                                                          void (*freeHook) (const volatile void*));

namespace
{
void onSanitiserMalloc (const volatile void*, std::size_t) { noteAllocation(); }
void onSanitiserFree (const volatile void*) {}

// Installed before main, so that no test runs uncounted.
const bool isHookInstalled = __sanitizer_install_malloc_and_free_hooks (&onSanitiserMalloc, &onSanitiserFree) != 0;
} // namespace

#else

// glibc's allocator itself, under names that no replacement shadows.
extern "C" void* __libc_malloc (std::size_t size);
extern "C" void* __libc_calloc (std::size_t count, std::size_t size);
extern "C" void* __libc_realloc (void* pointer, std::size_t size);
extern "C" void* __libc_memalign (std::size_t alignment, std::size_t size);
extern "C" void __libc_free (void* pointer);

#define QUENCHLET_EXPORTED __attribute__ ((visibility ("default")))

extern "C"
{
QUENCHLET_EXPORTED void* malloc (std::size_t size) noexcept
{
    noteAllocation();
    return __libc_malloc (size);
}

QUENCHLET_EXPORTED void* calloc (std::size_t count, std::size_t size) noexcept
{
    noteAllocation();
    return __libc_calloc (count, size);
}

QUENCHLET_EXPORTED void* realloc (void* pointer, std::size_t size) noexcept
{
    noteAllocation();
    return __libc_realloc (pointer, size);
}

QUENCHLET_EXPORTED void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

QUENCHLET_EXPORTED void* memalign (std::size_t alignment, std::size_t size) noexcept
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

QUENCHLET_EXPORTED int posix_memalign (void** result, std::size_t alignment, std::size_t size) noexcept
{
    noteAllocation();
    const bool isPowerOfTwo = alignment != 0 && (alignment & (alignment - 1)) == 0;
    if (! isPowerOfTwo || alignment % sizeof (void*) != 0)
        return EINVAL;
    void* pointer = __libc_memalign (alignment, size);
    if (pointer == nullptr)
        return ENOMEM;
    *result = pointer;
    return 0;
}
}

namespace
{
void* allocate (std::size_t size)
{
    noteAllocation();
    if (void* p = __libc_malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    noteAllocation();
    if (void* p = __libc_memalign (static_cast<std::size_t> (alignment), size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new (std::size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }
void operator delete (void* p) noexcept { __libc_free (p); }
void operator delete[] (void* p) noexcept { __libc_free (p); }
void operator delete (void* p, std::size_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, std::size_t) noexcept { __libc_free (p); }
void operator delete (void* p, std::align_val_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { __libc_free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { __libc_free (p); }

#endif

namespace brindlewood::quenchlet::test
{

AllocationCounter::AllocationCounter() noexcept
    : wasCounting (isCounting), startCount (allocationCount)
{
    isCounting = true;
}

AllocationCounter::~AllocationCounter()
{
    isCounting = wasCounting;
}

std::size_t AllocationCounter::count() const noexcept
{
    return allocationCount - startCount;
}

} // namespace brindlewood::quenchlet::test
