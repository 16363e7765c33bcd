#include "FieldStream.h"

#include "FieldSplitter.h"

namespace fields {

namespace {
bool Ends(unsigned char c) { return c <= 32 || c == ','; }
} // namespace

// At the first byte of a field, *p not a blank unless after a comma.
void FieldStream::StartField(const char *&p)
{
    sink_.Begin();
    if (*p == '"') {
        ++p;
        state_ = State::Quoted;
    } else {
        state_ = State::Plain;
    }
}

void FieldStream::Add(std::string_view piece)
{
    const char *p = piece.data();
    const char *const end = p + piece.size();
    while (p < end) {
        switch (state_) {
        case State::Start:
        case State::AfterComma:
            if (IsBlank((unsigned char)*p))
                ++p;
            else
                StartField(p);
            break;
        case State::After:
            if (IsBlank((unsigned char)*p)) {
                ++p;
            } else if (*p == ',') {
                ++p;
                state_ = State::AfterComma;
            } else {
                StartField(p);
            }
            break;
        case State::PlainTrail:
            sink_.Bytes(std::string_view(p, 1));
            ++p;
            state_ = State::Plain;
            break;
        case State::QuotedTrail:
            sink_.Bytes(std::string_view(p, 1));
            ++p;
            state_ = State::Quoted;
            break;
        case State::Plain: {
            const char *run = p;
            while (p < end && !Ends((unsigned char)*p)) {
                if (cp932::IsLeadByte((unsigned char)*p) && p + 1 == end) {
                    state_ = State::PlainTrail;
                    ++p;
                    break;
                }
                p += cp932::IsLeadByte((unsigned char)*p) ? 2 : 1;
            }
            if (p > run)
                sink_.Bytes(std::string_view(run, size_t(p - run)));
            if (p < end && state_ == State::Plain) {
                sink_.End();
                state_ = State::After;
            }
            break;
        }
        case State::Quoted: {
            const char *run = p;
            while (p < end && *p != '"') {
                if (cp932::IsLeadByte((unsigned char)*p) && p + 1 == end) {
                    state_ = State::QuotedTrail;
                    ++p;
                    break;
                }
                p += cp932::IsLeadByte((unsigned char)*p) ? 2 : 1;
            }
            if (p > run)
                sink_.Bytes(std::string_view(run, size_t(p - run)));
            if (p < end && state_ == State::Quoted) {
                ++p;
                state_ = State::QuoteSeen;
            }
            break;
        }
        case State::QuoteSeen:
            if (*p == '"') {
                sink_.Bytes(std::string_view(p, 1));
                ++p;
                state_ = State::Quoted;
            } else {
                sink_.End();
                state_ = State::After;
            }
            break;
        }
    }
}

void FieldStream::Finish()
{
    // A lead byte that ends the line stands alone, as in SplitFields.
    switch (state_) {
    case State::Plain:
    case State::PlainTrail:
    case State::Quoted:
    case State::QuotedTrail:
    case State::QuoteSeen:
        sink_.End();
        break;
    default:
        break;
    }
    state_ = State::Start;
}

} // namespace fields
