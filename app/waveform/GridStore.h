#pragma once

#include "ColumnSpace.h"
#include "RowParser.h"
#include "SpillFile.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The data table of the viewer, as the file wrote it.
//
// Built for recordings of ten million rows. The numbers of the value cells are
// read once, while the file is loaded, into one array per column that curves
// can share. A row whose cells are plain decimals ("-1.2500") keeps only those
// numbers and the count of decimals of its cells (one byte for the whole row
// when they agree), from which its texts are written again exactly; any other
// row keeps a copy of its line, split again when a cell is asked for. Rows that
// were announced but never filled take no memory. The arrays and the line
// copies come from the space a load chooses: memory, or for a large recording
// a cache file the system keeps in memory only in part. The cells of a line
// too long to hold are kept in a spill file and read from there when asked for.
class GridStore {
public:
    static constexpr int kMaxCols = 17;
    static constexpr int kValueCols = kMaxCols - 1;

    GridStore(int cols = 3, int rows = 5);
    ~GridStore();
    GridStore(GridStore &&) noexcept;
    GridStore &operator=(GridStore &&) noexcept;

    int ColCount() const { return cols_; }
    int RowCount() const { return rows_; }
    // Shrinking empties the cells that fall outside; growing adds empty cells.
    void SetColCount(int cols);
    void SetRowCount(int rows);

    // A cell's text for display; empty outside the grid.
    QString Cells(int col, int row) const;
    // A cell's CP932 bytes; `scratch` may hold them.
    std::string_view CellBytes(int col, int row, std::string &scratch) const;
    // The first maxBytes of them (all when fewer), without reading the rest
    // of a cell of megabytes.
    std::string_view CellHead(int col, int row, std::size_t maxBytes, std::string &scratch) const;
    // A cell's text as the grid, a list or a message shows it: a long one in part.
    QString CellShown(int col, int row) const;
    // The number a cell holds, read the strict way; false when it holds none.
    bool CellNumber(int col, int row, double &value) const;

    // Numbers of column `col` (0: the times) indexed by row, shared with whoever
    // keeps them; a later load writes into fresh arrays rather than these.
    // Valid for the rows whose cell 0 is a time; NaN where a cell holds no number.
    std::shared_ptr<const double[]> ColumnNumbers(int col) const;
    // Whether rows 1 .. rows-1 all hold a time (so ColumnNumbers covers them).
    bool RowsTimed(int rows) const;
    // Smallest and largest number of column `col` (0: the times) over rows
    // 1 .. rows-1, when the last load found them while reading exactly these
    // rows and the grid has not changed since; false otherwise, and when one of
    // these cells holds no number.
    bool KnownExtents(int col, int rows, double &min, double &max) const;
    // Changes with every change of the grid's content or size.
    quint64 Generation() const { return gen_; }

    // --- filling single rows --------------------------------------------------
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
    // Gives back line copies no row refers to any more; the spill file of
    // the load that ends goes when its rows go.
    void ReleaseUnusedLines();

    // --- rows of lines too long to hold -------------------------------------------
    // Where the cells of such lines go: a spill file in `dir`, made at the
    // first use in a load (in memory while `memory` has room, where no file
    // can be made), and closed when no row refers to it any more.
    SpillFile &Spill(const QString &dir, const MemoryFiguresSource &memory = {});
    // Row `row` takes the cells at `cells` (spans of the spill file), as
    // FillRow would take them from the whole line of a row that is no data row.
    using LongCells = std::array<SpillFile::Span, kMaxCols>;
    void FillLongRow(int row, const LongCells &cells, int placed);

    // Bytes the arrays of `rows` rows take, whatever their cells.
    static size_t BlockBytes(size_t rows);
    // Makes the arrays of a load of `rows` rows (the names row included) now,
    // from `space`, before any row of the grid changes: a load that cannot
    // have them fails here and leaves the grid as it was. The next BeginData
    // for at most that many rows takes them; later growth and the copies of
    // lines that are not plain come from `space` too.
    void PrepareLoad(int rows, ColumnSpaceSource space);
    // Whether PrepareLoad has made arrays for a load of `rows` rows.
    bool LoadPrepared(int rows) const;
    // Gives back arrays made for a load that ended before its data.
    void DropPreparedLoad() { prepared_.reset(); }
    // Whether the numbers live in a cache file rather than in memory.
    bool ColumnsInFile() const;

