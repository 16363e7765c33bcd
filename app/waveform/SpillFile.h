#pragma once

#include "MemoryBudget.h"

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

// Bytes too many to keep in memory, such as the cells of a line of a hundred
// megabytes: appended to a nameless file in the cache folder, and read back
// when asked for. The system keeps such a file's pages only as long as it has
// room for them. Where no file can be made, the bytes stay in memory while
// `memory` has room for them.
class SpillFile {
public:
    // Bytes appended one after another.
    struct Span {
        std::uint64_t off = 0;
        std::uint64_t size = 0;
    };

    explicit SpillFile(QString dir, MemoryFiguresSource memory = {});
    ~SpillFile();
    SpillFile(const SpillFile &) = delete;
    SpillFile &operator=(const SpillFile &) = delete;

    // Bytes appended so far: where the next Append puts its bytes.
    std::uint64_t Size() const { return size_; }
    // Throws QmvError where the file cannot take the bytes (a full disk), or
    // memory where there is no file.
    void Append(std::string_view bytes);
    // The first maxBytes bytes of s (all when fewer); `scratch` may hold them.
    std::string_view Read(Span s, std::uint64_t maxBytes, std::string &scratch) const;
    // Hands the bytes of s to onPiece in order, a bounded piece at a time.
    template <class OnPiece>
    void ForEachPiece(Span s, OnPiece &&onPiece) const
    {
        std::string scratch;
        for (std::uint64_t done = 0; done < s.size;) {
            const std::string_view piece = Read(Span{s.off + done, s.size - done}, kPiece, scratch);
            if (piece.empty())
                break; // the disk failed reading back
            onPiece(piece);
            done += piece.size();
        }
    }

private:
    static constexpr std::uint64_t kPiece = 1 << 20;
    void Open();

    QString dir_;
    MemoryFiguresSource memoryFigures_;
    int fd_ = -1;
    int openError_ = 0;
    bool opened_ = false;
    std::string memory_; // where no file could be made
    std::uint64_t size_ = 0;
};
