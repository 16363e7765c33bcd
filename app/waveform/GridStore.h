#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The data table of the viewer, kept as text the way the file wrote it.
//
// Built for recordings of a million rows: a cell is four bytes pointing into
// the line of the file it came from, the file's bytes are shared by all its
// cells, and rows that were announced but never filled take no memory at all.
// Time cells hold their number and are written out by FormatNumber on demand.
class GridStore {
public:
    static constexpr int kMaxCols = 17;

    GridStore(int cols = 3, int rows = 5);

    int ColCount() const { return cols_; }
    int RowCount() const { return rows_; }
    // Shrinking empties the cells that fall outside; growing adds empty cells.
    void SetColCount(int cols);
    void SetRowCount(int rows);

    // A cell's text for display; empty outside the grid.
    QString Cells(int col, int row) const;
    // A cell's CP932 bytes. Texts not stored as bytes are written into scratch.
    std::string_view CellBytes(int col, int row, std::string &scratch) const;

    // --- filling, used by the loader ---------------------------------------
    // Keeps a file's bytes for the cells that point into it; returns its id.
    int AddChunk(QByteArray bytes);
    // Lets the grid reserve room for rows about to be filled.
    void Reserve(int rows);
    // Empties row `row` and binds it to `line`, which lies in chunk `chunk`.
    void BeginRow(int row, int chunk, const char *line);
    // Puts a field into the first empty cell of the row begun last. A field that
    // points into the row's line is stored as a reference, any other is copied.
    // Empty fields fill nothing; fields beyond the last column are dropped.
    void PutField(std::string_view field);
    // Replaces cell 0 of a row by a number shown with FormatNumber.
    void SetTime(int row, double t);
    // Drops chunks no cell refers to any more.
    void ReleaseUnusedChunks();

    // Time value of a row whose cell 0 was set by SetTime.
    bool TimeOf(int row, double &t) const;

private:
    struct Cell {
        std::uint16_t off = 0;
        std::uint16_t len = 0;
    };
    static constexpr std::uint16_t kOverflow = 0xFFFF; // text kept in overflow_
    static constexpr std::uint16_t kTime = 0xFFFE;     // number kept in times_
    static constexpr std::uint16_t kNoChunk = 0xFFFF;

    void EnsureStored(int row);
    static std::uint64_t Key(int col, int row) { return (std::uint64_t(std::uint32_t(row)) << 8) | std::uint32_t(col); }
    void ClearOverflowFrom(int col, int row);

    int cols_;
    int rows_;
    std::vector<Cell> cells_;             // stored rows × kMaxCols
    std::vector<std::uint32_t> lineOff_;  // per stored row: offset of its line in its chunk
    std::vector<std::uint16_t> chunkOf_;  // per stored row: chunk id
    std::vector<double> times_;           // per stored row: time for kTime cells
    std::vector<QByteArray> chunks_;
    std::unordered_map<std::uint64_t, std::string> overflow_;

    // the row being filled
    int fillRow_ = -1;
    int fillCol_ = 0;
    const char *fillLine_ = nullptr;
};
