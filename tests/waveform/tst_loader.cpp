/*
 * Checks the recording loader end to end: how lines are cut and split into fields, how header
 * lines fill the window and the time factor, how data rows are placed into a GridStore, what a
 * failing load leaves behind, and that numbers parsed once are shared and exact. Recorder keeps
 * every call a load makes on its LoadTarget. Load bundles a grid, a channel table and a Recorder,
 * and turns a thrown QmvError into a message so each test can inspect the partial state
 * afterwards. Block sizes are varied so line breaks and zero bytes fall on block boundaries.
 */
#include "DataFileLoader.h"
#include "FieldSplitter.h"
#include "GridStore.h"
#include "NumberText.h"
#include "QmvError.h"
#include "TestFiles.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <bit>

using testfiles::Bytes;
using testfiles::kMagic;
using testfiles::Recording;

namespace {

// Records everything a load hands to the window.
struct Recorder : LoadTarget {
    QString fileName;
    // Starts at -1 so a test can see that SetSampleInterval was never called.
    double interval = -1;
    QStringList header;
    QStringList items;
    QList<bool> checks;
    QStringList messages;
    void SetDataFileName(const QString &p) override { fileName = p; }
    void SetSampleInterval(double s) override { interval = s; }
    void AddHeaderLine(const QString &t) override { header << t; }
    void AddChannelItem(const QString &t, bool c) override
    {
        items << t;
        checks << c;
    }
    void ShowMessage(const QString &t) override { messages << t; }
};

// Holds the whole state of a load; Run may be called again on the same object to test reloads.
struct Load {
    GridStore grid;
    TChannelTable table{};
    Recorder rec;
    bool loaded = false;
    QString error;

    // Loads the bytes from memory under a fixed path, with a default block of 4 << 20 = 4194304
    // bytes. When QmvError is thrown, loaded keeps its earlier value and error is set. error is
    // never cleared, so a reused Load still shows an earlier failure.
    void Run(QByteArray bytes, qint64 blockSize = 4 << 20)
    {
        try {
            QBuffer in(&bytes);
            in.open(QIODevice::ReadOnly);
            loaded = LoadWaveform(QStringLiteral("/data/rec.PRN"), in, grid, table, rec, blockSize);
        } catch (const QmvError &e) {
            error = e.Message();
        }
    }
    // Row 0 holds the waveform names and data rows start at 1; column 0 is the time, and the
    // waveforms follow from column 1.
    QString Cell(int c, int r) const { return grid.Cells(c, r); }
};

QStringList Split(const QByteArray &line)
{
    QStringList out;
    // Each field arrives as raw bytes and is decoded from code page 932, so rows can be compared
    // as text.
    fields::SplitFields(line.constData(), line.constData() + line.size(),
                        [&](std::string_view f) { out << cp932::Decode(f); });
    return out;
}

} // namespace

class TestLoader : public QObject {
    Q_OBJECT
private slots:
    void splitFields_data();
    void splitFields();
    void lineEnds_data();
    void lineEnds();
    void nextLine_data();
    void nextLine();
    void slowRowsWithEveryLineEnd_data();
    void slowRowsWithEveryLineEnd();
    void wholeRecording();
    void magicLine_data();
    void magicLine();
    void placementLeavesNoGaps();
    void tooManyWaveforms();
    void headerKeysInFileOrder();
    void intervalKeepsFullPrecision();
    void quotedHeaderAndData();
    void failures_data();
    void failures();
    void zeroByteEndsText();
    void hugeAnnouncedRowCount();
    void shortFileQuotesAnnouncedCount_data();
    void shortFileQuotesAnnouncedCount();
    void withoutNamesLine();
    void reloadReplacesAndKeeps();
    void readsFromDisk();
    void gridStoreEdges();
    void numbersAreReadOnceAndShared();
    void plainTextsComeBackExactly_data();
    void plainTextsComeBackExactly();
    void randomDecimalsReadExactly();
};

