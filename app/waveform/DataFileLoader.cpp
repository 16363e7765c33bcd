#include "DataFileLoader.h"

#include "BlockReader.h"
#include "Cp932.h"
#include "FieldSplitter.h"
#include "GridStore.h"
#include "LineSource.h"
#include "LongLine.h"
#include "NumberText.h"
#include "QmvError.h"

#include <QBuffer>
#include <QFile>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>
#include <string_view>
#include <vector>

namespace {

// Keys are compared byte for byte in the file's code page.
struct Keys {
    QByteArray magic = cp932::Encode(QStringLiteral("《 KYVO! 波形データ 》"));
    QByteArray magicQuoted = '"' + magic + '"';
    QByteArray trigger = cp932::Encode(QStringLiteral("ﾄﾘｶﾞ日時:"));
    QByteArray interval = cp932::Encode(QStringLiteral("ｲﾝﾀｰﾊﾞﾙ(s):"));
    QByteArray waveCount = cp932::Encode(QStringLiteral("波形数:"));
    QByteArray rowCount = cp932::Encode(QStringLiteral("ﾃﾞｰﾀ数:"));
    QByteArray names = cp932::Encode(QStringLiteral("波形名:"));
    QByteArray dataStart = cp932::Encode(QStringLiteral("ﾃﾞｰﾀ:"));
    QByteArray dataStartIndented = "  " + dataStart;
};

const Keys &TheKeys()
{
    static const Keys keys;
    return keys;
}

bool Equals(std::string_view a, const QByteArray &b)
{
    return a.size() == size_t(b.size()) && std::memcmp(a.data(), b.constData(), a.size()) == 0;
}

// The same for a message or a list entry, which show a long field only in part.
QString Quoted(std::string_view bytes) { return cp932::DecodeQuoted(bytes); }

[[noreturn]] void NotANumber(std::string_view text)
{
    throw QmvError(QStringLiteral("'%1' は有効な数値ではありません").arg(Quoted(text)));
}

constexpr int kWaveformLimit = 16;

} // namespace

bool LoadWaveformFile(const QString &path, GridStore &grid, TChannelTable &table, LoadTarget &target,
                      const LoadOptions &options)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw QmvError(QStringLiteral("ファイル %1 を開けません。%2").arg(path, file.errorString()));
    return LoadWaveform(path, file, grid, table, target, options);
}

QmvError EmptyChannelListError()
{
    return QmvError(QStringLiteral("波形の一覧が空です（\"波形名:\" の行がありません）。"));
}

bool LoadWaveformBytes(const QString &path, QByteArray bytes, GridStore &grid, TChannelTable &table,
                       LoadTarget &target)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return LoadWaveform(path, buffer, grid, table, target);
}

bool LoadWaveform(const QString &path, QIODevice &in, GridStore &grid, TChannelTable &table, LoadTarget &target,
                  qint64 blockSize)
{
    LoadOptions options;
    options.blockSize = blockSize;
    return LoadWaveform(path, in, grid, table, target, options);
}

