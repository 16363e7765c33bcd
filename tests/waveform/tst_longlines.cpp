// Lines too long to hold are read a piece at a time: the fields and lines
// they give are those of reading them whole, wherever the pieces are cut.

#include "FieldSplitter.h"
#include "FieldStream.h"
#include "LineSource.h"
#include "QmvError.h"
#include "SpillFile.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <string>
#include <vector>

namespace {

using Fields = std::vector<std::string>;

// The reference result: the line split in one call, which every piecewise split below must equal.
Fields Whole(const QByteArray &line)
{
    Fields out;
    fields::SplitFields(line.constData(), line.constData() + line.size(),
                        [&](std::string_view f) { out.emplace_back(f); });
    return out;
}

// Collects what FieldStream sends and checks the order of its calls. A Begin inside an open field,
// a run outside a field, an empty run or an End with no open field each set fault. Each later
// breach overwrites an earlier one.
struct Collect : fields::FieldStream::Sink {
    Fields out;
    bool open = false;
    QString fault;
    void Begin() override
    {
        if (open)
            fault = QStringLiteral("a field began inside another");
        // A field starts as an empty string, so a field with no bytes, like the middle one of
        // "1,,0.7", is still counted.
        out.emplace_back();
        open = true;
    }
    void Bytes(std::string_view run) override
    {
        if (!open || run.empty())
            fault = QStringLiteral("bytes outside a field, or none");
        else
            out.back().append(run);
    }
    void End() override
    {
        if (!open)
            fault = QStringLiteral("a field ended twice");
        open = false;
    }
};

// Feeds the line as pieces that end at each cut, then the rest of the line, then calls Finish. The
// cuts must rise and stay within 0..size. Equal neighbouring cuts give an empty piece: "a,b" with
// cuts {1,1} gives "a", "" and ",b".
Fields Streamed(const QByteArray &line, const std::vector<int> &cuts, QString &fault)
{
    Collect sink;
    fields::FieldStream stream(sink);
    int at = 0;
    for (int cut : cuts) {
        stream.Add(std::string_view(line.constData() + at, size_t(cut - at)));
        at = cut;
    }
    stream.Add(std::string_view(line.constData() + at, size_t(line.size() - at)));
    stream.Finish();
    // A field still open after Finish is reported in place of any fault found earlier.
    fault = sink.open ? QStringLiteral("a field left open") : sink.fault;
    return sink.out;
}

// Random lines of the bytes the splitter treats apart.
QByteArray RandomLine(QRandomGenerator &rng)
{
    // sizeof counts all 13 entries, the explicit zero byte too, so lines can hold zero bytes.
    static const char alphabet[] = {'a', '1', ',', '"', ' ', '\t', '\x81', '\x82', '\xe0', '\xa0', '.', '-', '\0'};
    QByteArray line;
    // Lengths are 0 to 39, so empty lines are drawn as well.
    const int n = int(rng.bounded(0, 40));
    for (int i = 0; i < n; ++i)
        line += alphabet[rng.bounded(int(sizeof alphabet))];
    return line;
}

// Lines as the whole text gives them, each with the bytes of its break.
QList<QByteArray> WholeLines(const QByteArray &text)
{
    QList<QByteArray> out;
    // Text from the first zero byte on is dropped, so no line is expected past a zero byte.
    QByteArray t = text.left(text.indexOf('\0') < 0 ? text.size() : text.indexOf('\0'));
    const char *p = t.constData();
    const char *end = p + t.size();
    while (p < end) {
        const fields::Line l = fields::NextLine(p, end);
        out << QByteArray(l.begin, int(l.end - l.begin));
        // The loop relies on NextLine always moving next forward, or it would never end.
        p = l.next;
    }
    return out;
}

} // namespace

class TestLongLines : public QObject {
    Q_OBJECT
private slots:
    void fieldsAsSplit_data();
    void fieldsAsSplit();
    void randomFieldsAsSplit();
    void linesAsWhole_data();
    void linesAsWhole();
    void spillFile();
};

