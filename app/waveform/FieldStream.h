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
        Quoted,     // in a quoted field
        QuoteSeen,  // a quote in a quoted field: closing, or the first of ""
        After,      // blanks after a field
        AfterComma, // blanks after the comma that ended a field
    };
    void StartField(const char *&p);
    // Hands the field's bytes from p on to the sink, up to the byte that ends
    // it (a blank or a comma; in quotes, a quote), a double-byte character
    // whole; true when that byte is in the piece.
    bool PassRun(const char *&p, const char *end, bool quoted);

    Sink &sink_;
    State state_ = State::Start;
    bool trail_ = false; // the piece ended on a lead byte: the next byte is its second
};

} // namespace fields