void TestLoader::splitFields_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("commas") << QByteArray("1,0.5,,0.7") << QStringList{"1", "0.5", "", "0.7"};
    QTest::newRow("blanks separate") << QByteArray("a b\tc") << QStringList{"a", "b", "c"};
    // Blanks next to a comma join it as one separator, and a trailing comma adds no empty field,
    // while a leading one does.
    QTest::newRow("blanks around comma") << QByteArray("  a , b ,") << QStringList{"a", "b"};
    QTest::newRow("leading comma") << QByteArray(",a") << QStringList{"", "a"};
    QTest::newRow("quoted comma") << QByteArray("\"a,b\",c") << QStringList{"a,b", "c"};
    QTest::newRow("doubled quote") << QByteArray("\"a\"\"b\",c") << QStringList{"a\"b", "c"};
    // An unclosed quote runs to the end of the line, with the blank inside it kept.
    QTest::newRow("unclosed quote") << QByteArray("x,\"ab c") << QStringList{"x", "ab c"};
    QTest::newRow("quoted blanks kept") << QByteArray("\"  d\"") << QStringList{"  d"};
    QTest::newRow("text after quote") << QByteArray("\"ab\"cd") << QStringList{"ab", "cd"};
    QTest::newRow("empty") << QByteArray("") << QStringList{};
    // A lead byte takes the next byte with it, even a comma.
    QTest::newRow("double-byte step") << QByteArray("\x81,x,y") << QStringList{cp932::Decode("\x81,x"), "y"};
    // The explicit length 5 keeps both zero bytes; each acts as a separator, and the final one
    // adds no field.
    QTest::newRow("zero byte separates") << QByteArray("a\0b,\0", 5) << QStringList{"a", "b"};
    // The first character's two bytes are read as one, so its second byte ends no field on its
    // own.
    QTest::newRow("0x5C second byte") << cp932::Encode(QStringLiteral("表,示")) << QStringList{"表", "示"};
}

void TestLoader::splitFields()
{
    QFETCH(QByteArray, line);
    QFETCH(QStringList, fields);
    QCOMPARE(Split(line), fields);
}

void TestLoader::lineEnds_data()
{
    QTest::addColumn<QByteArray>("eol");
    QTest::addColumn<qint64>("blockSize");
    // Small blocks put every line break, a CR LF pair too, on a block boundary somewhere.
    for (qint64 block : {qint64(1), qint64(2), qint64(7), qint64(4 << 20)}) {
        QTest::addRow("CR LF, block %lld", block) << QByteArray("\r\n") << block;
        QTest::addRow("LF, block %lld", block) << QByteArray("\n") << block;
        QTest::addRow("CR, block %lld", block) << QByteArray("\r") << block;
    }
}

void TestLoader::lineEnds()
{
    QFETCH(QByteArray, eol);
    QFETCH(qint64, blockSize);
    // Recording writes index i with values 10 * i + channel, so row 4, column 2 reads 32; lines[9]
    // is data row 3.
    QStringList lines = Recording(2, 4);
    lines[9] = QStringLiteral("2,\"q\",22");
    Load l;
    l.Run(Bytes(lines, eol), blockSize);
    QVERIFY2(l.error.isEmpty(), qPrintable(l.error));
    QVERIFY(l.loaded);
    QCOMPARE(l.rec.items, (QStringList{"W1: ch1", "W2: ch2"}));
    // Column 0 is the row's index times the 0.5 s interval: index 2 gives 1.
    QCOMPARE(l.Cell(0, 3), QStringLiteral("1"));
    QCOMPARE(l.Cell(1, 3), QStringLiteral("q"));
    QCOMPARE(l.Cell(2, 3), QStringLiteral("22"));
    QCOMPARE(l.Cell(2, 4), QStringLiteral("32"));
    // The last line needs no line break.
    Load last;
    QByteArray bytes = Bytes(lines, eol);
    // Only the final break is removed, so the last data row ends at the end of the buffer.
    bytes.chop(eol.size());
    last.Run(bytes, blockSize);
    QVERIFY2(last.error.isEmpty(), qPrintable(last.error));
    QCOMPARE(last.Cell(2, 4), QStringLiteral("32"));
}

void TestLoader::nextLine_data()
{
    QTest::addColumn<QByteArray>("buffer");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("rest");
    QTest::newRow("CR LF") << QByteArray("ab\r\ncd\r\n") << QByteArray("ab") << QByteArray("cd\r\n");
    QTest::newRow("LF") << QByteArray("ab\ncd\n") << QByteArray("ab") << QByteArray("cd\n");
    QTest::newRow("CR") << QByteArray("ab\rcd\r") << QByteArray("ab") << QByteArray("cd\r");
    // The first break wins, whichever kind comes later.
    QTest::newRow("CR before LF") << QByteArray("ab\rcd\nef") << QByteArray("ab") << QByteArray("cd\nef");
    QTest::newRow("LF before CR") << QByteArray("ab\ncd\ref") << QByteArray("ab") << QByteArray("cd\ref");
    // LF followed by CR counts as two breaks, so the rest starts with an empty line.
    QTest::newRow("LF CR is two breaks") << QByteArray("ab\n\rcd") << QByteArray("ab") << QByteArray("\rcd");
    QTest::newRow("empty line") << QByteArray("\rcd") << QByteArray("") << QByteArray("cd");
    QTest::newRow("CR last byte") << QByteArray("ab\r") << QByteArray("ab") << QByteArray("");
    QTest::newRow("no break") << QByteArray("a,\"b\"") << QByteArray("a,\"b\"") << QByteArray("");
    // Only CR and LF end a line; tab, VT, FF and SO stay in it.
    QTest::newRow("control bytes are no break") << QByteArray("a\tb\x0b\x0c\x0e\rc") << QByteArray("a\tb\x0b\x0c\x0e")
                                                << QByteArray("c");
}

