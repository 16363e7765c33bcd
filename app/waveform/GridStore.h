#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The data table of the viewer, as the file wrote it.
//
// Built for recordings of a million rows. The numbers of the value cells are
// read once, while the file is loaded, into one array per column that curves
// can share. A row whose cells are plain decimals ("-1.2500") keeps only those
// numbers and the count of decimals of each, from which its texts are written
// again exactly; any other row keeps a copy of its line, split again when a
// cell is asked for. Rows that were announced but never filled take no memory.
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
    // A cell's CP932 bytes; `scratch` may hold them.
    std::string_view CellBytes(int col, int row, std::string &scratch) const;
    // The number a cell holds, read the strict way; false when it holds none.
    bool CellNumber(int col, int row, double &value) const;

    // Numbers of column `col` (0: the times) indexed by row, shared with whoever
    // keeps them; a later load writes into fresh arrays rather than these.
    // Valid for the rows whose cell 0 is a time; NaN where a cell holds no number.
    std::shared_ptr<const double[]> ColumnNumbers(int col) const;
    // Whether rows 1 .. rows-1 all hold a time (so ColumnNumbers covers them).
    bool RowsTimed(int rows) const;
    // Changes with every change of the grid's content or size.
    quint64 Generation() const { return gen_; }

    // --- filling, used by the loader ---------------------------------------
    // Makes room for about `rows` rows about to be filled in order.
    void Reserve(int rows);
    // Places the fields of the line [begin, end) into row `row`: each non-empty
    // field takes the next column, fields beyond the last are dropped. Data rows
    // also keep the numbers of their value cells. Returns whether cell 0 holds a
    // number, and that number.
    bool FillRow(int row, const char *begin, const char *end, bool dataRow, double &cell0);
    // FillRow for the data line starting at p, found and read in one pass;
    // returns where the next line starts.
    const char *ReadDataRow(int row, const char *p, const char *bufEnd, bool &hasCell0, double &cell0);
    // Replaces cell 0 of a row by a time, shown with FormatNumber.
    void SetTime(int row, double t);
    // Gives back line copies no row refers to any more.
    void ReleaseUnusedLines();

private:
    enum RowFlags : std::uint8_t {
        rfLine = 1,    // the row's texts come from its kept line
        rfPlain = 2,   // the row's texts are its numbers, written with their decimals
        rfNumbers = 4, // the value numbers of the row are kept
        rfTimed = 8,   // cell 0 is a time
    };
    static constexpr std::uint16_t kNoChunk = 0xFFFF;
    static constexpr std::uint8_t kNotPlain = 0xFF;

    void Grow(size_t rows);
    void MakeColumnsOwn();
    void KeepLine(size_t r, const char *begin, const char *end);
    bool StoreNumbers(size_t r, const double *vals, int placed, bool dataRow, double &cell0);
    std::string_view FieldOfLine(size_t row, int col, std::string &scratch) const;

    int cols_;
    int rows_;
    size_t stored_ = 0;   // rows with storage
    size_t capacity_ = 0; // rows the number arrays can hold
    std::vector<std::uint32_t> lineOff_;
    std::vector<std::uint16_t> chunkOf_;
    std::vector<std::uint8_t> flags_;
    std::vector<std::uint8_t> rowCols_;  // columns a row keeps (ColCount when filled, or less)
    std::vector<std::uint8_t> decimals_; // per row and value column, for plain rows
    std::shared_ptr<double[]> times_;
    std::array<std::shared_ptr<double[]>, kValueCols> values_;
    std::vector<QByteArray> lines_; // copies of lines that are not plain, in blocks
    mutable bool ownColumns_ = true; // no array has been handed out since the last copy
    quint64 gen_ = 0;
    mutable quint64 timedGen_ = ~quint64(0); // RowsTimed's last answer, for this generation
    mutable int timedRows_ = -1;
    mutable bool timed_ = false;
};