bool LoadWaveform(const QString &path, QIODevice &in, GridStore &grid, TChannelTable &table, LoadTarget &target,
                  const LoadOptions &options)
{
    LineSource source(in, options.blockSize, options.longLineBytes);
    const QString spillDir = options.columns.dir.isEmpty() ? DefaultColumnCacheDir() : options.columns.dir;
    // However the load ends, line copies no row refers to are given back, and
    // arrays made for data it did not reach.
    struct Release {
        GridStore &g;
        ~Release()
        {
            g.DropPreparedLoad();
            g.ReleaseUnusedLines();
        }
    } release{grid};

    fields::Line line{};
    const bool any = source.Next(line);
    target.SetDataFileName(path);
    const Keys &keys = TheKeys();
    bool magic = false;
    if (any) {
        const std::string_view first(line.begin, size_t(line.end - line.begin));
        magic = Equals(first, keys.magic) || Equals(first, keys.magicQuoted);
    } else if (source.AtLongLine()) {
        // No magic line is that long, but with a small bound: its first bytes tell.
        const size_t most = size_t(keys.magicQuoted.size());
        std::string head;
        magic = source.ReadLong([&](std::string_view piece) {
            head.append(piece.substr(0, most + 1 - std::min(head.size(), most + 1)));
            return head.size() <= most;
        }) && (Equals(head, keys.magic) || Equals(head, keys.magicQuoted));
    }
    if (!magic)
        return false; // no first line, or not the magic one: not a data file

    // Header: the time factor is taken from the first interval entry of the header list.
    // Only the first three fields of a header line are ever looked at; they
    // point into the line unless unquoting had to copy them. Of a long line,
    // only their first bytes are kept (enough for a key or a message), and a
    // short text with their number.
    struct HeaderField {
        std::string_view shown;  // for keys and messages
        std::string_view number; // for the strict readers
    };
    std::vector<HeaderField> headerFields;
    std::array<std::string, 3> unquotedFields;
    std::vector<LongField> longFields;
    // The cells of the long line just read, and their numbers when asked for; how many.
    const auto longCells = [&](GridStore::LongCells &cells, double *numbers) {
        int placed = 0;
        for (const LongField &f : longFields) {
            if (!f.cell || placed >= GridStore::kMaxCols)
                continue;
            if (numbers) {
                const auto v = ParseNumber(f.number);
                numbers[placed] = v ? *v : std::numeric_limits<double>::quiet_NaN();
            }
            cells[size_t(placed++)] = f.kept;
        }
        return placed;
    };
    std::optional<double> timeFactor;
    std::optional<long long> announcedRows; // as the file wrote it, before any cap
    // The arrays of a load of `rows` rows, made before its data, in the space its size calls for.
    const auto prepare = [&](int rows) {
        grid.PrepareLoad(rows, ChooseColumnSpace(GridStore::BlockBytes(size_t(rows)), options.columns,
                                                 options.memoryFigures));
    };
    // The waveform count narrows the grid, which drops cells of the earlier
    // recording: it waits until the rows are sure to fit, and is applied however
    // the header ends otherwise.
    struct Columns {
        GridStore &g;
        int pending = -1; // columns to set, or none
        bool refused = false;
        void Apply()
        {
            if (pending >= 0)
                g.SetColCount(std::exchange(pending, -1));
        }
        ~Columns()
        {
            if (!refused)
                Apply();
        }
    } columns{grid};
    bool dataStarts = false;
    while (!dataStarts) {
        headerFields.clear();
        const bool whole = source.Next(line);
        if (whole) {
            fields::SplitFields(line.begin, line.end, [&](std::string_view f) {
                const size_t i = headerFields.size();
                if (i >= unquotedFields.size())
                    return;
                if (f.data() < line.begin || f.data() >= line.end)
                    f = unquotedFields[i].assign(f);
                headerFields.push_back({f, f});
            });
        } else if (source.AtLongLine()) {
            // Only the names line keeps its cells, as many as the grid will have columns.
            LongLineOptions o;
            o.cells = columns.pending >= 0 ? columns.pending : grid.ColCount();
            o.spill = &grid.Spill(spillDir, options.memoryFigures);
            o.keepCells = [&](const LongField &key) { return Equals(key.head, keys.names); };
            ReadLongLine(source, o, longFields);
            for (size_t i = 0; i < longFields.size() && i < unquotedFields.size(); ++i)
                headerFields.push_back({longFields[i].head, longFields[i].number});
        } else {
            throw QmvError(QStringLiteral("データファイルがヘッダの途中で終わっています（\"ﾃﾞｰﾀ:\" の行がありません）。"));
        }
        if (headerFields.empty())
            continue;
        const std::string_view key = headerFields[0].shown;
        if (Equals(key, keys.trigger)) {
            if (headerFields.size() < 3)
                throw QmvError(QStringLiteral("\"ﾄﾘｶﾞ日時:\" の行には日付と時刻が必要です。"));
            // Shown in a list: a field of megabytes would take the window minutes to lay out.
            target.AddHeaderLine(QStringLiteral("測定日=%1").arg(Quoted(headerFields[1].shown)));
            target.AddHeaderLine(QStringLiteral("トリガ時間=%1").arg(Quoted(headerFields[2].shown)));
        } else if (Equals(key, keys.interval)) {
            const HeaderField text = headerFields.size() > 1 ? headerFields[1] : HeaderField{};
            const auto v = ParseNumber(text.number);
            if (!v)
                NotANumber(text.shown);
            target.AddHeaderLine(QStringLiteral("周波数(s)=%1").arg(*v, 0, 'f', 2));
            target.SetSampleInterval(*v);
            if (!timeFactor)
                timeFactor = *v;
        } else if (Equals(key, keys.waveCount)) {
            const HeaderField text = headerFields.size() > 1 ? headerFields[1] : HeaderField{};
            const auto n = ParseInteger(text.number);
            if (!n || *n < 0)
                throw QmvError(QStringLiteral("波形数 '%1' は有効な数ではありません。").arg(Quoted(text.shown)));
            if (*n > kWaveformLimit)
                target.ShowMessage(QStringLiteral("波形数は") + QString::number(kWaveformLimit)
                                   + QStringLiteral("以下である必要があります"));
            columns.pending = int(std::min<long long>(*n, kWaveformLimit)) + 1;
        } else if (Equals(key, keys.rowCount)) {
            const HeaderField text = headerFields.size() > 1 ? headerFields[1] : HeaderField{};
            const auto n = ParseInteger(text.number);
            if (!n || *n < 0)
                throw QmvError(QStringLiteral("データ数 '%1' は有効な数ではありません。").arg(Quoted(text.shown)));
            // No more rows than the rest of the file can hold lines: the load stops at its end anyway.
            announcedRows = *n;
            const long long rows = std::min({*n, source.BytesLeft() + 1, (long long)(INT_MAX - 1)});
            // Every row takes its place in the column arrays when the data
            // starts, beside the earlier recording: refused here, the grid keeps that.
            columns.refused = true;
            prepare(int(rows) + 1);
            columns.refused = false;
            columns.Apply();
            grid.SetRowCount(int(rows) + 1);
        } else if (Equals(key, keys.names)) {
            columns.Apply();
            if (whole) {
                double unused;
                grid.FillRow(0, line.begin, line.end, false, unused);
            } else {
                GridStore::LongCells cells{};
                const int placed = longCells(cells, nullptr);
                grid.FillLongRow(0, cells, placed);
            }
            for (int n = 1; n < grid.ColCount(); ++n) {
                const bool visible = n < int(table.size()) ? table[size_t(n)].Visible : true;
                target.AddChannelItem(QStringLiteral("W%1: %2").arg(n).arg(grid.CellShown(n, 0)), visible);
            }
        }
        dataStarts = Equals(key, keys.dataStart) || Equals(key, keys.dataStartIndented);
    }
    columns.Apply();

    if (!timeFactor)
        throw QmvError(QStringLiteral("ヘッダに \"ｲﾝﾀｰﾊﾞﾙ(s):\" の行がないため、時間を計算できません。"));
    table[0].FPower = *timeFactor;

    const int rows = grid.RowCount();
    if (!grid.LoadPrepared(rows))
        prepare(rows);
    grid.BeginData(rows, *timeFactor);
    // However the data lines end, rows the load did not reach keep what they held.
    struct EndData {
        GridStore &g;
        bool cut = false;
        ~EndData() { g.EndData(cut); }
    } endData{grid};

    const qint64 total = in.isSequential() ? 0 : in.size();
    BlockReader reader(grid, options.parallel ? options.minParallelBytes : -1);
    // The row of a line too long to hold.
    const auto readLongRow = [&]() -> BlockReader::End {
        LongLineOptions o;
        o.cells = grid.ColCount();
        o.spill = &grid.Spill(spillDir, options.memoryFigures);
        o.progress = [&] { return target.Progress(source.Consumed(), total); };
        if (!ReadLongLine(source, o, longFields))
            return BlockReader::End::Stopped;
        GridStore::LongCells cells{};
        std::array<double, GridStore::kMaxCols> numbers{};
        const int placed = longCells(cells, numbers.data());
        GridStore::RowWriter w(grid);
        w.PlaceLongRow(grid.NextRow(), cells, numbers.data(), placed);
        grid.Commit(w);
        return w.Failed() ? BlockReader::End::Failed : BlockReader::End::Read;
    };
    const auto notANumberAt = [&](int i) {
        return QmvError(
            QStringLiteral("データの %1 行目: '%2' は有効な数値ではありません。").arg(i).arg(grid.CellShown(0, i)));
    };
    while (grid.NextRow() < rows) {
        const char *p = source.Pos();
        const char *end = source.CompleteEnd();
        const int next = grid.NextRow();
        if (p == end && source.AtLongLine()) {
            const BlockReader::End how = readLongRow();
            if (how == BlockReader::End::Stopped) {
                endData.cut = true;
                return true;
            }
            if (how == BlockReader::End::Failed)
                throw notANumberAt(next);
            continue;
        }
        if (p == end)
            throw QmvError(QStringLiteral("データ行が足りません。%1 行の予定が %2 行で終わっています。")
                               .arg(announcedRows.value_or(rows - 1))
                               .arg(next - 1));
        const qint64 before = source.Consumed();
        if (!target.Progress(before, total)) {
            endData.cut = true;
            return true;
        }
        const double blockBytes = double(end - p);
        BlockReader::End how = BlockReader::End::Read;
        // On two threads, the second also reads the next block meanwhile.
        source.SetPos(reader.Read(
            p, end, rows, [&](double share) { return target.Progress(before + qint64(share * blockBytes), total); },
            how, [&] { source.ReadAhead(); }));
        if (how == BlockReader::End::Stopped) {
            endData.cut = true;
            return true;
        }
        if (how == BlockReader::End::Failed)
            throw notANumberAt(grid.NextRow() - 1);
    }
    return true;
}