void TestLoader::nextLine()
{
    QFETCH(QByteArray, buffer);
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, rest);
    const char *b = buffer.constData();
    const fields::Line l = fields::NextLine(b, b + buffer.size());
    QCOMPARE(QByteArray(l.begin, l.end - l.begin), line);
    // line excludes the break, and next points just past it.
    QCOMPARE(QByteArray(l.next, b + buffer.size() - l.next), rest);
}

void TestLoader::slowRowsWithEveryLineEnd_data()
{
    QTest::addColumn<QByteArray>("eol");
    QTest::addColumn<qint64>("blockSize");
    // Blocks of 3 and 64 bytes cut many rows and many breaks across block boundaries.
    for (qint64 block : {qint64(3), qint64(64), qint64(4 << 20)}) {
        QTest::addRow("CR LF, block %lld", block) << QByteArray("\r\n") << block;
        QTest::addRow("LF, block %lld", block) << QByteArray("\n") << block;
        QTest::addRow("CR, block %lld", block) << QByteArray("\r") << block;
    }
}

// Rows that leave the plain-number path, many in a row, are split at the same
// line ends whatever the file breaks its lines with.
void TestLoader::slowRowsWithEveryLineEnd()
{
    QFETCH(QByteArray, eol);
    QFETCH(qint64, blockSize);
    // Each kind leaves the plain-number path in a different way: blanks after commas, quoted
    // fields, an empty field, or a leading plus.
    const QStringList kinds = {QStringLiteral("%1, %2, %3"), QStringLiteral("%1,\"%2\",\"%3\""),
                               QStringLiteral("%1,,%2,%3"), QStringLiteral("%1,+%2,%3")};
    const int rows = 40;
    QStringList lines = Recording(2, rows);
    for (int i = 0; i < rows; ++i)
        lines[7 + i] = kinds[i % kinds.size()].arg(i).arg(i * 10 + 1).arg(i * 10 + 2);
    Load l;
    l.Run(Bytes(lines, eol), blockSize);
    QVERIFY2(l.error.isEmpty(), qPrintable(l.error));
    for (int i = 0; i < rows; ++i) {
        // The plus is kept in the cell text as the file wrote it.
        const QString plus = i % kinds.size() == 3 ? QStringLiteral("+") : QString();
        QCOMPARE(l.Cell(0, i + 1), FormatNumberQ(i * 0.5));
        QCOMPARE(l.Cell(1, i + 1), plus + QString::number(i * 10 + 1));
        QCOMPARE(l.Cell(2, i + 1), QString::number(i * 10 + 2));
    }
}

void TestLoader::wholeRecording()
{
    Load l;
    // Table entries follow grid columns, with entry 0 being the time, so hiding entry 2 unchecks
    // the second waveform.
    l.table[2].Visible = false;
    l.Run(Bytes(Recording(3, 3)));
    QVERIFY2(l.error.isEmpty(), qPrintable(l.error));
    QCOMPARE(l.rec.fileName, QStringLiteral("/data/rec.PRN"));
    // Header entries are shown as key=value, with the interval given two decimals.
    QCOMPARE(l.rec.header, (QStringList{"測定日=2026/12/01", "トリガ時間=10:15:30", "周波数(s)=0.50"}));
    QCOMPARE(l.rec.interval, 0.5);
    QCOMPARE(l.table[0].FPower, 0.5);
    // Four columns are the time plus three waveforms; four rows are the names row plus three data
    // rows.
    QCOMPARE(l.grid.ColCount(), 4);
    QCOMPARE(l.grid.RowCount(), 4);
    QCOMPARE(l.rec.items, (QStringList{"W1: ch1", "W2: ch2", "W3: ch3"}));
    QCOMPARE(l.rec.checks, (QList<bool>{true, false, true}));
    QCOMPARE(l.Cell(0, 0), QStringLiteral("波形名:"));
    QCOMPARE(l.Cell(3, 0), QStringLiteral("ch3"));
    // Time indices 0, 1, 2 at 0.5 s; values stay as the file wrote them.
    QCOMPARE(l.Cell(0, 1), QStringLiteral("0"));
    QCOMPARE(l.Cell(0, 2), QStringLiteral("0.5"));
    QCOMPARE(l.Cell(0, 3), QStringLiteral("1"));
    QCOMPARE(l.Cell(1, 3), QStringLiteral("21"));
    QVERIFY(l.rec.messages.isEmpty());
}

void TestLoader::magicLine_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<bool>("accepted");
    // Only the exact magic line encoded as code page 932, bare or quoted, is accepted; blanks, a
    // comma or UTF-8 reject it.
    const QByteArray magic = cp932::Encode(kMagic);
    QTest::newRow("plain") << magic << true;
    QTest::newRow("quoted") << '"' + magic + '"' << true;
    QTest::newRow("trailing comma") << magic + ',' << false;
    QTest::newRow("trailing blank") << magic + ' ' << false;
    QTest::newRow("leading blank") << ' ' + magic << false;
    QTest::newRow("utf-8") << kMagic.toUtf8() << false;
    QTest::newRow("other text") << QByteArray("time,v1,v2") << false;
}