    // --- filling the data rows of a load -----------------------------------------
    // BeginData(rows, factor) prepares rows 1 .. rows-1 to be filled in order
    // by RowWriters, each over its own run of rows, on any thread; Commit takes
    // a writer's rows in, in row order, on the loading thread. EndData closes
    // the load: rows after the last one committed keep what they held before
    // it, or, with `cut`, the grid ends there. Cell 0 of a data row becomes its
    // number times `factor` when it is a number.
    class RowWriter;
    void BeginData(int rows, double factor);
    void Commit(RowWriter &writer);
    // The first row no commit has filled yet.
    int NextRow() const { return filledTo_; }
    // Makes the memory for rows [first, first + count) of the load resident
    // now, on the calling thread, so that filling them later takes no page
    // faults. Changes no content; may run while writers fill other rows.
    void PrepareRows(int first, int count) const;
    void EndData(bool cut = false);

private:
    friend class RowWriter;
    enum RowFlags : std::uint8_t {
        rfLine = 1,    // the row's texts come from its kept line
        rfPlain = 2,   // the row's texts are its numbers, written with their decimals
        rfNumbers = 4, // the value numbers of the row are kept
        rfTimed = 8,   // cell 0 is a time
        rfLong = 16,   // the row's texts are spans of the spill file
        rfCells = rfLine | rfPlain | rfLong, // the row has texts
    };
    // Decimals of a plain row: 0..kMaxDecimals for all its value cells alike,
    // or one of these.
    static constexpr std::uint8_t kMaxDecimals = 0xF0;
    static constexpr std::uint8_t kColumnDecimals = 0xFD; // each cell those of its column
    static constexpr std::uint8_t kMixedDecimals = 0xFE;  // listed in mixed_
    static constexpr std::uint8_t kNotPlain = 0xFF;

    struct RowMeta {
        std::uint8_t flags;
        std::uint8_t cols; // columns the row keeps (ColCount when filled, or less)
        std::uint8_t dec;
    };
    // Where the kept line of a row starts; rows in increasing order.
    struct LineRef {
        std::uint32_t row;
        std::uint32_t chunk;
        std::uint32_t off;
    };
    struct MixedDec {
        std::uint32_t row;
        std::array<std::uint8_t, kValueCols> dec;
    };
    struct LongRow {
        std::uint32_t row;
        LongCells cells;                 // empty spans after the last cell
        std::shared_ptr<SpillFile> file; // that of the load that read it, kept while a row refers to it
    };
    struct Extent {
        double min, max;
        bool gap; // a cell without a number
    };
    using Extents = std::array<Extent, kMaxCols>;

    // Rows with storage and the arrays that hold them, all in one block of
    // bytes that curves share through the columns they are given.
    struct Storage {
        size_t stored = 0;   // rows with storage
        size_t capacity = 0; // rows the arrays can hold
        std::shared_ptr<std::byte[]> block;
        double *times = nullptr;
        std::array<double *, kValueCols> values{};
        RowMeta *meta = nullptr;
        ColumnSpaceSource space; // where the block came from; in memory when empty
        std::vector<LineRef> lineRefs;
        std::vector<MixedDec> mixed;
        std::vector<LongRow> longRows;
        std::array<std::uint8_t, kValueCols> colDec{}; // decimals of kColumnDecimals rows
        bool colDecSet = false;
        // Makes the arrays for `rows` rows, from `space`, holding the first rows of `keep`.
        void Allocate(size_t rows, const Storage *keep, ColumnSpaceSource space);

        Storage() = default;
        // What is moved from holds no rows, and no pointer into the block it gave away.
        Storage(Storage &&other) noexcept { *this = std::move(other); }
        Storage &operator=(Storage &&other) noexcept
        {
            stored = std::exchange(other.stored, 0);
            capacity = std::exchange(other.capacity, 0);
            block = std::move(other.block);
            times = std::exchange(other.times, nullptr);
            values = std::exchange(other.values, {});
            meta = std::exchange(other.meta, nullptr);
            space = std::move(other.space);
            lineRefs = std::move(other.lineRefs);
            mixed = std::move(other.mixed);
            longRows = std::move(other.longRows);
            colDec = other.colDec;
            colDecSet = other.colDecSet;
            return *this;
        }
    };

