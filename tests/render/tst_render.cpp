// The render command run as a program: its command lines and failures, and
// its picture and dump against the real window in the same state.

#include "TestFiles.h"
#include "app/FormFixture.h"

#include "TForm1.h"
#include "Tgw_LineMarker.h"
#include "Tgw_XYPlot.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QListWidget>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>
#include <unistd.h>

namespace {

// Three waveforms, 41 samples 0.05 s apart (0 .. 2 s), crossing zero.
QStringList Waves(int rows = 41)
{
    // Whatever header Recording builds, its fifth line is overwritten with the row count, so the
    // header always agrees with the rows appended below; Waves(5) gives the short file the failure
    // rows of commandLines are cut from.
    QStringList lines = testfiles::Recording(3, 0, QStringLiteral("0.05"));
    lines[4] = QStringLiteral("ﾃﾞｰﾀ数:,%1").arg(rows);
    // Each row is index, 4·sin(0.3·i), a square wave and a ramp. For example, i = 0 gives
    // "0,0.0000,2.5,-1.7000". Rows 0–4 of every ten carry 2.5 and rows 5–9 carry -1.5. The ramp
    // reaches "0.0000" at i = 17.
    for (int i = 0; i < rows; ++i)
        lines << QStringLiteral("%1,%2,%3,%4")
                     .arg(i)
                     .arg(std::sin(i * 0.3) * 4, 0, 'f', 4)
                     .arg(i % 10 < 5 ? 2.5 : -1.5)
                     .arg(i * 0.1 - 1.7, 0, 'f', 4);
    return lines;
}

// Channel 2 red with multiplier 2, channel 3 hidden, the rest as by default.
const QByteArray kSettings = "[Line2]\r\nLineColor=0x000000FF\r\nFPower=2\r\nvisible=1\r\n"
                             "[Line3]\r\nLineColor=0x00FF0000\r\nFPower=1\r\nvisible=0\r\n";

// These bytes sit in out.png before a run, so a run that must not write can be caught replacing or
// truncating the file.
const QByteArray kOldPicture = "an earlier picture";

// code stays -1 when the process times out or does not exit normally, so any QCOMPARE on it then
// fails.
struct Result {
    int code = -1;
    QStringList out;
    QString err;
};

// The built program, without a display: no platform chosen, no X server named.
Result RunRender(const QStringList &args, const QStringList &asUser = {})
{
    // The environment is stripped of the display and runtime-folder variables, so the program must
    // render without a windowing platform.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Nor a session's runtime folder, as for root in a container or a service.
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"})
        env.remove(QLatin1String(name));
    p.setProcessEnvironment(env);
    // With asUser, e.g. {setpriv, ..., "--"}, the first entry is started and the rest precede the
    // render binary and its arguments.
    if (asUser.isEmpty())
        p.start(QStringLiteral(QMV_RENDER_BIN), args);
    else
        p.start(asUser.first(), asUser.mid(1) + QStringList{QStringLiteral(QMV_RENDER_BIN)} + args);
    Result r;
    // Two minutes are allowed. A crash or timeout returns r with code -1 and nothing read.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.code = p.exitCode();
    // SkipEmptyParts drops the piece after the final newline as well as blank lines, so out holds
    // only printed lines.
    r.out = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    // An unreadable or missing file gives an empty array, which never equals kOldPicture.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString Exact(double v)
{
    // 17 significant digits round-trip a double, so the command receives exactly the time the
    // window computed.
    return QString::number(v, 'g', 17);
}

// The first pixel where two pictures differ, for the failure message.
QString FirstDifference(const QImage &a, const QImage &b)
{
    // Pixels are only compared when sizes match, as pixel() on the smaller image would be out of
    // range.
    if (a.size() != b.size())
        return QStringLiteral("sizes %1x%2 and %3x%4").arg(a.width()).arg(a.height()).arg(b.width()).arg(b.height());
    int count = 0;
    QString first;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && count++ == 0)
                first = QStringLiteral("(%1, %2): %3 against %4")
                            .arg(x)
                            .arg(y)
                            .arg(a.pixel(x, y), 8, 16, QLatin1Char('0'))
                            .arg(b.pixel(x, y), 8, 16, QLatin1Char('0'));
    return QStringLiteral("%1 pixels differ, first at %2").arg(count).arg(first);
}

} // namespace

