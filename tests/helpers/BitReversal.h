#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace brindlewood::quenchlet::test
{

/** Reorders split complex data (power-of-two length) into bit-reversed index order, the way a
    textbook radix-2 transform begins. A plain reference for checking optimised transforms. */
inline void bitReversePermute (std::vector<float>& re, std::vector<float>& im)
{
    const std::size_t n = re.size();
    std::size_t bits = 0;
    while ((std::size_t { 1 } << bits) < n)
        ++bits;

    for (std::size_t i = 0; i < n; ++i)
    {
        std::size_t reversed = 0;
        for (std::size_t b = 0; b < bits; ++b)
            if ((i >> b) & 1u)
                reversed |= std::size_t { 1 } << (bits - 1 - b);
        if (i < reversed)
        {
            std::swap (re[i], re[reversed]);
            std::swap (im[i], im[reversed]);
        }
    }
}

} // namespace brindlewood::quenchlet::test
