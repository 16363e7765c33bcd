/*
 * Splits one line, fed as successive pieces, into the same fields SplitFields finds, by a state
 * machine that survives the boundaries between pieces. Add walks each piece and moves between
 * blank, plain, quoted and quote-seen states; StartField opens a field on the sink; PassRun hands
 * a field's bytes to the sink in runs; Finish closes any open field and resets for the next line.
 * Calls go Add once or more per line, then Finish.
 */
#include "FieldStream.h"

#include "FieldSplitter.h"

namespace fields {

namespace {
// A plain field ends at a blank or a comma; zero counts as blank here too.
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

bool FieldStream::PassRun(const char *&p, const char *end, bool quoted)
{
    const char *run = p;
    while (p < end && !(quoted ? *p == '"' : Ends((unsigned char)*p))) {
        if (cp932::IsLeadByte((unsigned char)*p)) {
            // A lead byte that is the last byte of the piece goes out now, and its second byte
            // follows at the start of the next piece.
            if (p + 1 == end) {
                trail_ = true;
                ++p;
                break;
            }
            ++p;
        }
        ++p;
    }
    if (p > run)
        sink_.Bytes(std::string_view(run, size_t(p - run)));
    return p < end;
}

void FieldStream::Add(std::string_view piece)
{
    const char *p = piece.data();
    const char *const end = p + piece.size();
    // The byte belongs to the current field whatever the state, so it is passed before the state
    // machine looks at anything.
    if (trail_ && p < end) {
        // The second byte of a double-byte character cut by the pieces.
        sink_.Bytes(std::string_view(p, 1));
        ++p;
        trail_ = false;
    }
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
        case State::Plain:
            if (PassRun(p, end, false)) {
                sink_.End();
                state_ = State::After;
            }
            break;
        case State::Quoted:
            if (PassRun(p, end, true)) {
                ++p;
                state_ = State::QuoteSeen;
            }
            break;
        case State::QuoteSeen:
            if (*p == '"') {
                sink_.Bytes(std::string_view(p, 1));
                ++p;
                state_ = State::Quoted;
            } else {
                // The byte after a closing quote is left unconsumed so that the After state treats
                // it as a blank, a comma or the start of the next field.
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
    trail_ = false;
    // A line ending in Start, After or AfterComma has no open field; a trailing comma gives no
    // empty field.
    switch (state_) {
    case State::Plain:
    case State::Quoted:
    case State::QuoteSeen:
        sink_.End();
        break;
    default:
        break;
    }
    state_ = State::Start;
}

} // namespace fields
