#include "FieldSplitter.h"

#include <cstring>

namespace fields {

Line NextLine(const char *p, const char *bufEnd)
{
    const size_t n = size_t(bufEnd - p);
    const char *lf = static_cast<const char *>(std::memchr(p, '\n', n));
    const char *stop = lf ? lf : bufEnd;
    const char *cr = static_cast<const char *>(std::memchr(p, '\r', size_t(stop - p)));
    if (cr) {
        const char *next = (cr + 1 < bufEnd && cr[1] == '\n') ? cr + 2 : cr + 1;
        return {p, cr, next};
    }
    if (lf)
        return {p, lf, lf + 1};
    return {p, bufEnd, bufEnd};
}

} // namespace fields
