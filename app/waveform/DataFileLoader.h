#pragma once

#include "ChannelTable.h"
#include "ColumnSpace.h"
#include "MemoryBudget.h"
#include "QmvError.h"

#include <QByteArray>
#include <QString>

class GridStore;
class QIODevice;

// What a load fills besides the grid: the window's lists, caption and state.
class LoadTarget {
public:
    virtual ~LoadTarget() = default;
    // The file has been read: it is now the recording named in the caption.
    virtual void SetDataFileName(const QString &path) = 0;
    virtual void SetSampleInterval(double seconds) = 0;
    virtual void AddHeaderLine(const QString &text) = 0;
    virtual void AddChannelItem(const QString &text, bool checked) = 0;
    // A plain message box (the waveform limit).
    virtual void ShowMessage(const QString &text) = 0;
    // Called now and then while the data lines are read, with the bytes of the
    // file read so far; `total` is 0 when unknown. Returning false cancels the
    // load: it ends after the last row read, and the grid ends there too.
    virtual bool Progress(qint64 done, qint64 total)
    {
        Q_UNUSED(done);
        Q_UNUSED(total);
        return true;
    }
};

// How a load reads its file. Whatever the options, the grid, the target and
// any failure come out the same.
struct LoadOptions {
    qint64 blockSize = 4 << 20; // bytes read from the device at a time
    // The data lines of a block are read on two threads, split at a line end.
    bool parallel = true;
    qint64 minParallelBytes = 256 << 10; // smaller blocks are read on one
    // What the system can still give; the machine's own figures when empty.
    MemoryFiguresSource memoryFigures;
    // Where the numbers go: in memory, or in a cache file when they are large.
    ColumnSpaceOptions columns;
    // A line still unfinished after this many bytes is read a piece at a time,
    // its cells kept in a spill file in columns.dir: a line of a hundred
    // megabytes takes no more memory than a block.
    qint64 longLineBytes = 4 << 20;
};

// Reads a data file into the grid and the target, in file order. Throws QmvError
// where the load has to stop; whatever was filled before stays filled. Rows
// that fit neither in the memory the system can give nor in a cache file are
// refused before any of them is stored ("メモリが足りません。…"). A file
// whose first line is not the magic line ends the load silently: false.
bool LoadWaveformFile(const QString &path, GridStore &grid, TChannelTable &table, LoadTarget &target,
                      const LoadOptions &options = {});

// The same on any device, read in blocks of `blockSize` bytes; `path` is only
// reported to the target.
bool LoadWaveform(const QString &path, QIODevice &in, GridStore &grid, TChannelTable &table, LoadTarget &target,
                  qint64 blockSize = 4 << 20);
bool LoadWaveform(const QString &path, QIODevice &in, GridStore &grid, TChannelTable &table, LoadTarget &target,
                  const LoadOptions &options);

// What an open reports for a recording whose header names no waveform (no
// "波形名:" line): there is no channel to select.
QmvError EmptyChannelListError();

// The same on bytes already read.
bool LoadWaveformBytes(const QString &path, QByteArray bytes, GridStore &grid, TChannelTable &table,
                       LoadTarget &target);
