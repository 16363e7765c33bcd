/*
 * Tests TIniKv, the settings store that reads and writes sections and keys in a CP932 text file,
 * and IniText, which holds that file's bytes and edits single values in them. The cases cover how
 * a file name becomes a path, the fence that wraps strings, the stored forms of integers, booleans
 * and floats, edits that leave every other byte of a hand-kept file alone, the line-end rules for
 * inserted lines, and the refusal of text that would read back as other lines. The last group
 * makes writes fail through permissions, a vanished folder, a folder as target or a full file
 * system, and checks that the old file stays and no temporary file is left. Each test function
 * gets a fresh temporary folder from init, and the cases that need root either rerun themselves as
 * user 65534 or skip.
 */
#include "Cp932.h"
#include "IniText.h"
#include "QmvError.h"
#include "TIniKv.h"
#include "TestFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    // A missing file gives "<missing>", so a content comparison fails instead of matching an empty
    // file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The message of the QmvError that `f` throws, or "<no error>".
template <typename F>
QString ErrorOf(F &&f)
{
    try {
        f();
    } catch (const QmvError &e) {
        // Only QmvError is caught; any other exception still fails the test.
        return e.Message();
    }
    return QStringLiteral("<no error>");
}

} // namespace

class TestIniKv : public QObject {
    Q_OBJECT
private slots:
    void init();

    void resolvePath_data();
    void resolvePath();
    void defaultFileName_data();
    void defaultFileName();
    void loadedGivesDefaultName();
    void fence();
    void fencedStrings_data();
    void fencedStrings();

    void integerStoredForm_data();
    void integerStoredForm();
    void readInteger_data();
    void readInteger();
    void readBool_data();
    void readBool();
    void floatRoundTrip_data();
    void floatRoundTrip();
    void readFloatErrors();
    void missingFileGivesDefaults();

    void saveKeepsEverythingElse();
    void namesIgnoreCase();
    void doubleByteNamesAreNotFolded();
    void valueLengthLimit();
    void duplicatesAndLastLine_data();
    void duplicatesAndLastLine();
    void loneCarriageReturns_data();
    void loneCarriageReturns();
    void halfCharacterNamesAreRefused_data();
    void halfCharacterNamesAreRefused();
    void unstorableTextIsRefused_data();
    void unstorableTextIsRefused();

    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
    void readOnlyFolder_data();
    void readOnlyFolder();
    void writeKeepsPermissions();
    void fullDiskKeepsOldFile();

private:
    // Runs the current test row again in a child process as user and group 65534.
    void RerunAsNobody();
    // Replaced in init before each test function, so every case starts from an empty folder and
    // the previous one is deleted with its contents.
    std::unique_ptr<QTemporaryDir> dir_;
    QString Path(const QString &name) const { return dir_->filePath(name); }
    QString Write(const QString &name, const QByteArray &bytes) const
    {
        // Returns the path written, ready for SetFileName.
        return testfiles::Write(QDir(dir_->path()), name, bytes);
    }
};

void TestIniKv::init()
{
    // QtTest calls init before every test function and before each of its data rows.
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void TestIniKv::resolvePath_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("defaultDir");
    QTest::addColumn<QString>("path");
    const QString app = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    // A name with a directory part keeps it unchanged under every default-directory setting.
    for (int dd : {ddApplication, ddWindows, ddNone})
        QTest::addRow("with directory, dd %d", dd) << "/data/a.qmv" << dd << "/data/a.qmv";
    QTest::newRow("relative directory") << "sub/a.qmv" << int(ddApplication) << "sub/a.qmv";
    // A bare name goes to the executable's folder under ddApplication, to SystemDir under
    // ddWindows, and stays relative under ddNone.
    QTest::newRow("bare, application") << "a.qmv" << int(ddApplication) << app + "a.qmv";
    QTest::newRow("bare, system") << "a.qmv" << int(ddWindows) << TIniKv::SystemDir() + "/a.qmv";
    QTest::newRow("bare, none") << "a.qmv" << int(ddNone) << "a.qmv";
    // Only the folder is added; the name keeps its own case and all its dots.
    QTest::newRow("extension kept") << "Vozo.QMV.bak" << int(ddApplication) << app + "Vozo.QMV.bak";
}

void TestIniKv::resolvePath()
{
    QFETCH(QString, name);
    QFETCH(int, defaultDir);
    QFETCH(QString, path);
    TIniKv ini;
    QCOMPARE(ini.DefaultDir(), ddApplication);
    ini.SetFileName(name);
    ini.SetDefaultDir(TIniKvDefaultDir(defaultDir)); // resolves the same name anew
    QCOMPARE(ini.FileName(), name);
    // FileName keeps the name as given while Path holds the resolved one.
    QCOMPARE(ini.Path(), path);
}

void TestIniKv::defaultFileName_data()
{
    QTest::addColumn<QString>("exe");
    QTest::addColumn<QString>("name");
    // The base name loses its last extension, takes an upper-case first letter and a lower-case
    // rest, and gets ".ini": "VEZEDA.EXE" gives "Vezeda.ini".
    QTest::newRow("upper case exe") << "C/prog/VEZEDA.EXE" << "Vezeda.ini";
    QTest::newRow("no extension") << "/usr/bin/qmvozo" << "Qmvozo.ini";
    QTest::newRow("last dot only") << "/opt/my.tool.bin" << "My.tool.ini";
    QTest::newRow("digit first") << "/opt/1ABC.exe" << "1abc.ini";
    // Only the last path part counts, so the dot in "v1.2" is not taken as an extension.
    QTest::newRow("dot in directory") << "/opt/v1.2/VOZO" << "Vozo.ini";
}