    void Grow(size_t rows);
    void MakeColumnsOwn();
    bool Shared() const;
    void StoreLine(size_t r, const char *begin, const char *end);
    std::uint32_t AppendLineBytes(const char *begin, const char *end, bool addBreak, std::uint32_t &chunk);
    std::uint8_t DecimalsOf(const Storage &s, size_t r, int valueCol) const;
    std::uint8_t ClassifyDecimals(Storage &s, size_t r, const std::uint8_t *dec, int placed) const;
    std::string_view FieldOfLine(size_t row, int col, std::string &scratch) const;
    // A cell's bytes, the first maxBytes of those of a long row.
    std::string_view CellBytesUpTo(int col, int row, std::size_t maxBytes, std::string &scratch) const;
    // The long row `row` with the file that holds its cells; null when there is none.
    const LongRow *FindLongRow(size_t row) const;
    // Removes what row r kept of its texts, before it takes new ones.
    void ForgetTexts(Storage &s, size_t r);
    void CopyRows(const Storage &from, size_t first, size_t end);

    int cols_;
    int rows_;
    Storage s_;
    std::unique_ptr<Storage> prev_;     // what a running load may have to give back
    std::unique_ptr<Storage> prepared_; // the arrays of the next load, made ahead
    // Copies of lines that are not plain, in blocks from the space of the
    // numbers: in the cache file too when they are there.
    struct LineBlock {
        std::shared_ptr<std::byte[]> bytes;
        size_t size = 0;
        size_t capacity = 0;
        const char *data() const { return reinterpret_cast<const char *>(bytes.get()); }
    };
    std::vector<LineBlock> lines_;
    std::shared_ptr<SpillFile> spill_; // of the running load; each load has its own
    mutable bool ownColumns_ = true; // no array has been handed out since the last copy
    quint64 gen_ = 0;
    mutable quint64 timedGen_ = ~quint64(0); // RowsTimed's last answer, for this generation
    mutable int timedRows_ = -1;
    mutable bool timed_ = false;

    // A running load.
    double factor_ = 1.0;
    int dataRows_ = 0;       // rows of the load, the names row included
    int filledTo_ = 1;       // rows 1 .. filledTo_-1 are committed
    bool allTimed_ = true;   // every committed row has a time
    Extents extents_{};      // of the committed rows
    quint64 extentsGen_ = ~quint64(0);
    int extentsRows_ = -1;   // rows 1 .. extentsRows_ are what extents_ describe
};

// Fills a run of data rows of a load into the grid's arrays, on any thread.
// What cannot go into the arrays directly (kept lines, mixed decimals) is
// collected and handed over by GridStore::Commit.
class GridStore::RowWriter {
public:
    explicit RowWriter(GridStore &grid);

    // Reads the lines from p on into rows first, first + 1, ..., stopping at
    // `end`, before row `limit`, after a row whose cell 0 holds no number, or
    // once `stop` is set (checked every few thousand rows, as `tick` is called).
    // Returns where the next line starts.
    const char *ReadRows(int first, int limit, const char *p, const char *end,
                         const std::atomic<bool> *stop = nullptr, const std::function<bool(const char *)> &tick = {});
    // Fills row `row` from a line too long to hold: its cells are spans of
    // the grid's spill file, its numbers those the strict reader gives them
    // (NaN where none), `placed` of each.
    void PlaceLongRow(int row, const LongCells &cells, const double *numbers, int placed);

    int FirstRow() const { return first_; }
    int EndRow() const { return end_; }
    // The last row read holds no number in cell 0.
    bool Failed() const { return failed_; }
    // Stopped by `stop` or `tick` before its end.
    bool Stopped() const { return stopped_; }

private:
    friend class GridStore;
    bool ReadRow(size_t r, const char *&p, const char *end);
    // Stores the numbers of row r; mayBeNaN: the splitter read them.
    bool Place(size_t r, const rowparse::ParsedRow &row, RowMeta m, bool mayBeNaN);

    GridStore &grid_;
    const int cols_;
    const double factor_;
    double *times_;
    std::array<double *, kValueCols> values_;
    RowMeta *meta_;
    const std::array<std::uint8_t, kValueCols> colDec_;
    const bool colDecSet_;
    int first_ = 0;
    int end_ = 0;
    bool failed_ = false;
    bool stopped_ = false;
    bool allTimed_ = true;
    Extents extents_;
    std::vector<LineRef> lineRefs_; // chunk unused; off into lineBytes_
    std::string lineBytes_;
    std::vector<MixedDec> mixed_;
    std::vector<LongRow> longRows_;
    std::array<std::uint8_t, kValueCols> firstMixed_{}; // decimals of the first mixed row, for colDec
};
