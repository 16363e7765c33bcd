#pragma once

#include "SpillFile.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class LineSource;

// What the loader needs of a line too long to hold, read a piece at a time.
struct LongField {
    std::string head;       // its first kHeadBytes bytes, or all of them
    std::uint64_t size = 0; // all its bytes
    std::string number;     // a short text the strict readers read as they read the field
    bool cell = false;      // one of the first `cells` non-empty fields
    SpillFile::Span kept;   // the field whole in the spill file, when the cells are kept

    // Enough for a key and for what a message shows of a field.
    static constexpr std::size_t kHeadBytes = 256;
    bool Whole() const { return size == head.size(); }
};

struct LongLineOptions {
    int cells = 0; // non-empty fields that are cells of the grid
    // Where the cells go; null keeps none.
    SpillFile *spill = nullptr;
    // Asked at the end of the first field (whole in its head) whether the
    // cells are kept; empty: always.
    std::function<bool(const LongField &first)> keepCells;
    // Called after each piece; false stops the reading.
    std::function<bool()> progress;
};

// The fields of the long line at source's position, as SplitFields gives
// them: the first three of any kind, and the cells after them. The cells are
// written to the spill file when kept. False when progress stopped it.
bool ReadLongLine(LineSource &source, const LongLineOptions &options, std::vector<LongField> &fields);
