#include "support/timing.h"

#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace qv::bench {

void Stopwatch::restart()
{
    m_start = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
                  .count();
}

double Stopwatch::ms() const
{
    const long long now =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
    return double(now - m_start) / 1e6;
}

Stats statsOf(std::vector<double> ms)
{
    Stats s;
    s.runs = int(ms.size());
    if (ms.empty())
        return s;
    std::sort(ms.begin(), ms.end());
    s.min = ms.front();
    s.max = ms.back();
    const std::size_t n = ms.size();
    s.median = n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2;
    return s;
}

std::vector<Stats> interleaved(int runs, const std::vector<std::function<double()>>& jobs)
{
    std::vector<std::vector<double>> times(jobs.size());
    for (const auto& job : jobs)
        job(); // warm-up, not counted
    for (int r = 0; r < runs; ++r)
        for (std::size_t j = 0; j < jobs.size(); ++j)
            times[j].push_back(jobs[j]());
    std::vector<Stats> out;
    for (auto& t : times)
        out.push_back(statsOf(std::move(t)));
    return out;
}

namespace {
void line(const QString& label, const Stats& s, const QString& ratio)
{
    std::printf("%-58s %9.2f %9.2f %9.2f  %s\n", label.toUtf8().constData(), s.min, s.median, s.max,
                ratio.toUtf8().constData());
    std::fflush(stdout);
}
} // namespace

void printHeader()
{
    std::printf("%-58s %9s %9s %9s  %s\n", "figure (ms, warm)", "min", "median", "max", "ratio to baseline (median; min)");
    std::fflush(stdout);
}

void printFigure(const QString& label, const Stats& s)
{
    line(label, s, QString());
}

void printFigure(const QString& label, const Stats& s, const Stats& baseline)
{
    const double byMedian = baseline.median > 0 ? s.median / baseline.median : 0;
    const double byMin = baseline.min > 0 ? s.min / baseline.min : 0;
    line(label, s, QStringLiteral("%1x; %2x").arg(byMedian, 0, 'f', 2).arg(byMin, 0, 'f', 2));
}

void printNote(const QString& text)
{
    std::printf("%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

Options::Options(const QStringList& args)
    : m_args(args.mid(1))
{
}

bool Options::has(const QString& name) const
{
    return m_args.contains(name);
}

QString Options::text(const QString& name, const QString& fallback) const
{
    const int i = int(m_args.indexOf(name));
    return i >= 0 && i + 1 < m_args.size() ? m_args.at(i + 1) : fallback;
}

long long Options::number(const QString& name, long long fallback) const
{
    bool ok = false;
    const long long v = text(name).toLongLong(&ok);
    return ok ? v : fallback;
}

QStringList Options::unknown(const QStringList& known) const
{
    QStringList out;
    for (const QString& a : m_args)
        if (a.startsWith(QLatin1String("--")) && !known.contains(a))
            out << a;
    return out;
}

void printLoadAverage()
{
    QFile load(QStringLiteral("/proc/loadavg"));
    if (load.open(QIODevice::ReadOnly))
        std::printf("load average at start: %s", load.readLine().constData());
}

} // namespace qv::bench