class TestRender : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void commandLines_data();
    void commandLines();
    void readOnlyPlaces_data();
    void readOnlyPlaces();
    void settingsAndChannels();
    void pictureMatchesWindow_data();
    void pictureMatchesWindow();
    void dumpMatchesWindow_data();
    void dumpMatchesWindow();

private:
    // dir_ is replaced in init, so paths point into the current test's own folder.
    QString Path(const QString &name) const { return dir_->filePath(name); }
    QString Write(const QString &name, const QByteArray &bytes) const
    {
        return testfiles::Write(QDir(dir_->path()), name, bytes);
    }
    // The window with the recording open and the settings loaded, as a user
    // gets there; `inFile`: its numbers kept in a cache file, as a recording
    // larger than memory has them, while the command keeps them in memory.
    void OpenInWindow(bool settings, bool inFile = false)
    {
        // The options are set after the form is shown and before LoadDataFile, since they decide
        // where the loaded columns are kept. A memory limit of 0 with a cache folder sends them to
        // a file, which the QCOMPARE then confirms.
        form_ = formfixture::ShowForm();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        if (inFile) {
            form_->DataLoadOptions.columns.dir = Path("cache");
            form_->DataLoadOptions.columns.memoryLimit = 0;
        }
        form_->LoadDataFile(Path("rec.PRN"));
        QCOMPARE(form_->Grid().ColumnsInFile(), inFile);
        // Channels are rebuilt before the settings load, in the order the window is driven through
        // here.
        form_->RebuildAllChannels();
        if (settings)
            form_->LoadSettingsFile(Path("s.qmv"));
        // Any error the loading raised, caught by CatchMessages, fails the test with its text.
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(QLatin1Char('\n'))));
    }

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<TForm1> form_;
    QStringList messages_, errors_;
};

void TestRender::init()
{
    // Each test gets a fresh folder holding the 41-row rec.PRN and s.qmv, so files written or
    // permissions changed by one test do not reach the next.
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    formfixture::CatchMessages(messages_, errors_);
    Write("rec.PRN", testfiles::Bytes(Waves()));
    Write("s.qmv", kSettings);
}

void TestRender::cleanup()
{
    // The form is released here, so every OpenInWindow starts from a newly shown window.
    form_.reset();
    formfixture::ClearDialogHooks();
}

