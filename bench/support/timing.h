#pragma once
// Timing helpers shared by the benchmark programs: a monotonic stopwatch, min/median/max over
// runs, runs interleaved with their baseline, the printed table, and the command-line options.

#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

namespace qv::bench {

// Milliseconds since construction or the last restart (monotonic clock).
class Stopwatch {
public:
    Stopwatch() { restart(); }
    void restart();
    double ms() const;

private:
    long long m_start = 0;
};

struct Stats {
    double min = 0, median = 0, max = 0;
    int runs = 0;
};
Stats statsOf(std::vector<double> ms);

// Runs every job once to warm up (file cache, SQLite's page cache of the process, lazy
// initialisations), then `runs` rounds in which each job runs once, in turn: a change of the
// machine's load in the middle of a measurement touches the measured work and its baseline
// alike. Each job times itself and returns milliseconds. Returns one Stats per job.
std::vector<Stats> interleaved(int runs, const std::vector<std::function<double()>>& jobs);

// Prints the heading of the results table, then one line per figure: min/median/max in ms and,
// when a baseline is given, the ratio of the medians (and of the minima).
// "load average at start: ..." from /proc/loadavg, so a figure can be read against the load.
void printLoadAverage();
void printHeader();
void printFigure(const QString& label, const Stats& s);
void printFigure(const QString& label, const Stats& s, const Stats& baseline);
void printNote(const QString& text);

// "--name value" and "--flag" options.
class Options {
public:
    Options(const QStringList& args);
    bool has(const QString& name) const;
    QString text(const QString& name, const QString& fallback = {}) const;
    long long number(const QString& name, long long fallback) const;
    // Options given that are not among known (so typos do not pass silently).
    QStringList unknown(const QStringList& known) const;

private:
    QStringList m_args;
};

} // namespace qv::bench
