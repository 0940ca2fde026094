#pragma once
// The table the benchmark command ends with: one row per figure, taken from
// a counter of a benchmark, with its budget and whether it is met. Suites
// declare their rows; the reporter fills them from the runs.
#include <benchmark/benchmark.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace mw::bench {

// A further counter shown in brackets after the figure: "p99 31.2 us".
struct Also {
    std::string counter;
    std::string label;
    std::string unit;
};

struct TableRow {
    int order = 0;            // place in the table
    bool growth = false;      // in the table of how cost grows, not the budgets
    std::string measure;      // what the row says
    std::string benchmark;    // registered name; empty: a row with a fixed note
    std::string counter;      // counter of that benchmark holding the figure
    std::string unit;         // "us", "ms", "MB", "KB", "" (a plain number)
    double budget = -1;       // in `unit`; negative: no budget
    std::string budgetText;   // shown in the budget column
    std::vector<Also> also;
    std::string note;         // shown after the figure (alone, for rows without a benchmark)

    TableRow& Budget(double limit, std::string text) {
        budget = limit;
        budgetText = std::move(text);
        return *this;
    }
    TableRow& With(std::string counterName, std::string label, std::string unitName) {
        also.push_back({std::move(counterName), std::move(label), std::move(unitName)});
        return *this;
    }
    TableRow& Growth() {
        growth = true;
        return *this;
    }
    TableRow& Note(std::string text) {
        note = std::move(text);
        return *this;
    }
};

// Adds a row (call before the run); the reference stays valid.
TableRow& AddRow(int order, std::string measure, std::string benchmark = "", std::string counter = "",
                 std::string unit = "");

class TableReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so that a saved output reads plainly.
    TableReporter();
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

    // The table as Markdown, from the runs seen so far.
    std::string Markdown() const;

private:
    // The row's figure with its further counters; empty when its benchmark
    // did not run. `met`: it has a budget and keeps it.
    std::string Figure(const TableRow& row, bool* met) const;

    std::map<std::string, std::map<std::string, double>> counters_;
};

}  // namespace mw::bench