void TestRender::commandLines_data()
{
    // Arguments may hold {rec}, {out}, {qmv} and {dir}, which commandLines replaces with paths in
    // the test folder.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("err");     // part of what stderr says
    // An invalid QSize means no picture is expected, and out.png must still hold kOldPicture byte
    // for byte.
    QTest::addColumn<QSize>("picture"); // the PNG written, or none: the old file stays

    const QString usage = QStringLiteral("usage: qmvozo-render");
    const QStringList out = {"{rec}", "-o", "{out}"};
    // With no --size, the expected picture is 1000x600.
    QTest::newRow("default size") << out << 0 << QString() << QSize(1000, 600);
    QTest::newRow("size") << out + QStringList{"--size", "320x200"} << 0 << QString() << QSize(320, 200);
    QTest::newRow("everything") << out + QStringList{"--size", "64x48", "--settings", "{qmv}", "--from", "0.2", "--to",
                                                       "1.5", "--channels", "3,1", "--dump"}
                                << 0 << QString() << QSize(64, 48);
    // Without -o, nothing may be written, even though the run succeeds.
    QTest::newRow("dump only") << QStringList{"{rec}", "--dump"} << 0 << QString() << QSize();
    QTest::newRow("help") << QStringList{"--help"} << 0 << QString() << QSize();

    // Exit code 2 with the usage text marks a malformed command line; exit code 1, from the rows
    // below, marks a failure while reading or writing files.
    QTest::newRow("nothing") << QStringList() << 2 << usage << QSize();
    QTest::newRow("no output") << QStringList{"{rec}"} << 2 << usage << QSize();
    QTest::newRow("two recordings") << out + QStringList{"{rec}"} << 2 << usage << QSize();
    QTest::newRow("unknown option") << out + QStringList{"--colour"} << 2 << usage << QSize();
    QTest::newRow("option twice") << out + QStringList{"--dump", "--dump"} << 2 << usage << QSize();
    QTest::newRow("value missing") << out + QStringList{"--size"} << 2 << usage << QSize();
    // 320x200 and 64x48 are accepted, but a width of 9, a height of 10001, an upper-case X, a
    // missing side, a negative number or exponent notation are each refused.
    for (const char *size : {"9x600", "1000x10001", "1000X600", "1000x", "x600", "-1x600", "1e3x600"})
        QTest::addRow("size %s", size) << out + QStringList{"--size", size} << 2 << usage << QSize();
    // --from and --to must come together, be plain numbers, and have from strictly below to; nan
    // is refused too.
    const QList<QStringList> ranges = {{"--from", "1"},
                                       {"--to", "1"},
                                       {"--from", "a", "--to", "1"},
                                       {"--from", "0", "--to", "1s"},
                                       {"--from", "1", "--to", "1"},
                                       {"--from", "2", "--to", "1"},
                                       {"--from", "nan", "--to", "1"}};
    for (const QStringList &r : ranges)
        QTest::addRow("range %s", qPrintable(r.join(' '))) << out + r << 2 << usage << QSize();
    // A channel list is refused when it names channel 0 or 17, has an empty or non-integer entry,
    // or is empty.
    for (const char *list : {"0", "17", "1,,2", "1,", "x", "1.5", ""})
        QTest::addRow("channels '%s'", list) << out + QStringList{"--channels", list} << 2 << usage << QSize();

    QTest::newRow("missing recording") << QStringList{"{dir}/none.PRN", "-o", "{out}"} << 1 << "を開けません"
                                       << QSize();
    QTest::newRow("not a recording") << QStringList{"{dir}/text.txt", "-o", "{out}"} << 1
                                     << "波形データファイルではありません" << QSize();
    QTest::newRow("no names line") << QStringList{"{dir}/nonames.PRN", "-o", "{out}"} << 1 << "波形の一覧が空です"
                                   << QSize();
    QTest::newRow("cell not a number") << QStringList{"{dir}/badcell.PRN", "-o", "{out}"} << 1
                                       << "波形 2 のデータ 3 行目: 'x2' は有効な数値ではありません" << QSize();
    QTest::newRow("short file") << QStringList{"{dir}/short.PRN", "-o", "{out}"} << 1 << "データ行が足りません"
                                << QSize();
    QTest::newRow("settings missing") << out + QStringList{"--settings", "{dir}/none.qmv"} << 1 << "設定ファイル"
                                      << QSize();
    QTest::newRow("settings colour") << out + QStringList{"--settings", "{dir}/badcolour.qmv"} << 1
                                     << "'$ZZ' は整数ではありません" << QSize();
    QTest::newRow("settings multiplier") << out + QStringList{"--settings", "{dir}/badpower.qmv"} << 1
                                         << "'x2' は浮動小数点数ではありません" << QSize();
    QTest::newRow("output folder missing") << QStringList{"{rec}", "-o", "{dir}/none/o.png"} << 1 << "に書き込めません"
                                           << QSize();
    QTest::newRow("output is a folder") << QStringList{"{rec}", "-o", "{dir}"} << 1 << "に書き込めません" << QSize();
}

void TestRender::commandLines()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, err);
    QFETCH(QSize, picture);

    QStringList rec = Waves(5);
    Write("text.txt", "just some text\n");
    Write("nonames.PRN", testfiles::Bytes(QStringList(rec.mid(0, 5)) << rec.mid(6)));
    QStringList badCell = rec;
    // In Waves(5) every row's channel 2 is 2.5, so this replace hits only the chosen row.
    badCell[9].replace(QStringLiteral(",2.5,"), QStringLiteral(",x2,")); // channel 2, third data row
    Write("badcell.PRN", testfiles::Bytes(badCell));
    Write("short.PRN", testfiles::Bytes(rec.mid(0, rec.size() - 2)));
    Write("badcolour.qmv", "[Line1]\r\nLineColor=0xZZ\r\n");
    Write("badpower.qmv", "[Line4]\r\nFPower=x2\r\n");
    const QString output = Write("out.png", kOldPicture);
    // The listing is taken after all fixtures are written, so any extra entry after the run, such
    // as a leftover temporary file, fails the last QCOMPARE.
    const QStringList before = QDir(dir_->path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);

    for (QString &a : args)
        a.replace("{rec}", Path("rec.PRN")).replace("{out}", output).replace("{qmv}", Path("s.qmv")).replace("{dir}", dir_->path());
    const Result r = RunRender(args);
    QCOMPARE(r.code, code);
    // err is matched as a substring, so only the key phrase of each message is fixed.
    if (!err.isEmpty())
        QVERIFY2(r.err.contains(err), qPrintable(r.err));
    if (code == 0)
        QVERIFY2(!r.err.contains(QStringLiteral("qmvozo-render")), qPrintable(r.err));
    // RunRender removed XDG_RUNTIME_DIR, and the program must not complain about its absence.
    QVERIFY2(!r.err.contains(QStringLiteral("XDG_RUNTIME_DIR")), qPrintable(r.err));
    // The written file is checked by its decoded size. A run expected to write nothing must leave
    // kOldPicture intact.
    if (picture.isValid()) {
        const QImage written(output);
        QCOMPARE(written.size(), picture);
    } else {
        QCOMPARE(ReadAll(output), kOldPicture);
    }
    // Nothing left beside it: no temporary file, no picture under another name.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden), before);
}

