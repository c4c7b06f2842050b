// The PNG renderings a build without Qt's SVG module draws its pictures from: they must draw what
// the renderer draws.
#include <QTest>

#include "KitTestSupport.h"
#include "kit/SVGImage.h"
#include "kit/SvgRasterSet.h"

static void InitKitResources() {
  Q_INIT_RESOURCE(kit);
}

using namespace lx;

namespace {

// The mean difference of all channels of two images of one size, 0 to 255.
double MeanDifference(const QImage& a, const QImage& b) {
  double sum = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
      sum += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) +
             std::abs(p.blue() - q.blue()) + std::abs(p.alpha() - q.alpha());
    }
  }
  return sum / (4.0 * a.width() * a.height());
}

const char* const kIcons[] = {"error", "information", "warning", "question"};

}  // namespace

class SvgRasterTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { InitKitResources(); }

  // At a rendered width the very pixels; in between and fitted into another shape, close.
  void RenderingsDrawWhatTheRendererDraws() {
#if !LX_KIT_QTSVG
    QSKIP("this build has no SVG renderer to compare with");
#endif
    for (const char* icon : kIcons) {
      const QByteArray svg =
          test::ReadResource(QStringLiteral(":/lx/msgdlg/%1.svg").arg(QLatin1String(icon)));
      QVERIFY2(!svg.isEmpty(), icon);
      TlxSvgRasterSet set;
      QVERIFY2(set.Load(svg), icon);
      QCOMPARE(set.Size(), QSizeF(512, 512));
      const TlxSVGImage renderer(svg);
      // Exact at every size the dialog draws its 36-pixel icon at (Windows scales 100 % to
      // 350 %) and at the size the look tests sample; close in between, where a larger rendering
      // is scaled down (up to about 4 % of the range on the thin strokes of the smallest sizes).
      const struct {
        int width, height;
        double tolerance;
      } sizes[] = {{36, 36, 0},  {45, 45, 0},  {54, 54, 0},   {63, 63, 0},   {72, 72, 0},
                   {81, 81, 0},  {90, 90, 0},  {108, 108, 0}, {126, 126, 0}, {128, 128, 0},
                   {37, 37, 12}, {50, 50, 12}, {60, 30, 12},  {300, 300, 12}};
      for (const auto& size : sizes) {
        QImage drawn, expected;
        set.Render(drawn, size.width, size.height, true);
        renderer.RenderToBitmap(expected, size.width, size.height, true);
        QCOMPARE(drawn.size(), QSize(size.width, size.height));
        const double difference = MeanDifference(drawn, expected);
        QVERIFY2(difference <= size.tolerance,
                 qPrintable(QStringLiteral("%1 at %2x%3: mean difference %4")
                                .arg(QLatin1String(icon))
                                .arg(size.width)
                                .arg(size.height)
                                .arg(difference)));
      }
    }
  }

  // The shape of the drawing comes from the document, stretched only when asked.
  void AspectIsKeptOrStretched() {
    TlxSvgRasterSet set;
    QVERIFY(set.Load(test::ReadResource(QStringLiteral(":/test/dot.svg"))));
    QCOMPARE(set.Size(), QSizeF(20, 10));
    QImage fitted, stretched;
    set.Render(fitted, 40, 40, true);
    QCOMPARE(fitted.pixelColor(20, 20), QColor(0, 255, 0));
    QCOMPARE(fitted.pixelColor(20, 5).alpha(), 0);
    set.Render(stretched, 40, 40, false);
    QCOMPARE(stretched.pixelColor(20, 5), QColor(0, 255, 0));
  }

  // A document the build did not render draws nothing, at the size asked for.
  void UnrenderedDocumentIsEmpty() {
    TlxSvgRasterSet set;
    QVERIFY(!set.Load("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 4 4'/>"));
    QVERIFY(set.Empty());
    QImage img;
    set.Render(img, 8, 6, true);
    QCOMPARE(img.size(), QSize(8, 6));
    QCOMPARE(img.pixelColor(4, 3).alpha(), 0);
  }
};

QTEST_MAIN(SvgRasterTest)
#include "SvgRasterTest.moc"