void TestLoader::magicLine()
{
    QFETCH(QByteArray, first);
    QFETCH(bool, accepted);
    QStringList lines = Recording(2, 2);
    // Drops Recording's own first line so that the row's line takes its place.
    lines.removeFirst();
    Load l;
    l.Run(first + "\r\n" + Bytes(lines));
    QVERIFY2(l.error.isEmpty(), qPrintable(l.error));
    // A rejected first line is no error; the load only reports false.
    QCOMPARE(l.loaded, accepted);
    // The file is named either way; only a data file fills anything.
    QCOMPARE(l.rec.fileName, QStringLiteral("/data/rec.PRN"));
    QCOMPARE(l.rec.header.isEmpty(), !accepted);
    QCOMPARE(l.Cell(1, 0).isEmpty(), !accepted);
}

void TestLoader::placementLeavesNoGaps()
{
    QStringList lines = Recording(3, 2);
    // Index 1 gives time 0.5. The empty field is skipped, so 0.5 and 0.7 fill columns 1 and 2, and
    // column 3 stays empty.
    lines[lines.size() - 2] = QStringLiteral("1,0.5,,0.7");
    // The three waveforms take 1, 2 and 3; the extra 4, 5 and 6 go nowhere.
    lines[lines.size() - 1] = QStringLiteral("2,1,2,3,4,5,6");
    Load l;
    l.Run(Bytes(lines));
    QVERIFY2(l.error.isEmpty(), qPrintable(l.error));
    QCOMPARE(l.Cell(0, 1), QStringLiteral("0.5"));
    QCOMPARE(l.Cell(1, 1), QStringLiteral("0.5"));
    QCOMPARE(l.Cell(2, 1), QStringLiteral("0.7"));
    QCOMPARE(l.Cell(3, 1), QString());
    // Values beyond the last waveform are dropped.
    QCOMPARE(l.Cell(3, 2), QStringLiteral("3"));
    QCOMPARE(l.Cell(4, 2), QString());
}

void TestLoader::tooManyWaveforms()
{
    Load l;
    l.Run(Bytes(Recording(20, 2)));
    QVERIFY2(l.error.isEmpty(), qPrintable(l.error));
    // Twenty waveforms are announced but only 16 are loaded, with a message and no error.
    QCOMPARE(l.rec.messages, QStringList{QStringLiteral("波形数は16以下である必要があります")});
    QCOMPARE(l.grid.ColCount(), 17);
    QCOMPARE(l.rec.items.size(), 16);
    QCOMPARE(l.rec.items.last(), QStringLiteral("W16: ch16"));
    // Row 2 is index 1, so waveform 16 reads 10 + 16 = 26.
    QCOMPARE(l.Cell(16, 2), QStringLiteral("26"));
}

void TestLoader::headerKeysInFileOrder()
{
    const QStringList lines = {kMagic,
                               QStringLiteral("ｲﾝﾀｰﾊﾞﾙ(s):,2"),
                               QStringLiteral("その他:,無視"),
                               QStringLiteral("ﾄﾘｶﾞ日時:,2026/01/02,03:04:05"),
                               QStringLiteral("ｲﾝﾀｰﾊﾞﾙ(s):,0.25"),
                               QStringLiteral("波形数:,1"),
                               QStringLiteral("ﾃﾞｰﾀ数:,2"),
                               QStringLiteral("波形名:,A"),
                               QStringLiteral("ﾃﾞｰﾀ:"),
                               QStringLiteral("0,1"),
                               QStringLiteral("1,2"),
                               QStringLiteral("anything after the data is ignored")};
    Load l;
    l.Run(Bytes(lines));
    QVERIFY2(l.error.isEmpty(), qPrintable(l.error));
    // Entries keep file order, and the interval appears twice; the unknown key gives no entry.
    QCOMPARE(l.rec.header, (QStringList{"周波数(s)=2.00", "測定日=2026/01/02", "トリガ時間=03:04:05",
                                        "周波数(s)=0.25"}));
    // The first interval entry gives the time factor; the last line read sets the interval.
    QCOMPARE(l.table[0].FPower, 2.0);
    QCOMPARE(l.rec.interval, 0.25);
    // Row 2 is index 1 times the factor 2 from the first interval line, not 0.25.
    QCOMPARE(l.Cell(0, 2), QStringLiteral("2"));
}

