#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class LineSource;

// The identities of the lines an import appends to a file that had none, while the identity
// index is away, as a Bloom filter: a line whose identity it has not met is surely the first of
// its identity and is appended; one it may have met (a repeat, or now and then another identity
// of the same bits) waits until the index is back and is stored through it. About ten bits a
// line keep the second kind near one in a hundred.
class IdentityFilter
{
public:
    // Sized for that many lines, within 16 MiB however many.
    explicit IdentityFilter(int64_t expectedLines);

    // Whether a line of line's identity may have been met before; remembers it either way.
    bool metBefore(const LineSource& line);

    // For tests: a filter of that many bits, so that a few lines already look met.
    void resize(size_t bits);

private:
    uint64_t hashOf(const LineSource& line);

    std::vector<uint64_t> m_words;
    uint64_t m_mask = 0; // bits - 1
    std::string m_key;   // reused for every line
};
