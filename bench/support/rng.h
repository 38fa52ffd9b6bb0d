#pragma once
// A small deterministic random generator for the benchmark archives. The standard library's
// distributions differ between implementations, so the same seed would not give the same
// archive everywhere; this one does (splitmix64 seeding a xoshiro256** state).

#include <cstdint>
#include <string_view>
#include <vector>

namespace qv::bench {

class Rng {
public:
    explicit Rng(std::uint64_t seed)
    {
        std::uint64_t x = seed;
        for (auto& s : m_s)
            s = splitmix(x);
    }

    std::uint64_t next()
    {
        const std::uint64_t result = rotl(m_s[1] * 5, 7) * 9;
        const std::uint64_t t = m_s[1] << 17;
        m_s[2] ^= m_s[0];
        m_s[3] ^= m_s[1];
        m_s[1] ^= m_s[2];
        m_s[0] ^= m_s[3];
        m_s[2] ^= t;
        m_s[3] = rotl(m_s[3], 45);
        return result;
    }

    // Uniform in [0, n); n > 0.
    std::uint64_t below(std::uint64_t n) { return std::uint64_t((unsigned __int128)next() * n >> 64); }
    // Uniform in [lo, hi].
    std::int64_t between(std::int64_t lo, std::int64_t hi) { return lo + std::int64_t(below(std::uint64_t(hi - lo + 1))); }
    // True with the given probability in percent.
    bool percent(int p) { return below(100) < std::uint64_t(p); }

    template <typename T>
    const T& pick(const std::vector<T>& v) { return v[below(v.size())]; }
    template <typename T, std::size_t N>
    const T& pick(const T (&a)[N]) { return a[below(N)]; }

    // A child generator for one table, so that adding rows to one table leaves the others as
    // they were for the same seed.
    Rng fork(std::string_view name) const
    {
        std::uint64_t h = 1469598103934665603ull ^ m_s[0];
        for (char c : name)
            h = (h ^ std::uint8_t(c)) * 1099511628211ull;
        return Rng(h);
    }

private:
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    static std::uint64_t splitmix(std::uint64_t& x)
    {
        std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    std::uint64_t m_s[4];
};

} // namespace qv::bench
