#include "LineSource.h"

#include "QmvError.h"

#include <QIODevice>

#include <cstring>

LineSource::LineSource(QIODevice &in, qint64 blockSize)
    : in_(in), block_(blockSize)
{
}

void LineSource::FindComplete()
{
    if (eof_) {
        complete_ = filled_;
        return;
    }
    complete_ = pos_;
    // A CR in the last byte may still get its LF: such a line is not complete yet.
    for (size_t q = filled_; q > pos_; --q) {
        const char c = buf_[q - 1];
        if (c == '\n' || (c == '\r' && q < filled_)) {
            complete_ = q;
            return;
        }
    }
}

bool LineSource::Refill()
{
    if (eof_)
        return false;
    // Keep the unfinished line at the front and read behind it.
    const size_t keep = filled_ - pos_;
    if (pos_ > 0 && keep > 0)
        std::memmove(buf_.data(), buf_.data() + pos_, keep);
    pos_ = 0;
    filled_ = keep;
    const size_t want = size_t(block_);
    if (buf_.size() < keep + want)
        buf_.resize(std::max(keep + want, buf_.size() * 2));
    const qint64 got = in_.read(buf_.data() + filled_, qint64(buf_.size() - filled_));
    if (got < 0)
        throw QmvError(QStringLiteral("ファイルを読み込めません。%1").arg(in_.errorString()));
    const char *fresh = buf_.data() + filled_;
    filled_ += size_t(got);
    total_ += got;
    read_ = filled_;
    if (const void *nul = std::memchr(fresh, 0, size_t(got))) {
        filled_ = size_t(static_cast<const char *>(nul) - buf_.data());
        eof_ = true;
    }
    if (got == 0 || in_.atEnd())
        eof_ = true;
    FindComplete();
    return true;
}

const char *LineSource::Pos()
{
    while (pos_ == complete_ && Refill()) {
    }
    return buf_.data() + pos_;
}

bool LineSource::Next(fields::Line &line)
{
    const char *p = Pos();
    if (pos_ == complete_)
        return false;
    line = fields::NextLine(p, CompleteEnd());
    SetPos(line.next);
    return true;
}

qint64 LineSource::BytesLeft() const
{
    const qint64 unread = in_.isSequential() ? in_.bytesAvailable() : in_.size() - in_.pos();
    return qint64(read_ - pos_) + std::max<qint64>(unread, 0);
}
