/*
 * Qt Test cases for Tgw_MemBitmap, an RGB32 image with a TCanvas bound to it. Drawing on the
 * canvas lands in Image(). A size that gives no image leaves the bitmap invalid, with an unbound
 * canvas that ignores drawing. SetSize builds a fresh surface every time, including after an
 * invalid start.
 */
#include "Tgw_MemBitmap.h"

#include <QtTest>

class TestMemBitmap : public QObject {
    Q_OBJECT
private slots:
    void drawsIntoItsImage();
    void invalidSizes_data();
    void invalidSizes();
    void setSizeAlwaysRebuilds();
    void recoversFromInvalid();
};

void TestMemBitmap::drawsIntoItsImage()
{
    Tgw_MemBitmap bmp(30, 20);
    QVERIFY(bmp.Valid());
    QCOMPARE(bmp.Image().size(), QSize(30, 20));
    QCOMPARE(bmp.Image().format(), QImage::Format_RGB32);
    bmp.Canvas().Brush().Color = colors::clWhite;
    // FillRect treats Right and Bottom as exclusive: (2, 2) turns white, while (3, 3) keeps the
    // fresh image's black.
    bmp.Canvas().FillRect({1, 1, 3, 3});
    QCOMPARE(bmp.Image().pixel(2, 2), qRgb(255, 255, 255));
    QCOMPARE(bmp.Image().pixel(3, 3), qRgb(0, 0, 0));
}

void TestMemBitmap::invalidSizes_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::newRow("zero width") << 0 << 10;
    QTest::newRow("zero height") << 10 << 0;
    QTest::newRow("negative") << -5 << 10;
    QTest::newRow("too large") << 100000000 << 1; // more than an image can hold
}

void TestMemBitmap::invalidSizes()
{
    QFETCH(int, w);
    QFETCH(int, h);
    Tgw_MemBitmap bmp(w, h);
    QVERIFY(!bmp.Valid());
    QVERIFY(!bmp.Canvas().IsBound());
    // Width still reports the requested value, even when it is zero or negative.
    QCOMPARE(bmp.Width(), w);
    bmp.Canvas().Line(0, 0, 5, 5); // ignored, no crash
}

void TestMemBitmap::setSizeAlwaysRebuilds()
{
    Tgw_MemBitmap bmp(10, 10);
    bmp.Canvas().Brush().Color = colors::clWhite;
    bmp.Canvas().FillRect({0, 0, 10, 10});
    bmp.Canvas().IntersectClipRect({0, 0, 5, 5});
    // Resizing to the current size is not skipped: the image is rebuilt, the white fill is gone
    // and the canvas is bound again.
    bmp.SetSize(10, 10);
    QVERIFY(bmp.Valid());
    QVERIFY(bmp.Canvas().IsBound());
    QCOMPARE(bmp.Image().pixel(5, 5), qRgb(0, 0, 0)); // a fresh surface
    bmp.SetSize(25, 7);
    QCOMPARE(bmp.Image().size(), QSize(25, 7));
}

void TestMemBitmap::recoversFromInvalid()
{
    Tgw_MemBitmap bmp(0, 0);
    QVERIFY(!bmp.Valid());
    // A bitmap created at 0 x 0 becomes usable once SetSize gives it a valid size.
    bmp.SetSize(4, 4);
    QVERIFY(bmp.Valid());
    QVERIFY(bmp.Canvas().IsBound());
}

QTEST_MAIN(TestMemBitmap)
#include "tst_membitmap.moc"