void TestIniKv::defaultFileName()
{
    QFETCH(QString, exe);
    QFETCH(QString, name);
    QCOMPARE(TIniKv::DefaultFileName(exe), name);
}

void TestIniKv::loadedGivesDefaultName()
{
    TIniKv ini;
    ini.Loaded();
    // The test binary is tst_inikv, so Loaded names the file "Tst_inikv.ini" in its folder and
    // leaves the fence at fnNone.
    QCOMPARE(ini.FileName(), QStringLiteral("Tst_inikv.ini"));
    QCOMPARE(ini.Path(), QCoreApplication::applicationDirPath() + "/Tst_inikv.ini");
    QCOMPARE(ini.Fence(), fnNone);

    TIniKv named;
    named.SetFileName(QStringLiteral("a.qmv"));
    named.Loaded();
    // A name set before Loaded is kept.
    QCOMPARE(named.FileName(), QStringLiteral("a.qmv"));

    // In design mode no name is made, and an untouched fence takes fnVer11Mode.
    TIniKv designed;
    designed.SetDesigning(true);
    designed.Loaded();
    QVERIFY(designed.FileName().isEmpty());
    QCOMPARE(designed.Fence(), fnVer11Mode);

    TIniKv designedWithFence;
    designedWithFence.SetDesigning(true);
    // SetFence marks the fence touched, so Loaded keeps fnNone.
    designedWithFence.SetFence(fnNone);
    designedWithFence.Loaded();
    QCOMPARE(designedWithFence.Fence(), fnNone);
}

void TestIniKv::fence()
{
    QStringList warnings;
    TIniKv ini;
    ini.OnDesignWarning = [&](const QString &text) { warnings << text; };
    QVERIFY(ini.FenceUntouched());
    ini.SetFence(fnNone); // same value: only the flag changes
    QCOMPARE(ini.Fence(), fnNone);
    QVERIFY(!ini.FenceUntouched());

    ini.SetFence(fnVer11Mode);
    ini.SetFence(fnDoubleQuote); // not in design mode: no warning
    QVERIFY(warnings.isEmpty());

    ini.SetDesigning(true);
    ini.SetFence(fnVer11Mode);
    // In design mode, setting fnVer11Mode gives no warning, even when coming from fnDoubleQuote;
    // the switch to fnParenthesis sends one FenceWarningText and still takes effect.
    ini.SetFence(fnVer11Mode);
    QVERIFY(warnings.isEmpty());
    ini.SetFence(fnParenthesis);
    QCOMPARE(warnings, QStringList{TIniKv::FenceWarningText});
    QCOMPARE(ini.Fence(), fnParenthesis);
}

void TestIniKv::fencedStrings_data()
{
    QTest::addColumn<int>("fence");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("line");
    // With no fence the value goes out as it is, its '=' included, and reads back whole since only
    // the first '=' splits key from value.
    QTest::newRow("none") << int(fnNone) << "Ａ値=1" << cp932::Encode("k=Ａ値=1");
    // The quotes keep the leading and trailing blanks that reading would otherwise trim.
    QTest::newRow("double quote keeps blanks") << int(fnDoubleQuote) << " a " << QByteArray("k=\" a \"");
    // fnParenthesis wraps one more pair around the value, so "(x)" is stored as "((x))" and one
    // pair is stripped on reading.
    QTest::newRow("parenthesis") << int(fnParenthesis) << "(x)" << QByteArray("k=((x))");
    QTest::newRow("ver11") << int(fnVer11Mode) << "x" << QByteArray("k=\"x\"");
}

void TestIniKv::fencedStrings()
{
    QFETCH(int, fence);
    QFETCH(QString, value);
    QFETCH(QByteArray, line);
    TIniKv ini;
    ini.SetFileName(Path("f.ini"));
    ini.SetFence(TIniKvFence(fence));
    ini.WriteString("S", "k", value);
    // A new file is written as one section header and one line, each ended by CR LF.
    QCOMPARE(ReadAll(ini.Path()), "[S]\r\n" + line + "\r\n");
    QCOMPARE(ini.ReadString("S", "k", "def"), value);
    QCOMPARE(ini.ReadString("S", "missing", "def"), QStringLiteral("def"));
}

void TestIniKv::integerStoredForm_data()
{
    QTest::addColumn<qint32>("value");
    QTest::addColumn<QByteArray>("stored");
    // The stored form is "0x" and eight upper-case hex digits of the 32-bit value, so 65280 is
    // 0x0000FF00 and -1 is 0xFFFFFFFF.
    QTest::newRow("lime") << 65280 << QByteArray("0x0000FF00");
    QTest::newRow("red") << 255 << QByteArray("0x000000FF");
    QTest::newRow("zero") << 0 << QByteArray("0x00000000");
    QTest::newRow("-1") << -1 << QByteArray("0xFFFFFFFF");
    QTest::newRow("button face") << -2147483633 << QByteArray("0x8000000F");
    QTest::newRow("min") << std::numeric_limits<qint32>::min() << QByteArray("0x80000000");
    QTest::newRow("max") << std::numeric_limits<qint32>::max() << QByteArray("0x7FFFFFFF");
    QTest::newRow("no colour") << 0x1FFFFFFF << QByteArray("0x1FFFFFFF");
}