void TestLoader::intervalKeepsFullPrecision()
{
    // The list shows two decimals; times use the interval as the file gives it.
    Load l;
    l.Run(Bytes(Recording(1, 4, QStringLiteral("0.001"))));
    QVERIFY2(l.error.isEmpty(), qPrintable(l.error));
    // 0.001 shows as 0.00 in the list, yet row 4, index 3, reads 3 * 0.001 = 0.003.
    QCOMPARE(l.rec.header.last(), QStringLiteral("周波数(s)=0.00"));
    QCOMPARE(l.table[0].FPower, 0.001);
    QCOMPARE(l.Cell(0, 4), QStringLiteral("0.003"));

    Load m;
    m.Run(Bytes(Recording(1, 3, QStringLiteral("0.123"))));
    QCOMPARE(m.rec.header.last(), QStringLiteral("周波数(s)=0.12"));
    // Index 2 times 0.123 gives 0.246.
    QCOMPARE(m.Cell(0, 3), QStringLiteral("0.246"));
}

void TestLoader::quotedHeaderAndData()
{
    const QStringList lines = {QLatin1Char('"') + kMagic + QLatin1Char('"'),
                               QStringLiteral("\"ｲﾝﾀｰﾊﾞﾙ(s):\",\"1\""),
                               QStringLiteral("\"波形数:\",2"),
                               QStringLiteral("\"ﾃﾞｰﾀ数:\",1"),
                               QStringLiteral("\"波形名:\",\"電圧 \"\"A\"\"\",\"電流,B\""),
                               QStringLiteral("\"  ﾃﾞｰﾀ:\""),
                               QStringLiteral("\"5\",\"1.5\",\"x\"\"y\"")};
    Load l;
    l.Run(Bytes(lines));
    QVERIFY2(l.error.isEmpty(), qPrintable(l.error));
    // Doubled quotes come back single, and a quoted comma stays inside the name.
    QCOMPARE(l.rec.items, (QStringList{"W1: 電圧 \"A\"", "W2: 電流,B"}));
    // The quoted index 5 times the 1 s interval reads 5.
    QCOMPARE(l.Cell(0, 1), QStringLiteral("5"));
    QCOMPARE(l.Cell(1, 1), QStringLiteral("1.5"));
    QCOMPARE(l.Cell(2, 1), QStringLiteral("x\"y"));
}

void TestLoader::failures_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("headerKept");
    QTest::addColumn<int>("rowsFilled"); // data rows whose time cell was written

    const QString trig = QStringLiteral("ﾄﾘｶﾞ日時:,2026/12/01,10:15:30");
    const QString ival = QStringLiteral("ｲﾝﾀｰﾊﾞﾙ(s):,0.5");
    const QString wave = QStringLiteral("波形数:,1");
    const QString rows = QStringLiteral("ﾃﾞｰﾀ数:,3");
    const QString names = QStringLiteral("波形名:,A");
    const QString data = QStringLiteral("ﾃﾞｰﾀ:");
    const QStringList twoDate = {"測定日=2026/12/01", "トリガ時間=10:15:30"};
    const QStringList all = twoDate + QStringList{"周波数(s)=0.50"};

    // A trigger line without the time fails after the interval entry was already added.
    QTest::newRow("trigger with two fields") << QStringList{kMagic, ival, QStringLiteral("ﾄﾘｶﾞ日時:,2026/12/01")}
                                             << QStringList{"周波数(s)=0.50"} << 0;
    QTest::newRow("interval not a number") << QStringList{kMagic, trig, QStringLiteral("ｲﾝﾀｰﾊﾞﾙ(s):,1ms")}
                                           << twoDate << 0;
    QTest::newRow("interval missing value") << QStringList{kMagic, trig, QStringLiteral("ｲﾝﾀｰﾊﾞﾙ(s):")} << twoDate
                                            << 0;
    QTest::newRow("waveform count not a number")
        << QStringList{kMagic, trig, ival, QStringLiteral("波形数:,two")} << all << 0;
    QTest::newRow("negative row count") << QStringList{kMagic, trig, ival, wave, QStringLiteral("ﾃﾞｰﾀ数:,-1")}
                                        << all << 0;
    QTest::newRow("header never ends") << QStringList{kMagic, trig, ival, wave, rows, names} << all << 0;
    // Without an interval line, no data row gets its time, even though the data follow.
    QTest::newRow("no interval line") << QStringList{kMagic, trig, wave, rows, names, data, "0,1", "1,2", "2,3"}
                                      << twoDate << 0;
    // Three rows are announced and two are present: both get a time before the load fails.
    QTest::newRow("fewer data lines") << QStringList{kMagic, trig, ival, wave, rows, names, data, "0,1", "1,2"}
                                      << all << 2;
    // The bad time in the second row stops the load after row 1.
    QTest::newRow("time not a number")
        << QStringList{kMagic, trig, ival, wave, rows, names, data, "0,1", "t1,2", "2,3"} << all << 1;
    QTest::newRow("empty data line") << QStringList{kMagic, trig, ival, wave, rows, names, data, "0,1", "", "2,3"}
                                     << all << 1;
}

