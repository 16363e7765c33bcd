#include "FieldSplitter.h"

namespace fields {

Line NextLine(const char *p, const char *bufEnd)
{
    // One pass to the first break of either kind: looking for LF first would scan
    // to the end of the buffer on every line of a file that breaks with CR only.
    for (const char *q = p; q < bufEnd; ++q) {
        const char c = *q;
        if ((unsigned char)c > '\r')
            continue;
        if (c == '\n')
            return {p, q, q + 1};
        if (c == '\r')
            return {p, q, (q + 1 < bufEnd && q[1] == '\n') ? q + 2 : q + 1};
    }
    return {p, bufEnd, bufEnd};
}

} // namespace fields