void TestIniKv::integerStoredForm()
{
    QFETCH(qint32, value);
    QFETCH(QByteArray, stored);
    TIniKv ini;
    ini.SetFileName(Path("i.qmv"));
    ini.WriteInteger("Line1", "LineColor", value);
    QCOMPARE(ReadAll(ini.Path()), "[Line1]\r\nLineColor=" + stored + "\r\n");
    QCOMPARE(ini.ReadInteger("Line1", "LineColor", 7), value);
    // The default goes through the same text, so any default comes back whole.
    QCOMPARE(ini.ReadInteger("Line1", "Missing", value), value);
}

void TestIniKv::readInteger_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint32>("value");
    QTest::addColumn<QString>("error");
    // ReadInteger drops the first two characters, whatever they are, and reads up to eight hex
    // digits from the rest.
    QTest::newRow("0x1") << "0x1" << 1 << "";
    // "255" loses "25", leaving "5", which is 5.
    QTest::newRow("hand-written decimal 255") << "255" << 5 << "";
    // "1234" loses "12"; "34" in hex is 3 * 16 + 4 = 52.
    QTest::newRow("1234 drops two digits") << "1234" << 52 << "";
    QTest::newRow("lower-case hex") << "0xff00" << 65280 << "";
    QTest::newRow("any two characters skipped") << "$$7fffffff" << 0x7FFFFFFF << "";
    // Only "12345678" is read; the ninth digit is dropped.
    QTest::newRow("eight digits at most") << "0x123456789" << 0x12345678 << "";
    QTest::newRow("system colour") << "0x8000000F" << -2147483633 << "";
    // With nothing left after the two skipped characters, the error quotes '$' followed by the
    // remainder, here empty.
    QTest::newRow("12: nothing left") << "12" << 0 << "'$' は整数ではありません";
    QTest::newRow("empty") << "" << 0 << "'$' は整数ではありません";
    QTest::newRow("not hex") << "0xZZ" << 0 << "'$ZZ' は整数ではありません";
    // A sign is refused after the skip, and so is a blank between digits.
    QTest::newRow("sign after skip") << "0x-1" << 0 << "'$-1' は整数ではありません";
    QTest::newRow("blank inside") << "0x1 2" << 0 << "'$1 2' は整数ではありません";
}

void TestIniKv::readInteger()
{
    QFETCH(QString, text);
    QFETCH(qint32, value);
    QFETCH(QString, error);
    TIniKv ini;
    ini.SetFileName(Write("r.qmv", testfiles::Bytes({"[Line1]", "LineColor=" + text})));
    if (error.isEmpty()) {
        // The default 65280 never comes back for a key that is present; bad text throws instead.
        QCOMPARE(ini.ReadInteger("Line1", "LineColor", 65280), value);
    } else {
        QCOMPARE(ErrorOf([&] { ini.ReadInteger("Line1", "LineColor", 65280); }), error);
    }
}

void TestIniKv::readBool_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("def");
    QTest::addColumn<bool>("value");
    // Nonzero reads as true: "0x10" and "-3" are both true, "0X0" is false.
    QTest::newRow("1") << "1" << false << true;
    QTest::newRow("0") << "0" << true << false;
    QTest::newRow("0x10") << "0x10" << false << true;
    QTest::newRow("0X0") << "0X0" << true << false;
    QTest::newRow("negative") << "-3" << false << true;
    // Text that does not parse, empty text, a bare "0x" or a value too wide for 32 bits gives the
    // default.
    QTest::newRow("abc, default true") << "abc" << true << true;
    QTest::newRow("abc, default false") << "abc" << false << false;
    QTest::newRow("0x alone") << "0x" << true << true;
    QTest::newRow("hex too wide") << "0x100000000" << true << true;
    QTest::newRow("decimal too wide") << "4294967296" << false << false;
    QTest::newRow("empty") << "" << true << true;
}

void TestIniKv::readBool()
{
    QFETCH(QString, text);
    QFETCH(bool, def);
    QFETCH(bool, value);
    TIniKv ini;
    ini.SetFileName(Write("b.qmv", testfiles::Bytes({"[Line1]", "visible=" + text})));
    QCOMPARE(ini.ReadBool("Line1", "visible", def), value);
}

void TestIniKv::floatRoundTrip_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("stored");
    // Floats are stored with at most 15 significant digits and no trailing zeros, using an
    // exponent for very small or large values.
    QTest::newRow("one") << 1.0 << QByteArray("1");
    QTest::newRow("half") << 0.5 << QByteArray("0.5");
    QTest::newRow("15 digits") << 1.23456789012345 << QByteArray("1.23456789012345");
    QTest::newRow("negative") << -2.5e-7 << QByteArray("-2.5e-07");
    QTest::newRow("large") << 1e20 << QByteArray("1e+20");
    // 0.1 + 0.2 is 0.30000000000000004 as a double; at 15 digits it prints as "0.3".
    QTest::newRow("rounded to 15") << 0.1 + 0.2 << QByteArray("0.3");
}

