#pragma once
// The figures a benchmark program stands for, printed after its runs as a
// table, each beside its target: `make bench` shows every ratio and growth
// curve this way and the README's table is copied from it.
//
//   fc::bench::Figure("physics step, our layer / raw Bullet", Spread(ratios), "at most 1.1x");
//   ...
//   int main(int argc, char** argv) { return fc::bench::Main(argc, argv); }
//
// Ratios come from rounds timed side by side in one run, so machine load hits
// both sides alike; a figure is the median of its rounds with the 10th and
// 90th percentiles beside it (the extremes are the machine's other work).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace fc::bench {

struct Spread {
    double median = 0, low = 0, high = 0;
    int rounds = 0;
};

inline Spread SpreadOf(std::vector<double> values) {
    Spread s;
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    s.median = n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
    s.low = values[(n - 1) / 10];
    s.high = values[n - 1 - (n - 1) / 10];
    s.rounds = static_cast<int>(n);
    return s;
}

inline std::string Format(const char* format, double v) {
    char text[64];
    std::snprintf(text, sizeof(text), format, v);
    return text;
}

inline std::string Ratio(const Spread& s) {
    return Format("%.2fx", s.median) + " (" + Format("%.2f", s.low) + " to " + Format("%.2f", s.high) +
           ", 10th to 90th percentile of " + std::to_string(s.rounds) + " rounds)";
}

struct Row {
    std::string name, value, target;
};

inline std::vector<Row>& Rows() {
    static std::vector<Row> rows;
    return rows;
}

// Records a figure; a later call with the same name replaces it (the library
// may run a benchmark more than once while it settles its iteration count).
inline void Figure(const std::string& name, const std::string& value, const std::string& target = "") {
    for (Row& r : Rows())
        if (r.name == name) {
            r.value = value;
            r.target = target;
            return;
        }
    Rows().push_back({name, value, target});
}

inline void PrintFigures(const char* program) {
    if (Rows().empty()) return;
    size_t wide = 0, wideValue = 0;
    for (const Row& r : Rows()) {
        wide = std::max(wide, r.name.size());
        wideValue = std::max(wideValue, r.value.size());
    }
    std::printf("\n%s figures:\n", program);
    for (const Row& r : Rows())
        std::printf("  %-*s  %-*s  %s%s\n", static_cast<int>(wide), r.name.c_str(), static_cast<int>(wideValue),
                    r.value.c_str(), r.target.empty() ? "" : "target: ", r.target.c_str());
    std::fflush(stdout);
}

inline int Main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const char* slash = std::strrchr(argv[0], '/');
    PrintFigures(slash != nullptr ? slash + 1 : argv[0]);
    return 0;
}

}  // namespace fc::bench
