/*
 * Collects the rows the suites declare, gathers counters as runs are reported, and prints both as
 * Markdown after the usual console output. Rows and counters meet only when the table is built, by
 * benchmark name and then counter name, so rows can be declared long before their figures exist.
 * Figure makes the text of one row, and Markdown sorts the rows and splits them between budgets
 * and growth.
 */
#include "bench/BenchTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

#include <unistd.h>

namespace mw::bench {
namespace {

// A local static exists from the first call, even when a suite adds its rows during static
// initialisation. A deque keeps references to earlier rows valid as more are appended; a vector
// would not.
std::deque<TableRow>& Rows() {
    static std::deque<TableRow> rows;
    return rows;
}

// Keeps about three digits: 123.4 gives 123, 31.24 gives 31.2 and 2.5 gives 2.50. Whole numbers
// are shown without decimals.
std::string Number(double v) {
    char buf[32];
    const double a = std::fabs(v);
    std::snprintf(buf, sizeof buf, a >= 100 || v == std::floor(v) ? "%.0f" : a >= 10 ? "%.1f" : "%.2f", v);
    return buf;
}

std::string WithUnit(double v, const std::string& unit) {
    std::string u = unit == "us" ? "µs" : unit;
    return u.empty() ? Number(v) : Number(v) + " " + u;
}

}  // namespace

TableRow& AddRow(int order, std::string measure, std::string benchmark, std::string counter, std::string unit) {
    TableRow& row = Rows().emplace_back();
    row.order = order;
    row.measure = std::move(measure);
    row.benchmark = std::move(benchmark);
    row.counter = std::move(counter);
    row.unit = std::move(unit);
    return row;
}

TableReporter::TableReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

void TableReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& r : runs) {
        // Aggregates over repetitions are left out, so with repetitions the last plain run's
        // counters stand.
        if (r.error_occurred || r.run_type != Run::RT_Iteration) continue;
        // function_name is the name as registered, without suffixes such as the iteration count,
        // and so matches what the rows hold.
        auto& c = counters_[r.run_name.function_name];
        for (const auto& [name, counter] : r.counters) c[name] = counter.value;
    }
    ConsoleReporter::ReportRuns(runs);
}

std::string TableReporter::Figure(const TableRow& row, bool* met) const {
    *met = false;
    if (row.benchmark.empty()) return row.note;
    auto b = counters_.find(row.benchmark);
    if (b == counters_.end()) return "";  // filtered out of this run
    auto v = b->second.find(row.counter);
    if (v == b->second.end()) return "(no figure)";
    // Only the text is rounded; the budget is compared with the raw counter. 50.04 shows as 50.0
    // and still misses a limit of 50, while exactly 50 meets it.
    std::string figure = WithUnit(v->second, row.unit);
    std::string also;
    for (const Also& a : row.also)
        if (auto w = b->second.find(a.counter); w != b->second.end())
            also += (also.empty() ? "" : ", ") + a.label + (a.label.empty() ? "" : " ") + WithUnit(w->second, a.unit);
    if (!also.empty()) figure += " (" + also + ")";
    if (!row.note.empty()) figure += "; " + row.note;
    *met = row.budget >= 0 && v->second <= row.budget;
    return figure;
}

std::string TableReporter::Markdown() const {
    std::vector<TableRow> rows(Rows().begin(), Rows().end());
    // Rows with the same order stay as they were declared.
    std::stable_sort(rows.begin(), rows.end(), [](const TableRow& a, const TableRow& b) { return a.order < b.order; });
    std::string budgets = "| Measure | This machine | Budget | Met |\n|---|---|---|---|\n";
    std::string growth = "| Case | This machine |\n|---|---|\n";
    bool anyGrowth = false;
    for (const TableRow& row : rows) {
        bool met = false;
        const std::string figure = Figure(row, &met);
        if (figure.empty()) continue;
        if (row.growth) {
            growth += "| " + row.measure + " | " + figure + " |\n";
            anyGrowth = true;
            continue;
        }
        // A missing counter gets a dash, since met is false there too and would read as a missed
        // budget.
        const std::string verdict = row.budget < 0 || figure == "(no figure)" ? "—" : met ? "yes" : "**no**";
        budgets += "| " + row.measure + " | " + figure + " | " + (row.budgetText.empty() ? "—" : row.budgetText) +
                   " | " + verdict + " |\n";
    }
    return budgets + (anyGrowth ? "\nHow cost grows:\n\n" + growth : "");
}

void TableReporter::Finalize() {
    ConsoleReporter::Finalize();
    std::cout << "\n" << Markdown() << std::flush;
}

}  // namespace mw::bench
