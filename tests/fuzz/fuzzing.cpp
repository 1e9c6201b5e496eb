/*
 * Builds the mutated inputs for the bounded fuzz runs. mutate copies an input and applies one to
 * four random edits, each picked by editOnce from nine kinds. Every choice comes from one
 * caller-owned mt19937, so a fixed seed gives the same sequence. runMutated feeds each seed
 * unchanged first, then count mutated inputs whose bases cycle through the seeds.
 */
#include "fuzzing.h"

#include <algorithm>
#include <array>

namespace vxfuzz {

namespace {

// Gives a uniform value in 0..limit-1, and 0 for any limit of 0 or less, so no edit ever builds an
// empty distribution range.
int below(std::mt19937& random, int limit)
{
    return limit <= 0 ? 0 : std::uniform_int_distribution<int>(0, limit - 1)(random);
}

constexpr std::array<char, 12> oddBytes = {'\0', '\xFF', '\r', '\n', '\t', '=', '[', ']',
                                           '\x80', '\x1A', '*', '%'};
constexpr std::array<std::uint32_t, 7> extremes = {0, 1, 0x7F, 0xFF, 0xFFFF, 0x7FFFFFFF, 0xFFFFFFFF};

void editOnce(QByteArray& bytes, const std::vector<QByteArray>& seeds, std::mt19937& random)
{
    const int size = int(bytes.size());
    // Cases 0 to 7 are listed; the ninth value, 8, takes the default branch.
    switch (below(random, 9)) {
    case 0:
        if (size > 0)
            bytes[below(random, size)] ^= char(1 << below(random, 8));
        break;
    case 1:
        if (size > 0)
            bytes[below(random, size)] = oddBytes[std::size_t(below(random, int(oddBytes.size())))];
        break;
    case 2: {
        QByteArray inserted(below(random, 8) + 1, '\0');
        for (char& c : inserted)
            c = char(below(random, 256));
        bytes.insert(below(random, size + 1), inserted);
        break;
    }
    case 3:
        if (size > 0) {
            const int at = below(random, size);
            // Removes 1 to size-at bytes, so the cut never passes the end: at 2 of size 5 removes
            // 1 to 3.
            bytes.remove(at, below(random, size - at) + 1);
        }
        break;
    case 4:
        if (size > 0) {
            const int at = below(random, size);
            // The piece is 1 to min(64, size-at) bytes, and it is inserted one to four times over.
            const QByteArray piece = bytes.mid(at, below(random, std::min(64, size - at)) + 1);
            bytes.insert(below(random, size + 1), piece.repeated(below(random, 4) + 1));
        }
        break;
    case 5:
        bytes.truncate(below(random, size + 1));
        break;
    case 6:
        if (!seeds.empty()) {
            const QByteArray& other = seeds[std::size_t(below(random, int(seeds.size())))];
            // Keeps a prefix of this input and appends a suffix of a random seed; either part may
            // be empty.
            bytes = bytes.left(below(random, size + 1)) + other.mid(below(random, int(other.size()) + 1));
        }
        break;
    case 7:
        // Needs 4 bytes even for a 2-byte write; the value goes in low byte first.
        if (size >= 4) {
            const std::uint32_t value = extremes[std::size_t(below(random, int(extremes.size())))];
            const int width = below(random, 2) ? 4 : 2;
            const int at = below(random, size - width + 1);
            for (int i = 0; i < width; ++i)
                bytes[at + i] = char((value >> (8 * i)) & 0xFF);
        }
        break;
    default:
        // A very long line.
        bytes.insert(below(random, size + 1), QByteArray(70000 + below(random, 1000), 'x'));
        break;
    }
}

} // namespace

QByteArray mutate(const QByteArray& input, const std::vector<QByteArray>& seeds, std::mt19937& random)
{
    QByteArray bytes = input;
    const int edits = below(random, 4) + 1;
    for (int i = 0; i < edits; ++i)
        editOnce(bytes, seeds, random);
    return bytes;
}

void runMutated(Entry entry, const std::vector<QByteArray>& seeds, int count, std::uint32_t randomSeed)
{
    for (const QByteArray& seed : seeds)
        call(entry, seed);
    std::mt19937 random(randomSeed);
    for (int i = 0; i < count; ++i) {
        // With no seeds every base is empty, so only the inserting edits give a non-empty input.
        const QByteArray& base = seeds.empty() ? QByteArray() : seeds[std::size_t(i) % seeds.size()];
        call(entry, mutate(base, seeds, random));
    }
}

} // namespace vxfuzz