// Places the folder's or the file's permissions shut, the way only a user who
// is not root meets them (as root, through setpriv as user 65534).
void TestRender::readOnlyPlaces_data()
{
    QTest::addColumn<bool>("folderShut");
    QTest::newRow("folder takes no new file") << true;
    QTest::newRow("file is read-only") << false;
}

void TestRender::readOnlyPlaces()
{
    QFETCH(bool, folderShut);
    QStringList asUser;
    // Root ignores permission bits, so as root the command is run as user 65534. Without setpriv,
    // the case cannot be set up and is skipped.
    if (::geteuid() == 0) {
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (setpriv.isEmpty())
            QSKIP("runs as root, and setpriv to run as another user is missing");
        asUser = QStringList{setpriv, "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
    }
    const QString output = Write("out.png", kOldPicture);
    // 0x7777 sets every read, write and execute flag of the QFileDevice enum.
    const auto all = QFileDevice::Permissions(0x7777);
    const auto readable = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const auto enterable = readable | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    // rec.PRN stays readable to others, so user 65534 can still load the recording.
    QVERIFY(QFile::setPermissions(Path("rec.PRN"), readable));
    // Writable where the folder is shut: only an overwrite in place could save there.
    QVERIFY(QFile::setPermissions(output, folderShut ? all : readable));
    // When shut, the folder is readable and enterable but not writable, so no new file can be
    // created in it.
    QVERIFY(QFile::setPermissions(dir_->path(), folderShut ? enterable : all));

    // In both cases the run must fail with exit 1 and leave out.png as it was.
    const Result r = RunRender({Path("rec.PRN"), "-o", output}, asUser);
    // Write access is restored before any check, so a failing QCOMPARE still leaves a folder
    // QTemporaryDir can delete.
    QVERIFY(QFile::setPermissions(dir_->path(), all | QFileDevice::WriteOwner));
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QStringLiteral("に書き込めません")), qPrintable(r.err));
    QCOMPARE(ReadAll(output), kOldPicture);
    // Exactly three files means the failed run left no temporary file behind.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden).size(), 3); // rec, s.qmv, out.png
}

// A channel shows when --channels lists it and the settings leave it visible;
// multipliers of the settings reach the readouts.
void TestRender::settingsAndChannels()
{
    // Channel 3 is listed but hidden by s.qmv, and channel 1 is not listed, so only W2 is ticked
    // and gets readouts.
    const Result r = RunRender({Path("rec.PRN"), "--settings", Path("s.qmv"), "--channels", "2,3", "--from", "0.1",
                                "--to", "0.2", "--dump"});
    QCOMPARE(r.code, 0);
    // The window lists 41 samples as rows: 42, as dumpMatchesWindow's use of Grid().RowCount()
    // shows.
    QCOMPARE(r.out.mid(0, 10),
             (QStringList{"header: 測定日=2026/12/01", "header: トリガ時間=10:15:30", "header: 周波数(s)=0.05",
                          "channel: W1: ch1 [ ]", "channel: W2: ch2 [x]", "channel: W3: ch3 [ ]", "rows: 42",
                          "columns: 4", "W2 A T=0.1 Value=5", "W2 B T=0.2 Value=5"}));
    // At T = 0.1 and 0.2 (rows 2 and 4), channel 2 is 2.5 and its multiplier is 2. Every sample
    // from row 2 to row 4 reads 5, so MAX, MIN and AVE are all 5.
    QCOMPARE(r.out.mid(10), (QStringList{"W2 ΔT=0.1", "W2 MAX=5", "W2 MIN=5", "W2 AVE=5"}));
}