void TestLoader::failures()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, headerKept);
    QFETCH(int, rowsFilled);
    Load l;
    l.Run(Bytes(lines));
    QVERIFY(!l.error.isEmpty());
    QCOMPARE(l.rec.header, headerKept);
    // Filled rows carry index times 0.5, and the row just after them has no time number.
    for (int r = 1; r <= rowsFilled; ++r) {
        double t = 0;
        QVERIFY(l.grid.CellNumber(0, r, t));
        QCOMPARE(t, (r - 1) * 0.5);
    }
    double t = 0;
    QVERIFY(!l.grid.CellNumber(0, rowsFilled + 1, t));
}

void TestLoader::zeroByteEndsText()
{
    QByteArray bytes = Bytes(Recording(1, 3));
    Load ok;
    // The explicit length keeps the zero byte; everything after it is ignored, and the load
    // succeeds.
    ok.Run(bytes + QByteArray("\0garbage", 8));
    QVERIFY2(ok.error.isEmpty(), qPrintable(ok.error));

    // Cut inside the last data line: the file now ends one line early.
    bytes.insert(bytes.lastIndexOf("2,"), '\0');
    Load cut;
    cut.Run(bytes);
    QVERIFY(!cut.error.isEmpty());
    QCOMPARE(cut.Cell(1, 2), QStringLiteral("11"));
}

void TestLoader::hugeAnnouncedRowCount()
{
    QStringList lines = Recording(2, 3);
    // lines[4] is the row-count line.
    lines[4] = QStringLiteral("ﾃﾞｰﾀ数:,2000000000");
    const QByteArray bytes = Bytes(lines);
    Load l;
    l.Run(bytes);
    QVERIFY(!l.error.isEmpty());
    // Never more rows than the rest of the file could hold; the three real rows are there.
    QVERIFY(l.grid.RowCount() <= bytes.size() + 2);
    QCOMPARE(l.Cell(2, 3), QStringLiteral("22"));
}

void TestLoader::shortFileQuotesAnnouncedCount_data()
{
    QTest::addColumn<QString>("announced");
    QTest::addColumn<QByteArray>("tail"); // after the three data lines
    QTest::newRow("a few more") << QStringLiteral("5") << QByteArray();
    QTest::newRow("more than the file holds") << QStringLiteral("2000000000") << QByteArray();
    // A count beyond the int range is still quoted as written.
    QTest::newRow("more than a grid holds") << QStringLiteral("9000000000") << QByteArray();
    // Whatever follows a zero byte is no text, however far the blocks have read.
    const QByteArray zero(1, '\0');
    // The 300 trailing breaks would count as lines if the zero byte did not end the text.
    QTest::newRow("zero byte, lines after it")
        << QStringLiteral("2000000000") << zero + "3,31,32\r\n4,41,42\r\n" + QByteArray(300, '\n');
    QTest::newRow("zero byte, a few more") << QStringLiteral("5") << zero + "3,31,32\r\n4,41,42\r\n";
}

void TestLoader::shortFileQuotesAnnouncedCount()
{
    QFETCH(QString, announced);
    QFETCH(QByteArray, tail);
    QStringList lines = Recording(2, 3);
    lines[4] = QStringLiteral("ﾃﾞｰﾀ数:,") + announced;
    const QByteArray bytes = Bytes(lines) + tail;
    // The message quotes the announced count as the file gave it, along with the 3 rows actually
    // read.
    const QString message = QStringLiteral("%1 行の予定が 3 行で終わっています").arg(announced);
    Load whole;
    whole.Run(bytes);
    QVERIFY2(whole.error.contains(message), qPrintable(whole.error));
    QVERIFY(whole.grid.RowCount() <= bytes.size() + 2); // the memory a row count costs stays bounded
    QCOMPARE(whole.Cell(2, 3), QStringLiteral("22"));
    QCOMPARE(whole.Cell(0, 4), QString());
    // The same result read in blocks of any size.
    for (qint64 block : {qint64(1), qint64(2), qint64(7), qint64(64), qint64(bytes.size() - tail.size() + 1)}) {
        Load l;
        l.Run(bytes, block);
        QCOMPARE(l.error, whole.error);
        QCOMPARE(l.grid.RowCount(), whole.grid.RowCount());
        QCOMPARE(l.Cell(2, 3), QStringLiteral("22"));
        QCOMPARE(l.Cell(0, 4), QString());
    }
}

void TestLoader::withoutNamesLine()
{
    QStringList lines = Recording(2, 2);
    // Index 5 is the names line, which follows the row count at index 4.
    lines.removeAt(5);
    Load l;
    l.Run(Bytes(lines));
    QVERIFY2(l.error.isEmpty(), qPrintable(l.error));
    QVERIFY(l.loaded);
    QVERIFY(l.rec.items.isEmpty());
    // The data still load, with no waveform items listed.
    QCOMPARE(l.Cell(1, 2), QStringLiteral("11"));
}

