#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

class GridStore;
class HelperThread;

// Reads the data lines of one block into the grid's next rows: on two threads
// when the block is big enough. The block is cut into slices at line ends;
// this thread reads them from the front, each from where the one before ended,
// and a helper from the back, with each slice's first row found by counting
// the line ends before it, until the two meet. Where the numbers live in a
// cache file, a second helper reads from the front instead and this thread
// only waits, calling tick, so that a write held up by the system's
// write-back never stops it. The rows, cells,
// numbers and the row a failure stops at are those of reading the block line
// by line on one thread.
class BlockReader {
public:
    enum class End {
        Read,    // the block is read, or the rows are all filled
        Failed,  // the last row filled holds no number in cell 0
        Stopped, // tick asked to stop
    };

    // minParallelBytes < 0: always on one thread.
    BlockReader(GridStore &grid, qint64 minParallelBytes);
    ~BlockReader();

    // Reads the lines of [p, end) into rows grid.NextRow() .. rows-1 and commits
    // them. tick(share) is called on this thread every few thousand rows, or
    // every few milliseconds while the helpers read, with the share of the
    // block read so far; returning false stops the reading.
    // When the block is read on two threads, `alsoOnHelper` runs on the second
    // before it takes slices (reading the next block, say). Returns where the
    // next line starts.
    const char *Read(const char *p, const char *end, int rows, const std::function<bool(double)> &tick, End &how,
                     const std::function<void()> &alsoOnHelper = {});

private:
    const char *ReadOnOne(const char *p, const char *end, int rows, const std::function<bool(double)> &tick,
                          End &how, const char *blockBegin, double blockBytes);

    GridStore &grid_;
    qint64 minParallel_;
    std::unique_ptr<HelperThread> helper_; // reads slices from the back
    std::unique_ptr<HelperThread> front_;  // and from the front, for numbers in a cache file
};

// Line ends in [p, end) as the line splitter finds them: LF, CR LF, lone CR.
// `end` must not split a CR LF pair.
long long CountLineEnds(const char *p, const char *end);