void TestLongLines::fieldsAsSplit_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("commas") << QByteArray("1,0.5,,0.7");
    QTest::newRow("blanks") << QByteArray("  a b\tc ,  d , ");
    QTest::newRow("leading and trailing commas") << QByteArray(",a,,");
    QTest::newRow("quoted") << QByteArray("\"a,b\",c,\"x\"\"y\",\"\"\"\"");
    QTest::newRow("unclosed quote") << QByteArray("x,\"ab c");
    QTest::newRow("quote then text") << QByteArray("\"ab\"cd,\"e\" ,f");
    QTest::newRow("quote closing the line") << QByteArray("a,\"b\"");
    QTest::newRow("doubled quote closing the line") << QByteArray("a,\"b\"\"");
    QTest::newRow("lead byte before a comma") << QByteArray("\x81,x,y");
    QTest::newRow("lead byte before a quote") << QByteArray("\"\x81\"x\",y");
    QTest::newRow("lead byte ends the line") << QByteArray("ab,c\x81");
    QTest::newRow("lead byte ends a quoted line") << QByteArray("\"c\x81");
    QTest::newRow("double-byte text") << QByteArray("\x94\x67\x8c\x60\x96\xbc:,\x82\xa0\x82\xa2");
    QTest::newRow("zero byte as a blank") << QByteArray("a\0b", 3);
    QTest::newRow("only blanks") << QByteArray("   \t ");
    QTest::newRow("empty") << QByteArray();
}

// Every cut of the line into two and three pieces, and byte by byte.
void TestLongLines::fieldsAsSplit()
{
    QFETCH(QByteArray, line);
    const Fields want = Whole(line);
    // The empty list streams the line as a single piece.
    std::vector<std::vector<int>> cutsList{{}};
    // a reaches line.size(), so an empty last piece is tried, and b starting at a tries an empty
    // middle piece. A 3-byte line gives 1 + 4 + 10 = 15 lists before the byte-by-byte one.
    for (int a = 0; a <= line.size(); ++a) {
        cutsList.push_back({a});
        for (int b = a; b <= line.size(); ++b)
            cutsList.push_back({a, b});
    }
    // For lines of zero or one byte this list is empty, which is the same as one piece.
    std::vector<int> everyByte;
    for (int a = 1; a < line.size(); ++a)
        everyByte.push_back(a);
    cutsList.push_back(everyByte);
    for (const auto &cuts : cutsList) {
        QString fault;
        const Fields got = Streamed(line, cuts, fault);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(got, want);
    }
}

void TestLongLines::randomFieldsAsSplit()
{
    // The fixed seed makes the 3000 lines the same on every run, so a failure can be repeated.
    QRandomGenerator rng(7);
    for (int i = 0; i < 3000; ++i) {
        const QByteArray line = RandomLine(rng);
        std::vector<int> cuts;
        // The first cut is at 0, so the first piece is always empty; after that, cuts are 1 to 5
        // bytes apart.
        for (int at = 0; at < line.size(); at += int(rng.bounded(1, 6)))
            cuts.push_back(at);
        QString fault;
        const Fields got = Streamed(line, cuts, fault);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // On a mismatch, the line is printed as hex so it can be reproduced.
        QVERIFY2(got == Whole(line), line.toHex().constData());
    }
}

void TestLongLines::linesAsWhole_data()
{
    QTest::addColumn<QByteArray>("text");
    // These lengths are above the bounds of 1, 5 and 64, and 300 is also above 200.
    const QByteArray longA(300, 'a');
    const QByteArray longB(170, 'b');
    QTest::newRow("CR LF") << QByteArray("short\r\n" + longA + "\r\nx\r\n" + longB + "\r\n");
    QTest::newRow("LF and lone CR") << QByteArray(longA + "\n" + longB + "\rshort\r" + longA);
    QTest::newRow("no break at the end") << QByteArray("x\r\n" + longA);
    QTest::newRow("empty lines between") << QByteArray(longA + "\r\n\r\n\n" + longB + "\r\r\n");
    QTest::newRow("zero byte in a long line") << QByteArray(longA + "\r\n" + longB + '\0' + "after");
    QTest::newRow("zero byte after a CR") << QByteArray(longA + "\r" + '\0' + "\nafter");
    QTest::newRow("only a long line") << longA;
}

