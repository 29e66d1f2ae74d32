#pragma once

// Hot loops of the transforms are built twice on x86-64 Linux with GCC or Clang: for the base
// target and for AVX2 with FMA; the loader picks the one the processor supports. Helpers that
// such a function calls are forced inline so that they are built for its target too.
// ThreadSanitizer instruments the loader's resolver, which then runs before the sanitiser's
// runtime is up and crashes the program at start: such builds take the base target only.
#if defined(__has_feature)
 #if __has_feature(thread_sanitizer)
  #define QUENCHLET_THREAD_SANITIZER 1
 #endif
#endif
#if defined(__SANITIZE_THREAD__)
 #define QUENCHLET_THREAD_SANITIZER 1
#endif

// Defining QUENCHLET_BASE_TARGET_ONLY (e.g. -DQUENCHLET_BASE_TARGET_ONLY=1 in CMAKE_CXX_FLAGS)
// builds the base target alone, everything else unchanged: for timing what a processor without
// AVX2 runs on one that has it.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && defined(__linux__) \
    && ! defined(QUENCHLET_THREAD_SANITIZER)
 #if defined(QUENCHLET_BASE_TARGET_ONLY)
  #define QUENCHLET_VECTOR_CLONES
  #define QUENCHLET_HAS_AVX2_BUILDS 0
 #else
  #define QUENCHLET_VECTOR_CLONES __attribute__ ((target_clones ("arch=x86-64-v3", "default")))
  #define QUENCHLET_HAS_AVX2_BUILDS 1
 #endif
 #define QUENCHLET_VECTOR_INLINE inline __attribute__ ((always_inline))
#else
 #define QUENCHLET_VECTOR_CLONES
 #define QUENCHLET_HAS_AVX2_BUILDS 0
 // Forced inline here too: some loops the helpers form (the transform's steps) vectorise only
 // when inlined whole, and ran at half speed without it.
 #if defined(__GNUC__) || defined(__clang__)
  #define QUENCHLET_VECTOR_INLINE inline __attribute__ ((always_inline))
 #else
  #define QUENCHLET_VECTOR_INLINE inline
 #endif
#endif

// The same pair of builds for per-bin loops whose results must not depend on the machine: no
// multiply-add is fused, so both builds round every step alike and the AVX2 one only does more
// of them at once. GCC only (Clang takes no per-function contraction setting); elsewhere the
// functions are built once.
#if defined(__x86_64__) && defined(__GNUC__) && ! defined(__clang__) && defined(__linux__) \
    && ! defined(QUENCHLET_THREAD_SANITIZER) && ! defined(QUENCHLET_BASE_TARGET_ONLY)
 #define QUENCHLET_EXACT_VECTOR_CLONES __attribute__ ((target_clones ("arch=x86-64-v3", "default"), optimize ("fp-contract=off")))
#else
 #define QUENCHLET_EXACT_VECTOR_CLONES
#endif