void TestIniKv::floatRoundTrip()
{
    QFETCH(double, value);
    QFETCH(QByteArray, stored);
    TIniKv ini;
    ini.SetFileName(Path("f.qmv"));
    ini.WriteFloat("Line2", "FPower", value);
    ini.WriteBool("Line2", "visible", false);
    // Keys added to a new section follow in the order written, and booleans are stored as "0" and
    // "1".
    QCOMPARE(ReadAll(ini.Path()), "[Line2]\r\nFPower=" + stored + "\r\nvisible=0\r\n");
    // The read gives the value of the stored text, not the one written; the two differ in the
    // rounded row.
    QCOMPARE(ini.ReadFloat("Line2", "FPower", 1), stored.toDouble());
    QCOMPARE(ini.ReadBool("Line2", "visible", true), false);
    ini.WriteBool("Line2", "visible", true);
    // WriteBool with true stores the text "1".
    QCOMPARE(ini.ReadString("Line2", "visible", ""), QStringLiteral("1"));
}

void TestIniKv::readFloatErrors()
{
    TIniKv ini;
    // The line "blanks = 2.5 " has blanks around '=' and after the value.
    ini.SetFileName(Write("e.qmv", testfiles::Bytes({"[L]", "bad=1,5", "word=abc", "blanks = 2.5 ", "empty="})));
    // A decimal comma is refused, and the error quotes the stored text.
    QCOMPARE(ErrorOf([&] { ini.ReadFloat("L", "bad", 1); }), QStringLiteral("'1,5' は浮動小数点数ではありません"));
    QCOMPARE(ErrorOf([&] { ini.ReadFloat("L", "word", 1); }), QStringLiteral("'abc' は浮動小数点数ではありません"));
    QCOMPARE(ErrorOf([&] { ini.ReadFloat("L", "empty", 1); }), QStringLiteral("'' は浮動小数点数ではありません"));
    // Blanks around key and value are trimmed before parsing.
    QCOMPARE(ini.ReadFloat("L", "blanks", 1), 2.5);
    QCOMPARE(ini.ReadFloat("L", "missing", 1), 1.0);
    // A default comes back exactly as given, with no trip through text.
    QCOMPARE(ini.ReadFloat("L", "missing", 3.14159265358979311), 3.14159265358979311);
}

void TestIniKv::missingFileGivesDefaults()
{
    TIniKv ini;
    // The folder "none" does not exist, so every read gives its default and none throws.
    ini.SetFileName(Path("none/x.qmv"));
    QCOMPARE(ini.ReadInteger("Line1", "LineColor", 65280), 65280);
    QCOMPARE(ini.ReadFloat("Line1", "FPower", 1), 1.0);
    QCOMPARE(ini.ReadBool("Line1", "visible", true), true);
    QCOMPARE(ini.ReadString("Line1", "x", "d"), QStringLiteral("d"));
    ini.SetFileName(dir_->path()); // a directory is no file either
    QCOMPARE(ini.ReadInteger("Line1", "LineColor", -1), -1);
}

// A save over a hand-kept file changes only the lines of the keys written.
void TestIniKv::saveKeepsEverythingElse()
{
    // The old file has comments, blank lines, a line with no '=', an indented key with a trailing
    // comment, and a key of the same name in another section.
    const QByteArray before = cp932::Encode(QStringLiteral(
        "; Qm Vozo 設定\r\n"
        "[Extra]\r\n"
        "Note = ﾒﾓ  spaced \r\n"
        "LineColor=keep\r\n"
        "\r\n"
        "[Line1]\r\n"
        "  LineColor = 0x00000001 ; old\r\n"
        "stray line\r\n"
        "visible=1\r\n"
        "# trailing comment\r\n"
        "\r\n"
        "[Line2]\r\n"
        "FPower=3\r\n"));
    const QString path = Write("keep.qmv", before);

    TIniKv ini;
    ini.SetFileName(path);
    // An existing key has its line rewritten in place.
    ini.WriteInteger("Line1", "LineColor", 255);
    // A new key in an existing section goes after that section's last key line.
    ini.WriteFloat("Line1", "FPower", 0.5);
    ini.WriteBool("Line2", "visible", false);
    // A section not in the file is added at the end, with its key.
    ini.WriteInteger("Line3", "LineColor", 65280);

    // The replaced line keeps its indent but loses the blanks around '=' and its trailing comment;
    // FPower comes after visible=1 and before the comment and blank line that end Line1; added
    // lines use CR LF like the rest of the file.
    const QByteArray after = cp932::Encode(QStringLiteral(
        "; Qm Vozo 設定\r\n"
        "[Extra]\r\n"
        "Note = ﾒﾓ  spaced \r\n"
        "LineColor=keep\r\n"
        "\r\n"
        "[Line1]\r\n"
        "  LineColor=0x000000FF\r\n"
        "stray line\r\n"
        "visible=1\r\n"
        "FPower=0.5\r\n"
        "# trailing comment\r\n"
        "\r\n"
        "[Line2]\r\n"
        "FPower=3\r\n"
        "visible=0\r\n"
        "[Line3]\r\n"
        "LineColor=0x0000FF00\r\n"));
    QCOMPARE(ReadAll(path), after);
    // Reading trims the blanks around the value but keeps the ones inside it.
    QCOMPARE(ini.ReadString("Extra", "Note", ""), QStringLiteral("ﾒﾓ  spaced"));
    QCOMPARE(ini.ReadInteger("Line1", "LineColor", 0), 255);
}