void TestRender::pictureMatchesWindow_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("settings");
    QTest::addColumn<QString>("channels");
    QTest::addColumn<QString>("range");
    QTest::addColumn<bool>("inFile");

    // The row names say each row's inFile value. The last two repeat earlier rows with the window
    // keeping its numbers in a cache file, while the command keeps them in memory either way.
    QTest::newRow("autoscaled") << QSize(1000, 600) << false << QString() << QString() << false;
    QTest::newRow("settings") << QSize(640, 360) << true << QString() << QString() << false;
    QTest::newRow("channels and range") << QSize(500, 420) << true << QStringLiteral("1,2")
                                        << QStringLiteral("-0.2 1.35") << false;
    QTest::newRow("small") << QSize(120, 90) << false << QStringLiteral("3") << QStringLiteral("0.5 0.6") << false;
    QTest::newRow("settings, numbers in a file") << QSize(640, 360) << true << QString() << QString() << true;
    QTest::newRow("channels and range, numbers in a file")
        << QSize(500, 420) << true << QStringLiteral("1,2") << QStringLiteral("-0.2 1.35") << true;
}

void TestRender::pictureMatchesWindow()
{
    QFETCH(QSize, size);
    QFETCH(bool, settings);
    QFETCH(QString, channels);
    QFETCH(QString, range);
    QFETCH(bool, inFile);

    QStringList args{Path("rec.PRN"), "-o", Path("out.png"), "--size",
                     QStringLiteral("%1x%2").arg(size.width()).arg(size.height())};
    if (settings)
        args << "--settings" << Path("s.qmv");
    if (!channels.isEmpty())
        args << "--channels" << channels;
    const QStringList ends = range.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!ends.isEmpty())
        args << "--from" << ends[0] << "--to" << ends[1];
    const Result r = RunRender(args);
    QCOMPARE(r.code, 0);
    // Both pictures are converted to RGB32 before they are compared and their pixels read.
    const QImage rendered = QImage(Path("out.png")).convertToFormat(QImage::Format_RGB32);

    // The window in the same state, reached as a user reaches it.
    OpenInWindow(settings, inFile);
    TForm1 &f = *form_;
    // Channels left out of --channels are unticked in the window to match.
    if (!channels.isEmpty()) {
        const QStringList listed = channels.split(QLatin1Char(','));
        for (int i = 0; i < f.CheckListBox1->count(); ++i)
            if (!listed.contains(QString::number(i + 1)))
                f.CheckListBox1->item(i)->setCheckState(Qt::Unchecked);
    }
    // The range is set after this click, so the click is not the last thing to touch the axis.
    QTest::mouseClick(f.Button3, Qt::LeftButton);
    if (!ends.isEmpty())
        f.XYPlot1->BottomAxis()->SetMinMax(ends[0].toDouble(), ends[1].toDouble());
    // The command's --size is matched by fixing the plot widget to that size. The check confirms
    // the layout honoured it before the grab.
    f.XYPlot1->setFixedSize(size);
    QCOMPARE(f.XYPlot1->size(), size);
    const QImage grabbed = f.XYPlot1->grab().toImage().convertToFormat(QImage::Format_RGB32);

    // On a mismatch, both pictures are saved and auto-removal is turned off, so the folder named
    // in the failure message survives the test.
    if (grabbed != rendered) {
        rendered.save(Path("rendered.png"));
        grabbed.save(Path("window.png"));
        dir_->setAutoRemove(false);
        QFAIL(qPrintable(FirstDifference(rendered, grabbed) + QStringLiteral("; pictures kept in ") + dir_->path()));
    }
}

