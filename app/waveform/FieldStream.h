#pragma once

#include <string_view>

namespace fields {

// The fields SplitFields finds, for a line given a piece at a time: a line of
// a hundred megabytes is never held whole, nor is any of its fields. Each
// field reaches the sink in order, its bytes in one or more runs (unquoted, ""
// as one quote), exactly as SplitFields would hand it out whole.
class FieldStream {
public:
    class Sink {
    public:
        virtual ~Sink() = default;
        virtual void Begin() = 0;
        virtual void Bytes(std::string_view run) = 0;
        virtual void End() = 0;
    };

    explicit FieldStream(Sink &sink) : sink_(sink) {}

    // The next bytes of the line, without its break.
    void Add(std::string_view piece);
    // The line has ended.
    void Finish();

private:
    enum class State {
        Start,      // blanks before the first field
        Plain,      // in an unquoted field
        PlainTrail, // its last byte was a lead byte: the next one is its second
        Quoted,     // in a quoted field
        QuotedTrail,
        QuoteSeen,  // a quote in a quoted field: closing, or the first of ""
        After,      // blanks after a field
        AfterComma, // blanks after the comma that ended a field
    };
    void StartField(const char *&p);

    Sink &sink_;
    State state_ = State::Start;
};

} // namespace fields
