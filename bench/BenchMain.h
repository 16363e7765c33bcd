#pragma once

#include <QByteArray>

#include <benchmark/benchmark.h>

// Every benchmark draws off screen; set before the application object is made.
inline void UseOffscreenPlatform() { qputenv("QT_QPA_PLATFORM", "offscreen"); }

// Runs the benchmarks the command line selects.
inline int RunBenchmarks(int &argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