void TestLoader::reloadReplacesAndKeeps()
{
    Load l;
    l.Run(Bytes(Recording(3, 5)));
    QVERIFY2(l.error.isEmpty(), qPrintable(l.error));
    // A non-data file leaves the grid as it was.
    l.Run(QByteArray("not a recording\r\n1,2,3\r\n"));
    QCOMPARE(l.Cell(3, 5), QStringLiteral("43"));
    // A smaller recording drops rows and columns beyond its own.
    l.rec = Recorder{};
    l.Run(Bytes(Recording(1, 2)));
    QVERIFY2(l.error.isEmpty(), qPrintable(l.error));
    QCOMPARE(l.grid.ColCount(), 2);
    // Two columns are the time plus one waveform; three rows are the names row plus two data rows.
    QCOMPARE(l.grid.RowCount(), 3);
    QCOMPARE(l.Cell(1, 2), QStringLiteral("11"));
    QCOMPARE(l.Cell(3, 5), QString());
    // A failing load keeps the previous rows it did not reach.
    QStringList lines = Recording(1, 2);
    lines[4] = QStringLiteral("ﾃﾞｰﾀ数:,2");
    // Two rows are announced, and the second has a bad time.
    lines[lines.size() - 1] = QStringLiteral("bad,1");
    l.Run(Bytes(lines));
    QVERIFY(!l.error.isEmpty());
    // Row 2 now shows the 1 from the line "bad,1", not the 11 that the last load left.
    QCOMPARE(l.Cell(1, 2), QStringLiteral("1"));
}

void TestLoader::readsFromDisk()
{
    QTemporaryDir dir;
    const QString path = testfiles::Write(QDir(dir.path()), QStringLiteral("波形.PRN"), Bytes(Recording(2, 2)));
    GridStore grid;
    TChannelTable table{};
    Recorder rec;
    QVERIFY(LoadWaveformFile(path, grid, table, rec));
    QCOMPARE(rec.fileName, path);
    QCOMPARE(grid.Cells(2, 2), QStringLiteral("12"));

    Recorder missing;
    // A missing file throws, and the target is never given a file name.
    QVERIFY_THROWS_EXCEPTION(QmvError, LoadWaveformFile(dir.filePath("none.PRN"), grid, table, missing));
    QVERIFY(missing.fileName.isEmpty());
}

void TestLoader::gridStoreEdges()
{
    // Four columns and three rows, filled directly without a load.
    GridStore g(4, 3);
    // 70000 bytes: "7," then 69996 x's then ",z", giving three fields in all.
    QByteArray line(70000, 'x');
    line[0] = '7';
    line[1] = ',';
    line[69998] = ',';
    line[69999] = 'z';
    double cell0 = 0;
    // The first field's number comes back in cell0.
    QVERIFY(g.FillRow(1, line.constData(), line.constData() + line.size(), true, cell0));
    QCOMPARE(cell0, 7.0);
    // Fields far into a long line are found whole.
    QCOMPARE(g.Cells(0, 1), QStringLiteral("7"));
    QCOMPARE(g.Cells(1, 1).size(), 69996);
    QCOMPARE(g.Cells(2, 1), QStringLiteral("z"));
    // Column 4 and row 7 lie outside the 4 by 3 grid and read empty.
    QCOMPARE(g.Cells(4, 1), QString());
    QCOMPARE(g.Cells(0, 7), QString());
    double v = 0;
    QVERIFY(!g.CellNumber(2, 1, v));
    // Shrinking empties what falls outside; growing back does not bring it back.
    g.SetColCount(2);
    g.SetColCount(4);
    QCOMPARE(g.Cells(2, 1), QString());
    QCOMPARE(g.Cells(0, 1), QStringLiteral("7"));
    g.SetRowCount(1);
    g.SetRowCount(3);
    QCOMPARE(g.Cells(0, 1), QString());
}

