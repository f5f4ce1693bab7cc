#pragma once

#include <chrono>
#include <cstdio>
#include <sys/resource.h>

// A small timing harness: wall-clock milliseconds of a call, and the process's peak memory.
template <typename F> double timeMs(F&& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

// Best of n runs, to keep one-off stalls out of a figure.
template <typename F> double bestOfMs(int n, F&& f)
{
    double best = 1e300;
    for (int i = 0; i < n; ++i) {
        const double t = timeMs(f);
        best = t < best ? t : best;
    }
    return best;
}

inline double peakRssMiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0; // ru_maxrss is in KiB on Linux
}

inline void printFigure(const char* name, double value, const char* unit)
{
    std::printf("%-48s %12.2f %s\n", name, value, unit);
}
