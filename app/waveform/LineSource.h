#pragma once

#include "FieldSplitter.h"

#include <QtGlobal>

#include <vector>

class QIODevice;

// The lines of a data file in order, read block by block so that a large
// recording never sits in memory twice. A zero byte ends the text.
class LineSource {
public:
    explicit LineSource(QIODevice &in, qint64 blockSize = 4 << 20);

    // The next line; false at the end of the text.
    bool Next(fields::Line &line);

    // For reading many lines in place: [Pos(), CompleteEnd()) holds whole lines
    // only (the last one without its break at the end of the text). Empty once
    // everything has been read.
    const char *Pos();
    const char *CompleteEnd() const { return buf_.data() + complete_; }
    void SetPos(const char *p) { pos_ = size_t(p - buf_.data()); }

    // Bytes of the device after the lines handed out, as far as the device tells;
    // an upper bound of the lines left. Bytes after a zero byte count too, so
    // that the answer does not depend on how far the blocks have read.
    qint64 BytesLeft() const;
    // Bytes of the device up to the lines handed out.
    qint64 Consumed() const { return total_ - qint64(read_ - pos_); }

private:
    bool Refill();
    void FindComplete();

    QIODevice &in_;
    qint64 block_;
    std::vector<char> buf_;
    size_t pos_ = 0;
    size_t filled_ = 0;
    size_t complete_ = 0;
    size_t read_ = 0; // bytes read into buf_, those after a zero byte included
    qint64 total_ = 0; // bytes read from the device
    bool eof_ = false;
};