// Lines come out the same, long or not, whatever the block and the bound;
// the long ones through ReadLong, in pieces no longer than the buffers hold.
void TestLongLines::linesAsWhole()
{
    QFETCH(QByteArray, text);
    const QList<QByteArray> want = WholeLines(text);
    // Every block size is tried with every bound: 30 runs for each row.
    for (qint64 block : {1, 2, 3, 7, 64, 1000}) {
        for (qint64 bound : {1, 5, 64, 200, 1 << 20}) {
            QBuffer in(&text);
            in.open(QIODevice::ReadOnly);
            LineSource source(in, block, bound);
            QList<QByteArray> got;
            int longOnes = 0;
            for (;;) {
                fields::Line l{};
                // Next returning true gives a whole line. When it returns false, AtLongLine tells
                // a line too long for the bound from the end of the text.
                if (source.Next(l)) {
                    got << QByteArray(l.begin, int(l.end - l.begin));
                    continue;
                }
                if (!source.AtLongLine())
                    break;
                ++longOnes;
                QByteArray line;
                // The callback returns true to ask for every piece, and ReadLong must report
                // success.
                QVERIFY(source.ReadLong([&](std::string_view piece) {
                    line.append(piece.data(), qsizetype(piece.size()));
                    return true;
                }));
                got << line;
                QVERIFY(source.Consumed() <= text.size());
            }
            const QByteArray where = "block " + QByteArray::number(block) + ", bound " + QByteArray::number(bound);
            QVERIFY2(got == want, where);
            // Bound 1 with blocks under 64 must take the long path at least once. A bound of 1 <<
            // 20 is above every line here, so that path must never be taken.
            if (bound == 1 && block < 64)
                QVERIFY2(longOnes > 0, where);
            if (bound == 1 << 20)
                QVERIFY2(longOnes == 0, where);
        }
    }
}

void TestLongLines::spillFile()
{
    QTemporaryDir dir;
    const QString notAFolder = QDir(dir.path()).filePath(QStringLiteral("file"));
    {
        // A plain file at this path, so that a folder below it can never be made.
        QFile f(notAFolder);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // A folder where no file can be made keeps the bytes in memory instead.
    for (const QString &where : {dir.path(), notAFolder}) {
        SpillFile spill(where);
        // 3 << 20 is 3 MiB, so Size is that plus the 6 bytes of "abc" and "xyz".
        const std::string big(3 << 20, 'q');
        spill.Append("abc");
        spill.Append(big);
        spill.Append("xyz");
        QCOMPARE(spill.Size(), big.size() + 6);
        std::string scratch;
        QCOMPARE(spill.Read({0, 3}, 100, scratch), std::string_view("abc"));
        // Read takes {offset, length} and a cap, and the result is cut to the cap of 5 bytes.
        QCOMPARE(spill.Read({3, big.size()}, 5, scratch), std::string_view("qqqqq"));
        QCOMPARE(spill.Read({big.size() + 3, 3}, 100, scratch), std::string_view("xyz"));
        std::string joined;
        int pieces = 0;
        // Offset 2 with length big.size() + 2 covers "c", all of big and "x"; a range this long
        // must come back in more than one piece.
        spill.ForEachPiece({2, big.size() + 2}, [&](std::string_view p) {
            joined.append(p);
            ++pieces;
        });
        QCOMPARE(joined, "c" + big + "x");
        QVERIFY(pieces > 1);
        // The folder stays empty: the file has no name.
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"file"});
    }
    // Without a file, memory is looked at before it is taken.
    SpillFile tight(notAFolder, [] { return MemoryFigures{kMemoryReserve + (1 << 20), std::nullopt}; });
    // The figures give kMemoryReserve plus 1 MiB and no cgroup figure. The 1000 bytes fit, the
    // next 2 MiB are refused with QmvError, and Size shows the failed Append kept the earlier
    // bytes.
    tight.Append(std::string(1000, 'a'));
    QString error;
    try {
        tight.Append(std::string(2 << 20, 'b'));
    } catch (const QmvError &e) {
        error = e.Message();
    }
    // The message begins with the fixed text, followed by the folder in native separators.
    QVERIFY2(error.startsWith(QStringLiteral("メモリが足りません。") + QDir::toNativeSeparators(notAFolder)),
             qPrintable(error));
    QCOMPARE(tight.Size(), 1000u);
}

// The tests run without an application object.
QTEST_APPLESS_MAIN(TestLongLines)
#include "tst_longlines.moc"