void TestIniKv::namesIgnoreCase()
{
    // Written with LF line ends and names in odd case.
    const QString path = Write("case.qmv", "[LINE1]\nlINEcOLOR=0x000000FF\n");
    TIniKv ini;
    ini.SetFileName(path);
    // Section and key names match without regard to ASCII case.
    QCOMPARE(ini.ReadInteger("line1", "LineColor", 0), 255);
    ini.WriteInteger("Line1", "linecolor", 65280);
    QCOMPARE(ReadAll(path), QByteArray("[LINE1]\nlINEcOLOR=0x0000FF00\n")); // LF kept, names as written
}

// 0x8341 and 0x8361 differ only by the case of an ASCII letter in the trail byte.
void TestIniKv::doubleByteNamesAreNotFolded()
{
    QCOMPARE(cp932::Encode(QStringLiteral("ア")), QByteArray("\x83\x41"));
    QCOMPARE(cp932::Encode(QStringLiteral("ヂ")), QByteArray("\x83\x61"));
    // NamesEqual folds ASCII case only outside double-byte characters: the letters around 0x83
    // 0x41 fold, its trail byte does not.
    QVERIFY(!IniText::NamesEqual("\x83\x41", "\x83\x61"));
    QVERIFY(IniText::NamesEqual("a\x83\x41Z", "A\x83\x41z"));

    TIniKv ini;
    ini.SetFileName(Path("jp.qmv"));
    ini.WriteString("ア", "ｷｰ", "一");
    ini.WriteString("ヂ", "ｷｰ", "二");
    QCOMPARE(ini.ReadString("ア", "ｷｰ", ""), QStringLiteral("一"));
    QCOMPARE(ini.ReadString("ヂ", "ｷｰ", ""), QStringLiteral("二"));
    // The two sections stay apart in the file, each with its own key.
    QCOMPARE(ReadAll(ini.Path()), cp932::Encode(QStringLiteral("[ア]\r\nｷｰ=一\r\n[ヂ]\r\nｷｰ=二\r\n")));
}

void TestIniKv::valueLengthLimit()
{
    TIniKv ini;
    ini.SetFileName(Path("long.qmv"));
    // `fits` is 2047 double-byte characters, and `over` adds one ASCII letter.
    const QString fits(2047, QChar(u'値'));
    const QString over = fits + QLatin1Char('z');
    ini.WriteString("S", "fits", fits);
    ini.WriteString("S", "over", over);
    QCOMPARE(ini.ReadString("S", "fits", ""), fits);
    QCOMPARE(ini.ReadString("S", "over", ""), fits); // cut on reading only
    // The file holds the whole of `over`, so the write itself sets no limit.
    QVERIFY(ReadAll(ini.Path()).contains(cp932::Encode(over)));
}

void TestIniKv::duplicatesAndLastLine_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QByteArray>("read"); // the value of k before the write, "-" when missing
    QTest::addColumn<QByteArray>("after");
    // Only the first of two equal keys is read and replaced; the second stays.
    QTest::newRow("first duplicate key")
        << QByteArray("[A]\nk=1\nk=2\n") << "A" << QByteArray("1") << QByteArray("[A]\nk=9\nk=2\n");
    // "[a]" is the same section as "[A]", so the key goes into the first of them, after j=1.
    QTest::newRow("first duplicate section")
        << QByteArray("[A]\nj=1\n[B]\n[a]\nk=2\n") << "A" << QByteArray("-")
        << QByteArray("[A]\nj=1\nk=9\n[B]\n[a]\nk=2\n");
    // A last line without a line end gets one before the new line, and both use the CR LF found in
    // the file.
    QTest::newRow("no final line end, key added")
        << QByteArray("[A]\r\nj=1") << "A" << QByteArray("-") << QByteArray("[A]\r\nj=1\r\nk=9\r\n");
    // A replaced line keeps its own ending, here none.
    QTest::newRow("no final line end, key replaced")
        << QByteArray("[A]\r\nk=1") << "A" << QByteArray("1") << QByteArray("[A]\r\nk=9");
    QTest::newRow("no final line end, section added")
        << QByteArray("[A]\nj=1") << "B" << QByteArray("-") << QByteArray("[A]\nj=1\n[B]\nk=9\n");
    // With no line end to copy, CR LF is used, as for an empty file.
    QTest::newRow("header only, no line end")
        << QByteArray("[A]") << "A" << QByteArray("-") << QByteArray("[A]\r\nk=9\r\n");
    // Keys above the first header belong to no section, so section A is added after them.
    QTest::newRow("keys before any section are in none")
        << QByteArray("k=1\n") << "A" << QByteArray("-") << QByteArray("k=1\n[A]\nk=9\n");
    // A line starting with ';' is a comment, and the new key goes right after the header, before
    // that line.
    QTest::newRow("commented key is no key")
        << QByteArray("[A]\n;k=1\n") << "A" << QByteArray("-") << QByteArray("[A]\nk=9\n;k=1\n");
    // Blanks in the header and around key and value are ignored for matching; the replaced line
    // keeps its tab indent.
    QTest::newRow("blanks in header and line")
        << QByteArray("[ A ]\n\tk =  1 \n") << "a" << QByteArray("1") << QByteArray("[ A ]\n\tk=9\n");
    // An empty value still counts as a key present and reads as empty text.
    QTest::newRow("empty value")
        << QByteArray("[A]\nk=\n") << "A" << QByteArray("") << QByteArray("[A]\nk=9\n");
    QTest::newRow("empty file") << QByteArray() << "A" << QByteArray("-") << QByteArray("[A]\r\nk=9\r\n");
    // A lone CR ends a line as CR LF and LF do.
    QTest::newRow("last line ends in a lone CR, key added")
        << QByteArray("[A]\r\nj=1\r") << "A" << QByteArray("-") << QByteArray("[A]\r\nj=1\rk=9\r\n");
    // In a file whose lines end in a lone CR, new lines end in a lone CR too.
    QTest::newRow("CR-only file, key added")
        << QByteArray("[A]\rj=1\r") << "A" << QByteArray("-") << QByteArray("[A]\rj=1\rk=9\r");
    QTest::newRow("CR-only file, key replaced")
        << QByteArray("[A]\rk=1\rj=2\r") << "A" << QByteArray("1") << QByteArray("[A]\rk=9\rj=2\r");
    QTest::newRow("CR-only file, no final line end, section added")
        << QByteArray("[A]\rj=1") << "B" << QByteArray("-") << QByteArray("[A]\rj=1\r[B]\rk=9\r");
    QTest::newRow("CR-only file, section added")
        << QByteArray("[A]\rj=1\r") << "B" << QByteArray("-") << QByteArray("[A]\rj=1\r[B]\rk=9\r");
    // The line j=1 ends in LF, so the new key follows it and ends in CR LF, while the other line
    // ends stay as they were.
    QTest::newRow("CR-only file, key added before an LF line")
        << QByteArray("[A]\rj=1\n\n[B]\r") << "A" << QByteArray("-") << QByteArray("[A]\rj=1\nk=9\r\n\n[B]\r");
    // Each line keeps its CR CR LF ending, the replaced line included.
    QTest::newRow("CR CR LF line ends")
        << QByteArray("[A]\r\r\nk=1\r\r\n") << "A" << QByteArray("1") << QByteArray("[A]\r\r\nk=9\r\r\n");
    // Mixed endings stay as they are when a key is replaced.
    QTest::newRow("mixed line ends")
        << QByteArray("[A]\nj=1\rk=1\r\n[B]\n") << "A" << QByteArray("1")
        << QByteArray("[A]\nj=1\rk=9\r\n[B]\n");
}