void TestRender::dumpMatchesWindow_data()
{
    // Times in seconds. The data spans 0 to 2 s, so some rows aim before the first sample or past
    // the last.
    QTest::addColumn<double>("from"); // where the marker clicks aim
    QTest::addColumn<double>("to");
    QTest::addColumn<bool>("inFile");

    QTest::newRow("inside") << 0.349 << 1.01 << false;
    QTest::newRow("one sample") << 0.51 << 0.54 << false;
    QTest::newRow("neighbours") << 0.76 << 0.81 << false;
    // Both the range from before the start and the one from inside are repeated with the numbers
    // in a cache file.
    QTest::newRow("from before the start") << -0.3 << 0.42 << false;
    QTest::newRow("to past the end") << 1.62 << 2.3 << false;
    QTest::newRow("both past the end") << 2.1 << 2.4 << false;
    QTest::newRow("inside, numbers in a file") << 0.349 << 1.01 << true;
    QTest::newRow("from before the start, numbers in a file") << -0.3 << 0.42 << true;
}

// Markers set by clicks on the window's plot, their times handed to the
// command: each ticked channel's lines are the page's labels with that channel
// selected.
void TestRender::dumpMatchesWindow()
{
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(bool, inFile);

    OpenInWindow(true, inFile);
    TForm1 &f = *form_;
    Tgw_XYPlot &plot = *f.XYPlot1;
    // The plot gets the default picture size and an axis from -0.5 to 2.5, so clicks aimed at -0.3
    // or 2.4 still land inside the field.
    plot.setFixedSize(1000, 600);
    plot.BottomAxis()->SetMinMax(-0.5, 2.5);
    // The grab renders the plot at its new size before FieldRect and ValueToPixel are read.
    plot.grab();
    // Clicks go to the middle height of the field. The first click places marker A and the second
    // marker B, which the QVERIFY confirms.
    const int y = (plot.FieldRect().Top + plot.FieldRect().Bottom) / 2;
    const int xA = plot.BottomAxis()->ValueToPixel(from);
    const int xB = plot.BottomAxis()->ValueToPixel(to);
    QTest::mouseClick(&plot, Qt::LeftButton, {}, QPoint(xA, y));
    QTest::mouseClick(&plot, Qt::LeftButton, {}, QPoint(xB, y));
    QVERIFY(f.MarkA->Visible() && f.MarkB->Visible());

    // The times passed are read back from the clicked pixels, not taken from from and to, so the
    // command gets the markers' own times.
    const Result r = RunRender({Path("rec.PRN"), "--settings", Path("s.qmv"), "--dump", "--from",
                                Exact(plot.BottomAxis()->PixelToValue(xA)), "--to",
                                Exact(plot.BottomAxis()->PixelToValue(xB))});
    QCOMPARE(r.code, 0);

    QStringList expected;
    // Lines must come in the command's order: headers, every channel with its tick, the grid's
    // size, then six readout lines per ticked channel.
    for (int i = 0; i < f.ListBox1->count(); ++i)
        expected << QStringLiteral("header: ") + f.ListBox1->item(i)->text();
    for (int i = 0; i < f.CheckListBox1->count(); ++i) {
        const QListWidgetItem *item = f.CheckListBox1->item(i);
        expected << QStringLiteral("channel: %1 %2").arg(item->text(), item->checkState() == Qt::Checked ? "[x]" : "[ ]");
    }
    expected << QStringLiteral("rows: %1").arg(f.Grid().RowCount()) << QStringLiteral("columns: %1").arg(f.Grid().ColCount());
    for (int i = 0; i < f.CheckListBox1->count(); ++i) {
        // Channel 3 is unticked by s.qmv's visible=0, so it adds no readout lines.
        if (f.CheckListBox1->item(i)->checkState() != Qt::Checked)
            continue;
        // The labels are read after each selection, so every block holds that channel's readouts.
        f.CheckListBox1->setCurrentRow(i); // the user selects the channel
        const QString w = QStringLiteral("W%1 ").arg(i + 1);
        expected << w + "A T=" + f.Label5->text() + " Value=" + f.Label7->text()
                 << w + "B T=" + f.Label17->text() + " Value=" + f.Label19->text() << w + "ΔT=" + f.Label22->text()
                 << w + "MAX=" + f.Label13->text() << w + "MIN=" + f.Label14->text() << w + "AVE=" + f.Label15->text();
    }
    // Selecting channels must not have raised errors through CatchMessages.
    QVERIFY(errors_.isEmpty());
    QCOMPARE(r.out, expected);
}

int main(int argc, char **argv)
{
    return formfixture::RunWithApplication<TestRender>(argc, argv);
}

#include "tst_render.moc"
