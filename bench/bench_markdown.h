#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

// With --markdown among the arguments a benchmark program prints, after the
// usual console report, a table ready to paste into bench/README.md: each
// benchmark's CPU and clock time in milliseconds (the median when it was
// repeated) and its counters. The argument is taken out before the benchmark
// library reads the others.
class MarkdownTable : public benchmark::ConsoleReporter
{
public:
    struct Row {
        std::string name;
        double cpu, wall;            // milliseconds
        std::string counters;
        std::map<std::string, double> values;   // the counters by name
    };

    // `print`: the table after the report; without it the rows are only kept.
    explicit MarkdownTable(bool print = true) : m_print(print) {}
    const std::vector<Row> &rows() const { return m_rows; }

    static bool requested(int &argc, char **argv)
    {
        bool found = false;
        int kept = 0;
        for (int i = 0; i < argc; ++i) {
            if (i > 0 && std::strcmp(argv[i], "--markdown") == 0)
                found = true;
            else
                argv[kept++] = argv[i];
        }
        argc = kept;
        return found;
    }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            const bool aggregate = run.run_type == Run::RT_Aggregate;
            if (aggregate && run.aggregate_name != "median")
                continue;
            Row row{run.run_name.str(), ms(run.GetAdjustedCPUTime(), run.time_unit),
                    ms(run.GetAdjustedRealTime(), run.time_unit), {}, {}};
            for (const auto &[name, counter] : run.counters) {
                row.counters += (row.counters.empty() ? "" : ", ") + name + " " + number(counter.value);
                row.values[name] = counter.value;
            }
            if (!run.report_label.empty())
                row.counters += (row.counters.empty() ? "" : ", ") + run.report_label;
            put(row, aggregate);
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        if (!m_print)
            return;
        std::printf("\n| Benchmark | CPU | Clock | |\n|---|---:|---:|---|\n");
        for (const Row &row : m_rows)
            std::printf("| %s | %s ms | %s ms | %s |\n", row.name.c_str(), number(row.cpu).c_str(),
                        number(row.wall).c_str(), row.counters.c_str());
    }

    static double ms(double value, benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kNanosecond: return value / 1e6;
        case benchmark::kMicrosecond: return value / 1e3;
        case benchmark::kMillisecond: return value;
        case benchmark::kSecond: return value * 1e3;
        }
        return value;
    }

public:
    // Three significant digits, as the README's tables give them.
    static std::string number(double value)
    {
        char text[32];
        if (value >= 100 || value == 0)
            std::snprintf(text, sizeof text, "%.0f", value);
        else if (value >= 10)
            std::snprintf(text, sizeof text, "%.1f", value);
        else if (value >= 1)
            std::snprintf(text, sizeof text, "%.2f", value);
        else
            std::snprintf(text, sizeof text, "%.3g", value);
        return text;
    }

private:
    // A median replaces the single runs of its benchmark listed before it.
    void put(const Row &row, bool median)
    {
        if (median)
            for (auto it = m_rows.begin(); it != m_rows.end();)
                it = it->name == row.name ? m_rows.erase(it) : it + 1;
        m_rows.push_back(row);
    }

    bool m_print;
    std::vector<Row> m_rows;
};

// Runs the registered benchmarks, with the table when asked for.
inline void runBenchmarks(bool markdown)
{
    if (markdown) {
        MarkdownTable table;
        benchmark::RunSpecifiedBenchmarks(&table);
    } else {
        benchmark::RunSpecifiedBenchmarks();
    }
}