void TestIniKv::loneCarriageReturns_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    // The replaced visible line keeps its lone CR, and the added FPower line ends in CR LF like
    // the file's other line.
    QTest::newRow("last line ends in a lone CR")
        << QByteArray("[Line1]\r\nvisible=1\r") << QByteArray("[Line1]\r\nvisible=0\rFPower=2.5\r\n");
    // In a CR-only file the added line ends in CR.
    QTest::newRow("CR-only file")
        << QByteArray("[Line1]\rFPower=2\r") << QByteArray("[Line1]\rFPower=2.5\rvisible=0\r");
    QTest::newRow("CR CR LF line ends")
        << QByteArray("[Line1]\r\r\nFPower=2\r\r\n") << QByteArray("[Line1]\r\r\nFPower=2.5\rvisible=0\r\r\n");
}

// A key written after a line that ends in a lone CR stays a key of its own.
void TestIniKv::loneCarriageReturns()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    TIniKv ini;
    ini.SetFileName(Write("cr.qmv", before));
    ini.WriteFloat("Line1", "FPower", 2.5);
    ini.WriteBool("Line1", "visible", false);
    QCOMPARE(ReadAll(ini.Path()), after);
    QCOMPARE(ini.ReadFloat("Line1", "FPower", 1), 2.5);
    QCOMPARE(ini.ReadBool("Line1", "visible", true), false);
}

void TestIniKv::duplicatesAndLastLine()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QByteArray, read);
    QFETCH(QByteArray, after);
    // IniText works on raw bytes, so these cases check the edits without any file.
    IniText text(before);
    const auto old = text.Value(section.toLatin1(), "k");
    QCOMPARE(old.value_or("-"), read);
    // SetValue returns true when the edit is stored.
    QVERIFY(text.SetValue(section.toLatin1(), "k", "9"));
    QCOMPARE(text.Bytes(), after);
    QCOMPARE(text.Value(section.toLatin1(), "k").value_or("-"), QByteArray("9"));
}

void TestIniKv::unstorableTextIsRefused_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // A line break in the value would start new lines, one of them a section header.
    QTest::newRow("line break in value") << "S" << "k" << "1\r\n[Other]\r\nx=2";
    QTest::newRow("line feed in key") << "S" << "k\nj" << "1";
    QTest::newRow("bracket in section") << "S]x" << "k" << "1";
    QTest::newRow("equals in key") << "S" << "k=j" << "1";
    QTest::newRow("comment key") << "S" << ";k" << "1";
    // A key of blanks only trims to an empty name.
    QTest::newRow("empty key") << "S" << " " << "1";
}

// Text that would read back as other lines is refused, not written.
void TestIniKv::unstorableTextIsRefused()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    const QByteArray before("[S]\r\nk=0\r\n");
    const QString path = Write("u.qmv", before);
    TIniKv ini;
    ini.SetFileName(path);
    // Each write is refused with the write-failure message naming the path, and the file stays as
    // it was.
    QCOMPARE(ErrorOf([&] { ini.WriteString(section, key, value); }), path + " に書き込めません");
    QCOMPARE(ReadAll(path), before);
}

