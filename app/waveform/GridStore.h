#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The data table of the viewer, kept as the file wrote it.
//
// Built for recordings of a million rows: a row is the offset of its line in
// the file's bytes, and a cell's text is found again by splitting that line
// when it is asked for. The numbers of the value cells are read once, while
// the file is loaded, into one array per column that curves can share.
// Rows that were announced but never filled take no memory.
class GridStore {
public:
    static constexpr int kMaxCols = 17;
    static constexpr int kValueCols = kMaxCols - 1;

    GridStore(int cols = 3, int rows = 5);

    int ColCount() const { return cols_; }
    int RowCount() const { return rows_; }
    // Shrinking empties the cells that fall outside; growing adds empty cells.
    void SetColCount(int cols);
    void SetRowCount(int rows);

    // A cell's text for display; empty outside the grid.
    QString Cells(int col, int row) const;
    // A cell's CP932 bytes; texts that are not a piece of the file go to scratch.
    std::string_view CellBytes(int col, int row, std::string &scratch) const;
    // The number a cell holds, read the strict way; false when it holds none.
    bool CellNumber(int col, int row, double &value) const;

    // Numbers of column `col` (0: the times) indexed by row, shared with whoever
    // keeps them; a later load writes into a fresh array rather than this one.
    // Valid for the rows whose cell 0 is a time (SetTime); NaN where a cell holds no number.
    std::shared_ptr<const double[]> ColumnNumbers(int col) const;
    int ColumnRows() const { return int(stored_); }

    // --- filling, used by the loader ---------------------------------------
    // Keeps a file's bytes for the rows that point into it; returns its id.
    int AddChunk(QByteArray bytes);
    // Makes room for rows 0 .. rows-1 before they are filled in order.
    void PrepareRows(int rows);
    // Binds row `row` to the line [begin, end) of chunk `chunk` and places its
    // fields: each non-empty field takes the next column, fields beyond the last
    // column are dropped. Data rows also keep the numbers of their value cells.
    // Returns whether cell 0 holds a number, and that number.
    bool FillRow(int row, int chunk, const char *begin, const char *end, bool dataRow, double &cell0);
    // FillRow for the data line starting at p, found and read in one pass;
    // returns where the next line starts.
    const char *ReadDataRow(int row, int chunk, const char *p, const char *bufEnd, bool &hasCell0, double &cell0);
    // Replaces cell 0 of a row by a time, shown with FormatNumber.
    void SetTime(int row, double t);
    // Drops chunks no row refers to any more.
    void ReleaseUnusedChunks();

private:
    enum RowKind : std::uint8_t { rkEmpty = 0, rkLine = 1, rkTimed = 2 };
    static constexpr std::uint16_t kNoChunk = 0xFFFF;

    void Grow(size_t rows);
    void BindRow(size_t r, int chunk, const char *begin);
    bool StoreNumbers(size_t r, const double *vals, int placed, bool dataRow, double &cell0);
    void MakeColumnsOwn();
    std::string_view FieldOfLine(size_t row, int col, std::string &scratch) const;

    int cols_;
    int rows_;
    size_t stored_ = 0;   // rows with storage
    size_t capacity_ = 0; // rows the arrays can hold
    std::vector<std::uint32_t> lineOff_;
    std::vector<std::uint16_t> chunkOf_;
    std::vector<RowKind> kind_;
    std::vector<std::uint8_t> rowCols_; // columns a row keeps (ColCount when filled, or less)
    std::shared_ptr<double[]> times_;
    std::array<std::shared_ptr<double[]>, kValueCols> values_;
    std::vector<QByteArray> chunks_;
    mutable bool ownColumns_ = true; // no array has been handed out since the last copy
};