void TestLoader::numbersAreReadOnceAndShared()
{
    QStringList lines = Recording(3, 3);
    // A plus sign, blanks around an exponent, and quotes still give 5, 25 and 3.
    lines[8] = QStringLiteral("1,+5, 2.5e1 ,\"3\"");
    // The empty field is dropped, so -0.25 lands in column 2, x has no number, and column 3 gets
    // nothing.
    lines[9] = QStringLiteral("2,x,,-0.25");
    Load l;
    l.Run(Bytes(lines));
    QVERIFY2(l.error.isEmpty(), qPrintable(l.error));
    double v = 0;
    // The same numbers the strict parser reads from the texts, plain lines or not.
    QVERIFY(l.grid.CellNumber(1, 2, v) && v == 5.0);
    QVERIFY(l.grid.CellNumber(2, 2, v) && v == 25.0);
    QVERIFY(l.grid.CellNumber(3, 2, v) && v == 3.0);
    QVERIFY(!l.grid.CellNumber(1, 3, v));
    QVERIFY(l.grid.CellNumber(2, 3, v) && v == -0.25);
    QVERIFY(!l.grid.CellNumber(3, 3, v));
    QVERIFY(l.grid.CellNumber(0, 3, v) && v == 1.0);
    QCOMPARE(l.Cell(1, 2), QStringLiteral("+5"));

    // Whoever holds a column keeps it as it was when the next file is loaded.
    const auto held = l.grid.ColumnNumbers(3);
    const auto times = l.grid.ColumnNumbers(0);
    QCOMPARE(held[2], 3.0);
    // The next file uses interval 2, so row 2, index 1, gets time 2 in the new column 0.
    QStringList next = Recording(3, 3, QStringLiteral("2"));
    next[8] = QStringLiteral("1,100,200,300");
    l.Run(Bytes(next));
    QCOMPARE(held[2], 3.0);
    // Row 3 had no number in column 3, and the held array keeps that as NaN.
    QVERIFY(std::isnan(held[3]));
    QCOMPARE(times[2], 0.5);
    QVERIFY(l.grid.CellNumber(3, 2, v) && v == 300.0);
    QCOMPARE(l.grid.ColumnNumbers(0)[2], 2.0);
}

void TestLoader::plainTextsComeBackExactly_data()
{
    QTest::addColumn<QString>("text");
    for (const char *t : {"1.50", "-0.0000", "0", "-3", "0.1", "123456789012345", "0.000000000000012", "99999.99999",
                          "+1.5", "1e3", "01.5", ".5", "5.", "1.2345678901234567", "-.25", "1E-7", "0x1"})
        QTest::newRow(t) << QString::fromLatin1(t);
}

void TestLoader::plainTextsComeBackExactly()
{
    QFETCH(QString, text);
    QStringList lines = Recording(2, 1);
    // lines[7] is the only data row; the same text fills both waveforms.
    lines[7] = QStringLiteral("0,") + text + QStringLiteral(",") + text;
    Load l;
    l.Run(Bytes(lines));
    QVERIFY2(l.error.isEmpty(), qPrintable(l.error));
    QCOMPARE(l.Cell(1, 1), text);
    QCOMPARE(l.Cell(2, 1), text);
    double v = 0;
    const auto parsed = ParseNumber(text);
    // A cell has a number exactly when the strict parser accepts the text, and the text comes back
    // unchanged either way.
    QCOMPARE(l.grid.CellNumber(1, 1, v), parsed.has_value());
    if (parsed)
        QCOMPARE(v, *parsed);
}

void TestLoader::randomDecimalsReadExactly()
{
    // The loader's own reading of short decimals must give the strict parser's
    // value to the last bit, and the text back unchanged.
    QRandomGenerator rng(7);
    QStringList lines = Recording(4, 0);
    const int rows = 3000;
    lines[4] = QStringLiteral("ﾃﾞｰﾀ数:,%1").arg(rows);
    QList<QStringList> texts;
    for (int i = 0; i < rows; ++i) {
        QStringList row;
        for (int w = 0; w < 4; ++w) {
            // bounded(1, 9) gives 1 to 8 integer digits, and the decimals bring the total to at
            // most 15 digits; the first digit is 1 to 9.
            const int intDigits = int(rng.bounded(1, 9));
            const int decimals = int(rng.bounded(0, 16 - intDigits));
            QString t = rng.bounded(2) ? QStringLiteral("-") : QString();
            t += QString::number(rng.bounded(1, 10));
            for (int k = 1; k < intDigits; ++k)
                t += QChar(u'0' + rng.bounded(10));
            if (decimals > 0) {
                t += QLatin1Char('.');
                for (int k = 0; k < decimals; ++k)
                    t += QChar(u'0' + rng.bounded(10));
            }
            row << t;
        }
        texts << row;
        // Each data line is its index followed by the four texts.
        lines << QString::number(i) + QLatin1Char(',') + row.join(QLatin1Char(','));
    }
    Load l;
    l.Run(Bytes(lines));
    QVERIFY2(l.error.isEmpty(), qPrintable(l.error));
    for (int i = 0; i < rows; ++i) {
        for (int w = 0; w < 4; ++w) {
            const QString &t = texts[i][w];
            double v = 0;
            QVERIFY(l.grid.CellNumber(w + 1, i + 1, v));
            // Comparing the bit patterns as integers catches a last-bit difference that QCOMPARE's
            // fuzzy comparison of doubles could let pass.
            QCOMPARE(qint64(std::bit_cast<quint64>(v)), qint64(std::bit_cast<quint64>(*ParseNumber(t))));
            QCOMPARE(l.Cell(w + 1, i + 1), t);
        }
    }
}

QTEST_GUILESS_MAIN(TestLoader)
#include "tst_loader.moc"