void TestIniKv::halfCharacterNamesAreRefused_data()
{
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    // 0x81 as the last byte of a name is a lead byte without its trail byte.
    QTest::newRow("key ends in a lead byte") << QByteArray("S") << QByteArray("k\x81");
    // The trailing blank would be trimmed, leaving the lead byte last again.
    QTest::newRow("key ends in a lead byte and a blank") << QByteArray("S") << QByteArray("k\x81 ");
    QTest::newRow("section ends in a lead byte") << QByteArray("x\xE0") << QByteArray("k");
    QTest::newRow("key is a lone lead byte") << QByteArray("S") << QByteArray("\x9F");
}

// Written out, such a name would take its '=' or ']' as its second byte.
void TestIniKv::halfCharacterNamesAreRefused()
{
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, key);
    const QByteArray before("[S]\r\nk=0\r\n");
    IniText text(before);
    // SetValue returns false and the bytes stay unchanged.
    QVERIFY(!text.SetValue(section, key, "1"));
    QCOMPARE(text.Bytes(), before);
    // Whole double-byte characters stay welcome at the end of a name.
    QVERIFY(text.SetValue("x\x82\xA0", "k\x82\xA0", "2"));
    QCOMPARE(text.Value("x\x82\xA0", "k\x82\xA0").value_or("-"), QByteArray("2"));
}

void TestIniKv::failedWriteKeepsOldFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("read-only file") << "readonly";
    QTest::newRow("folder vanished") << "vanished";
    QTest::newRow("target is a folder") << "folder";
}

void TestIniKv::failedWriteKeepsOldFile()
{
    QFETCH(QString, kind);
    const QByteArray before = cp932::Encode(QStringLiteral("[Extra]\r\n名前=値\r\n[Line1]\r\nFPower=2\r\n"));
    // The file sits in sub so that the vanished case can remove its whole folder.
    QDir(dir_->path()).mkdir("sub");
    QString path = testfiles::Write(QDir(dir_->filePath("sub")), "s.qmv", before);
    TIniKv ini;
    ini.SetFileName(path);
    if (kind == "readonly") {
        // Owner and group may read the file but not write it.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    } else if (kind == "vanished") {
        QVERIFY(QDir(dir_->filePath("sub")).removeRecursively());
    } else {
        // The folder case points the name at the folder itself.
        path = dir_->filePath("sub");
        ini.SetFileName(path);
    }

    // Both the replace and the add fail with the same message naming the path.
    QCOMPARE(ErrorOf([&] { ini.WriteFloat("Line1", "FPower", 3); }), path + " に書き込めません");
    QCOMPARE(ErrorOf([&] { ini.WriteInteger("Line1", "LineColor", 1); }), path + " に書き込めません");
    if (kind == "readonly") {
        QCOMPARE(ReadAll(path), before);
        // Reads still work on the unchanged file.
        QCOMPARE(ini.ReadFloat("Line1", "FPower", 1), 2.0);
    } else if (kind == "vanished") {
        QVERIFY(!QFileInfo::exists(path));
    }
    // No temporary file is left behind.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    const QDir sub(dir_->filePath("sub"));
    // sub is gone in the vanished case; otherwise it holds only the original file.
    if (sub.exists())
        QCOMPARE(sub.entryList(QDir::Files | QDir::Hidden), QStringList{"s.qmv"});
}

void TestIniKv::readOnlyFolder_data()
{
    QTest::addColumn<bool>("fileWritable");
    QTest::newRow("file writable, written in place") << true;
    QTest::newRow("file not writable, refused") << false;
}

