#pragma once

#include "FieldSplitter.h"

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <string_view>

class QIODevice;

// The lines of a data file in order, read block by block so that a large
// recording never sits in memory twice. A zero byte ends the text.
//
// A line that is still unfinished after `longLine` bytes is a long one: it is
// never held whole, but handed out a piece at a time by ReadLong, so that a
// line of a hundred megabytes takes no more memory than a block.
class LineSource {
public:
    explicit LineSource(QIODevice &in, qint64 blockSize = 4 << 20, qint64 longLine = 4 << 20);

    // The next line; false at the end of the text and at a long line.
    bool Next(fields::Line &line);

    // Whether the next line is a long one (Next and Pos stop before it).
    bool AtLongLine();
    // Hands the long line at Pos() to onPiece, a piece at a time, without its
    // break, and moves past it. onPiece returns false to stop; the source is
    // then left inside the line.
    template <class OnPiece>
    bool ReadLong(OnPiece &&onPiece);

    // For reading many lines in place: [Pos(), CompleteEnd()) holds whole lines
    // only (the last one without its break at the end of the text). Empty once
    // everything has been read.
    const char *Pos();
    const char *CompleteEnd() const { return cur_.buf.data() + cur_.complete; }
    void SetPos(const char *p) { pos_ = size_t(p - cur_.buf.data()); }

    // Reads the block after [Pos(), CompleteEnd()) now, so that moving on to it
    // costs nothing later: for another thread, while this one reads the lines
    // of the current block; nothing else may use the source or its device
    // meanwhile. A failure to read is reported when that block is reached.
    void ReadAhead();

    // Bytes of the device after the lines handed out, as far as the device tells;
    // an upper bound of the lines left (unbounded for a pipe). Bytes after a zero byte count too, so
    // that the answer does not depend on how far the blocks have read. (Not
    // after a ReadAhead.)
    qint64 BytesLeft() const;
    // Bytes of the device up to the lines handed out.
    qint64 Consumed() const { return total_ - qint64(cur_.read - pos_); }

private:
    // Bytes that grow in place where the system can: realloc moves the pages of
    // a large buffer instead of copying them, so a line of a hundred megabytes
    // is not held twice while its buffer grows. New bytes are not cleared.
    class Bytes {
    public:
        char *data() { return p_.get(); }
        const char *data() const { return p_.get(); }
        size_t size() const { return size_; }
        void resize(size_t n)
        {
            char *q = static_cast<char *>(std::realloc(p_.get(), std::max<size_t>(n, 1)));
            if (!q)
                throw std::bad_alloc();
            (void)p_.release();
            p_.reset(q);
            size_ = n;
        }

    private:
        struct Free {
            void operator()(char *p) const { std::free(p); }
        };
        std::unique_ptr<char, Free> p_;
        size_t size_ = 0;
    };
    struct Block {
        Bytes buf;
        size_t filled = 0;
        size_t complete = 0; // end of the last whole line
        size_t read = 0;     // bytes read into buf, those after a zero byte included
        qint64 got = 0;      // bytes this block took from the device
        bool eof = false;
        bool failed = false;
        QString error;
    };
    // Makes b hold `keep` bytes and a block behind them.
    void Fit(Block &b, size_t keep) const;
    // Reads behind the `keep` bytes at the front of b.
    void Fill(Block &b, size_t keep);
    bool Refill();
    // Reads the next block into the current one, behind its first `keep` bytes.
    void FillCurrent(size_t keep);
    // The long line's bytes in the current block: [pos_, returned), and whether its break follows.
    size_t LongPiece(bool &ends);
    // Moves past the piece LongPiece found, and its break; false when the line goes on in the next block.
    bool PassLongPiece(size_t pieceEnd, bool ends);

    QIODevice &in_;
    qint64 block_;
    size_t longLine_;
    bool long_ = false; // the line at pos_ is a long one
    Block cur_;
    Block ahead_;
    bool aheadReady_ = false;
    size_t pos_ = 0;
    qint64 total_ = 0; // bytes of the device in the blocks handed out so far
};

template <class OnPiece>
bool LineSource::ReadLong(OnPiece &&onPiece)
{
    long_ = false;
    for (;;) {
        bool ends = false;
        const size_t pieceEnd = LongPiece(ends);
        if (!onPiece(std::string_view(cur_.buf.data() + pos_, pieceEnd - pos_)))
            return false;
        if (PassLongPiece(pieceEnd, ends))
            return true;
    }
}
