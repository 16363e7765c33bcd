/*
 * Turns a line too long to hold into LongField records as its pieces stream by. ReadLongLine feeds
 * each piece from ReadLong to a FieldStream, which calls the Collector's Begin, Bytes and End for
 * each field. The Collector keeps each field's head, size and digest, and copies cells into the
 * spill file when they are kept. When progress returns false, Finish is skipped.
 */
#include "LongLine.h"

#include "Cp932.h"
#include "FieldStream.h"
#include "LineSource.h"
#include "NumberDigest.h"

namespace {

static_assert(LongField::kHeadBytes >= cp932::kQuotedHead, "a message shows what the head holds");

class Collector : public fields::FieldStream::Sink {
public:
    // keep_ starts Undecided only when a keepCells test exists. Without a spill file or cells,
    // nothing is spilled.
    Collector(const LongLineOptions &o, std::vector<LongField> &out)
        : o_(o), out_(out), keep_(o.spill && o.cells > 0 ? (o.keepCells ? Keep::Undecided : Keep::Yes) : Keep::No)
    {
    }

    void Begin() override
    {
        // A header line needs its first three fields; a row its cells.
        recording_ = out_.size() < 3 || nonEmpty_ < o_.cells;
        if (!recording_)
            return;
        field_ = LongField{};
        digest_ = NumberDigest{};
        spilling_ = keep_ == Keep::Yes && nonEmpty_ < o_.cells;
        if (spilling_)
            field_.kept.off = o_.spill->Size();
    }

    void Bytes(std::string_view run) override
    {
        if (!recording_)
            return;
        field_.size += run.size();
        if (field_.head.size() < LongField::kHeadBytes)
            field_.head.append(run.substr(0, LongField::kHeadBytes - field_.head.size()));
        digest_.Add(run);
        if (spilling_)
            o_.spill->Append(run);
    }

    void End() override
    {
        if (!recording_)
            return;
        field_.number = digest_.Text();
        if (keep_ == Keep::Undecided) {
            // The first field decides for the whole line. Nothing of it was spilled yet, so its
            // head is written now; Whole() guarantees the head holds all of its bytes.
            keep_ = field_.Whole() && o_.keepCells(field_) ? Keep::Yes : Keep::No;
            if (keep_ == Keep::Yes && field_.size > 0) {
                field_.kept.off = o_.spill->Size();
                o_.spill->Append(field_.head);
                spilling_ = true;
            }
        }
        if (field_.size > 0 && nonEmpty_ < o_.cells) {
            field_.cell = true;
            ++nonEmpty_;
        }
        if (spilling_)
            field_.kept.size = o_.spill->Size() - field_.kept.off;
        out_.push_back(std::move(field_));
    }

private:
    enum class Keep { No, Yes, Undecided };
    const LongLineOptions &o_;
    std::vector<LongField> &out_;
    Keep keep_;
    bool recording_ = false;
    bool spilling_ = false;
    int nonEmpty_ = 0;
    LongField field_;
    NumberDigest digest_;
};

} // namespace

bool ReadLongLine(LineSource &source, const LongLineOptions &options, std::vector<LongField> &fields)
{
    fields.clear();
    Collector collector(options, fields);
    fields::FieldStream stream(collector);
    const bool read = source.ReadLong([&](std::string_view piece) {
        stream.Add(piece);
        return !options.progress || options.progress();
    });
    if (!read)
        return false;
    stream.Finish();
    return true;
}
