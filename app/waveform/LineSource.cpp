#include "LineSource.h"

#include "QmvError.h"

#include <QIODevice>

#include <cstring>
#include <limits>

LineSource::LineSource(QIODevice &in, qint64 blockSize, qint64 longLine)
    : in_(in), block_(std::max<qint64>(blockSize, 1)), longLine_(size_t(std::max<qint64>(longLine, 1)))
{
}

void LineSource::Fit(Block &b, size_t keep) const
{
    // Room for a block and the unfinished line in front of it, which stays
    // below the long-line bound and a block: the buffer stays bounded too.
    const size_t need = keep + size_t(block_);
    if (b.buf.size() < need)
        b.buf.resize(need + size_t(block_) / 16);
}

void LineSource::Fill(Block &b, size_t keep)
{
    b.filled = keep;
    b.got = 0;
    // Always the same amount: blocks read ahead end where blocks read in turn would.
    const size_t want = size_t(block_);
    Fit(b, keep);
    const qint64 got = in_.read(b.buf.data() + keep, qint64(want));
    if (got < 0) {
        b.failed = true;
        b.error = QStringLiteral("ファイルを読み込めません。%1").arg(in_.errorString());
        b.read = b.complete = keep;
        return;
    }
    const char *fresh = b.buf.data() + keep;
    b.filled += size_t(got);
    b.got = got;
    b.read = b.filled;
    if (const void *nul = std::memchr(fresh, 0, size_t(got))) {
        b.filled = size_t(static_cast<const char *>(nul) - b.buf.data());
        b.eof = true;
    }
    // A pipe with nothing waiting is not at its end: only an empty read says so.
    if (got == 0 || (!in_.isSequential() && in_.atEnd()))
        b.eof = true;
    if (b.eof) {
        b.complete = b.filled;
        return;
    }
    // A CR in the last byte may still get its LF: such a line is not complete yet.
    b.complete = 0;
    for (size_t q = b.filled; q > 0; --q) {
        const char c = b.buf.data()[q - 1];
        if (c == '\n' || (c == '\r' && q < b.filled)) {
            b.complete = q;
            return;
        }
    }
}

bool LineSource::Refill()
{
    if (aheadReady_) {
        aheadReady_ = false;
        if (ahead_.failed)
            throw QmvError(ahead_.error);
        std::swap(cur_, ahead_);
        pos_ = 0;
        total_ += cur_.got;
        return true;
    }
    if (cur_.eof)
        return false;
    // Keep the unfinished line at the front and read behind it, unless it is
    // long already: that one is read piece by piece.
    const size_t keep = cur_.filled - pos_;
    if (keep >= longLine_) {
        long_ = true;
        return false;
    }
    if (pos_ > 0 && keep > 0)
        std::memmove(cur_.buf.data(), cur_.buf.data() + pos_, keep);
    FillCurrent(keep);
    return true;
}

void LineSource::FillCurrent(size_t keep)
{
    pos_ = 0;
    Fill(cur_, keep);
    if (cur_.failed)
        throw QmvError(cur_.error);
    total_ += cur_.got;
}

void LineSource::ReadAhead()
{
    if (aheadReady_ || cur_.eof)
        return;
    // The next block starts with the unfinished line after the whole ones.
    const size_t keep = cur_.filled - cur_.complete;
    ahead_.eof = ahead_.failed = false;
    Fit(ahead_, keep);
    if (keep > 0)
        std::memcpy(ahead_.buf.data(), cur_.buf.data() + cur_.complete, keep);
    Fill(ahead_, keep);
    aheadReady_ = true;
}

const char *LineSource::Pos()
{
    while (pos_ == cur_.complete && !long_ && Refill()) {
    }
    return cur_.buf.data() + pos_;
}

bool LineSource::AtLongLine()
{
    Pos();
    return long_;
}

size_t LineSource::LongPiece(bool &ends)
{
    const char *from = cur_.buf.data() + pos_;
    size_t n = cur_.filled - pos_;
    // The first break of either kind, each found at the speed of memchr.
    const void *lf = std::memchr(from, '\n', n);
    if (lf)
        n = size_t(static_cast<const char *>(lf) - from);
    const void *cr = std::memchr(from, '\r', n);
    if (cr || lf) {
        ends = true;
        return pos_ + size_t(static_cast<const char *>(cr ? cr : lf) - from);
    }
    ends = cur_.eof; // the text ends with the line
    return cur_.filled;
}

bool LineSource::PassLongPiece(size_t pieceEnd, bool ends)
{
    const char *b = cur_.buf.data();
    if (ends && pieceEnd < cur_.filled) {
        pos_ = pieceEnd + 1;
        if (b[pieceEnd] == '\n' || pos_ < cur_.filled || cur_.eof) {
            if (b[pieceEnd] == '\r' && pos_ < cur_.filled && b[pos_] == '\n')
                ++pos_;
            return true;
        }
        // A CR at the end of the block: its LF, if any, starts the next one.
    } else {
        pos_ = pieceEnd;
        if (ends)
            return true;
    }
    // The line goes on, or its break may: the next block, with nothing kept in front.
    FillCurrent(0);
    if (ends) {
        if (cur_.filled > 0 && cur_.buf.data()[0] == '\n')
            pos_ = 1;
        return true;
    }
    return false;
}

bool LineSource::Next(fields::Line &line)
{
    const char *p = Pos();
    if (pos_ == cur_.complete)
        return false;
    line = fields::NextLine(p, CompleteEnd());
    SetPos(line.next);
    return true;
}

qint64 LineSource::BytesLeft() const
{
    // What waits in a pipe says nothing of what is still to come.
    if (in_.isSequential())
        return std::numeric_limits<qint64>::max() / 2;
    const qint64 unread = in_.size() - in_.pos();
    return qint64(cur_.read - pos_) + std::max<qint64>(unread, 0);
}