// A folder that takes no new file: the file is written in place where it may
// be written, else the save is refused and the file kept.
void TestIniKv::readOnlyFolder()
{
    if (::geteuid() == 0) {
        // Root may write anywhere: the case runs again as an ordinary user.
        RerunAsNobody();
        return;
    }
    QFETCH(bool, fileWritable);
    const QByteArray before("[Line1]\r\nvisible=1\r\n");
    const QString path = Write("ro.qmv", before);
    const QString link = Path("link.qmv");
    // A hard link to the same file shows whether the save rewrote that file in place: only then
    // does the link also read the new text.
    QVERIFY(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()) == 0);
    // Group write leaves the file writable to someone, only not to its owner.
    const auto mode = fileWritable ? QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                   : QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup;
    QVERIFY(QFile::setPermissions(path, mode));
    // The folder loses its write permission, so no file may be created or renamed in it.
    QVERIFY(QFile::setPermissions(dir_->path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    TIniKv ini;
    ini.SetFileName(path);
    const QString error = ErrorOf([&] { ini.WriteBool("Line1", "visible", false); });
    // Permissions come back before any check, so a failed comparison cannot leave a folder that
    // the cleanup is unable to empty.
    QFile::setPermissions(dir_->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (fileWritable) {
        QCOMPARE(error, QStringLiteral("<no error>"));
        QCOMPARE(ReadAll(path), QByteArray("[Line1]\r\nvisible=0\r\n"));
        QCOMPARE(ReadAll(link), ReadAll(path)); // the same file, still linked
    } else {
        QCOMPARE(error, path + " に書き込めません");
        QCOMPARE(ReadAll(path), before);
    }
    // Either way, no temporary file is left in the folder.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"link.qmv", "ro.qmv"}));
}

void TestIniKv::RerunAsNobody()
{
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    // QSKIP ends the case here.
    if (setpriv.isEmpty())
        QSKIP("runs as root, and setpriv to run it as another user is missing");
    // A temporary folder of its own that the other user may use.
    QVERIFY(QFile::setPermissions(dir_->path(), QFileDevice::Permissions(0x7777)));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // TMPDIR points the child at this folder, so its own QTemporaryDir lands where user 65534 may
    // write.
    env.insert(QStringLiteral("TMPDIR"), dir_->path());
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The child runs only this function and data row, named as "function:tag" on its command line.
    const QString test = QStringLiteral("%1:%2").arg(QString::fromLatin1(QTest::currentTestFunction()),
                                                     QString::fromLatin1(QTest::currentDataTag()));
    // setpriv sets the real and effective user and group to 65534 and drops the extra groups
    // before starting this same test binary.
    child.start(setpriv, {"--reuid=65534", "--regid=65534", "--clear-groups", "--",
                          QCoreApplication::applicationFilePath(), test});
    // The wait gives up after 60 seconds and fails the case.
    QVERIFY(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
    const QByteArray passed = QByteArray("PASS   : TestIniKv::") + QTest::currentTestFunction() + '('
                              + QTest::currentDataTag() + ')';
    // The PASS line for this exact row is also required, so a skip in the child does not count as
    // a pass.
    QVERIFY2(output.contains(passed), output.constData());
}

// The file is replaced by a renamed copy: that copy must not narrow who may read it.
void TestIniKv::writeKeepsPermissions()
{
    TIniKv ini;
    ini.SetFileName(Path("p.qmv"));
    ini.WriteBool("Line1", "visible", true);
    // The umask can only be read by setting it, so it is set to 0 and put straight back.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const auto created = QFileInfo(ini.Path()).permissions();
    // A new file's group read permission follows the umask.
    QCOMPARE(bool(created & QFileDevice::ReadGroup), !(mask & 040));
    QVERIFY(created & QFileDevice::WriteOwner);

    const auto shared = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                        | QFileDevice::WriteGroup | QFileDevice::ReadOther;
    QVERIFY(QFile::setPermissions(ini.Path(), shared));
    ini.WriteBool("Line1", "visible", false);
    // The user flags depend on who runs the test, so they are masked out before comparing with the
    // mode that was set.
    QCOMPARE(QFileInfo(ini.Path()).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser
                                                     | QFileDevice::ExeUser), shared);

    // Whoever saves it, the file stays its owner's (only root may give it back).
    if (::geteuid() == 0) {
        // Only root may give the file away; the next save, made by root, must keep that owner and
        // group.
        QVERIFY(::chown(QFile::encodeName(ini.Path()).constData(), 65534, 65534) == 0);
        ini.WriteBool("Line1", "visible", true);
        QCOMPARE(QFileInfo(ini.Path()).ownerId(), 65534u);
        QCOMPARE(QFileInfo(ini.Path()).groupId(), 65534u);
        QCOMPARE(QFileInfo(ini.Path()).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser
                                                         | QFileDevice::ExeUser), shared);
    }
}

// A save onto a full file system: the old file byte for byte, no temporary
// file left, and the message. On a 64 KiB tmpfs of our own, filled first.
void TestIniKv::fullDiskKeepsOldFile()
{
    if (::geteuid() != 0)
        QSKIP("mounting the small file system needs root");
    const QString mountPoint = Path("small");
    QVERIFY(QDir().mkpath(mountPoint));
    const QByteArray target = QFile::encodeName(mountPoint);
    // Without a mount the case is skipped, with the system's reason.
    if (::mount("tmpfs", target.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") != 0)
        QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs here: ") + QString::fromLocal8Bit(std::strerror(errno))));
    struct Unmount {
        QByteArray at;
        // MNT_DETACH unmounts at scope end even while files are still open, so every exit path
        // leaves the mount gone.
        ~Unmount() { ::umount2(at.constData(), MNT_DETACH); }
    } unmount{target};

    QByteArray before("[Line1]\r\nLineColor=0x0000FF00\r\nFPower=1\r\n");
    before += QByteArray(3000, ';') + "\r\n"; // a comment: the new text needs pages of its own
    const QString path = testfiles::Write(QDir(mountPoint), "full.qmv", before);
    QFile filler(QDir(mountPoint).filePath("filler"));
    QVERIFY(filler.open(QIODevice::WriteOnly));
    const QByteArray page(4096, 'x');
    // Pages are written until a write or flush fails, which leaves the file system full.
    while (filler.write(page) == page.size() && filler.flush()) {
    }
    filler.close();

    TIniKv ini;
    ini.SetFileName(path);
    // The save needs a new copy of the file, and that no longer fits.
    QCOMPARE(ErrorOf([&] { ini.WriteFloat("Line1", "FPower", 2.5); }), path + " に書き込めません");
    QCOMPARE(ReadAll(path), before);
    // Only the filler and the old file remain; no temporary copy is left.
    QCOMPARE(QDir(mountPoint).entryList(QDir::Files | QDir::Hidden), (QStringList{"filler", "full.qmv"}));
}

// GUI-less main, since only files and text are tested.
QTEST_GUILESS_MAIN(TestIniKv)
#include "tst_inikv.moc"
