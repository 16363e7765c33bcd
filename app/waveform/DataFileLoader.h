#pragma once

#include "ChannelTable.h"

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
};

// Reads a data file into the grid and the target, in file order. Throws QmvError
// where the load has to stop; whatever was filled before stays filled. A file
// whose first line is not the magic line ends the load silently: false.
bool LoadWaveformFile(const QString &path, GridStore &grid, TChannelTable &table, LoadTarget &target);

// The same on any device, read in blocks of `blockSize` bytes; `path` is only
// reported to the target.
bool LoadWaveform(const QString &path, QIODevice &in, GridStore &grid, TChannelTable &table, LoadTarget &target,
                  qint64 blockSize = 4 << 20);

// The same on bytes already read.
bool LoadWaveformBytes(const QString &path, QByteArray bytes, GridStore &grid, TChannelTable &table,
                       LoadTarget &target);
