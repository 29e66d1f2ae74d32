#pragma once

// Hot loops of the transforms are built twice on x86-64 Linux with GCC or Clang: for the base
// target and for AVX2 with FMA; the loader picks the one the processor supports. Helpers that
// such a function calls are forced inline so that they are built for its target too.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && defined(__linux__)
 #define QUENCHLET_VECTOR_CLONES __attribute__ ((target_clones ("arch=x86-64-v3", "default")))
 #define QUENCHLET_VECTOR_INLINE inline __attribute__ ((always_inline))
#else
 #define QUENCHLET_VECTOR_CLONES
 #define QUENCHLET_VECTOR_INLINE inline
#endif
