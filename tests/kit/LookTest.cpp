/*
 * Checks the kit's appearance by grabbing widgets and rendering images, then comparing single
 * pixels with expected colours. The interface colour is state shared by the whole process: a test
 * switches it through Broadcast, and cleanup puts the dark look back for the next test. Image
 * collections are found by name through a global list, so the tests check what is registered there
 * as well as what is drawn.
 */
#include "KitTestSupport.h"
#include "kit/Button.h"
#include "kit/ImageCollection.h"
#include "kit/ImageCollectionList.h"
#include "kit/MessageDlgForm.h"
#include "kit/StyledLayout.h"

using namespace lx;

namespace {
// The colour is set before the message goes out, so a subscriber that reads it while handling the
// message gets the new one.
void Broadcast(bool dark) {
  SetInterfaceColor(dark);
  TlxMessageManager::Default().SendMessage(TlxInterfaceColorChangedMessage{});
}
}  // namespace

class LookTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { test::RequireFontAndKitStyle(); }
  // Qt Test calls this after each test function, even one that a failed check left early, so a
  // test that stops in the light look does not hand it on.
  void cleanup() { Broadcast(true); }

  void TemplatesFollowTheInterfaceColour() {
    // The panel lives across the switch, so the second pair of colours shows that an existing
    // widget and the palette both follow the message.
    TlxStyledLayout panel(QStringLiteral("lx.window.bk1.style"));
    panel.resize(40, 20);
    QCOMPARE(test::PixelAt(panel, {10, 10}), QColor(0x2C, 0x2C, 0x2C));
    QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(0x36, 0x36, 0x36));
    Broadcast(false);
    QCOMPARE(test::PixelAt(panel, {10, 10}), QColor(0xF9, 0xF9, 0xF9));
    QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(0xF0, 0xF0, 0xF0));

    TlxStyledLayout bar(QStringLiteral("lx.buttonbar.style"));
    bar.resize(40, 20);
    // The bar was built under the light look, so the dark pixels below must come from restyling
    // it.
    Broadcast(true);
    QCOMPARE(test::PixelAt(bar, {10, 0}), QColor(0, 0, 0));  // the line along the top
    QCOMPARE(test::PixelAt(bar, {10, 10}), QColor(0x36, 0x36, 0x36));
  }

  void ButtonsDrawTheirStateColours() {
    TlxButton b(QStringLiteral("OK"));
    b.resize(80, 25);
    QCOMPARE(test::PixelAt(b, {4, 4}), QColor(0x2C, 0x2C, 0x2C));  // normal fill
    b.SetStaysSelected(true);
    b.SetIsSelected(true);
    QCOMPARE(test::PixelAt(b, {4, 4}), QColor(0x39, 0x57, 0x92));   // selected: highlight.2
    QCOMPARE(test::PixelAt(b, {40, 0}), QColor(0x3A, 0x6D, 0xCE));  // stroke: highlight
  }

  void FindingCollectionsIsExactFindingImagesIgnoresCase() {
    TlxImageCollection first(QStringLiteral("icons"));
    // A green rectangle twice as wide as high.
    first.AddSvg(QStringLiteral("Dot"), test::ReadResource(QStringLiteral(":/test/dot.svg")));
    TlxImageCollection second(QStringLiteral("icons"));
    // Two collections share the name; the lookup gives the one created first.
    QCOMPARE(TlxImageCollectionList::FindImageCollection(QStringLiteral("icons")), &first);
    QVERIFY(TlxImageCollectionList::FindImageCollection(QStringLiteral("Icons")) == nullptr);
    QVERIFY(first.GetSVG(QStringLiteral("dOT")) != nullptr);
    // The name is held as an SVG, so asking for a bitmap under it gives null.
    QVERIFY(first.GetBitmap(QStringLiteral("dot")) == nullptr);
    QCOMPARE(first.GetSVG(QStringLiteral("dot"))->Width(), 20.0);
    QCOMPARE(first.GetSVG(QStringLiteral("dot"))->AspectRatio(), 2.0);

    QImage img;
    // A size of 10 by 10 at scale 2.0 makes 20 by 20 pixels. The drawing is 2:1 and covers 20 by
    // 10 of them, which leaves ten rows transparent, row 1 among them.
    TlxImageCollectionList::LoadBitmap(img, QStringLiteral("icons"), QStringLiteral("dot"),
                                       QSizeF(10, 10), 2.0);
    QCOMPARE(img.size(), QSize(20, 20));
    QCOMPARE(img.pixelColor(10, 10), QColor(0, 255, 0));
    QCOMPARE(img.pixelColor(10, 1).alpha(), 0);  // fitted with its aspect kept
    // img still holds the picture from the call above; an unknown name must clear it.
    TlxImageCollectionList::LoadBitmap(img, QStringLiteral("icons"), QStringLiteral("none"),
                                       QSizeF(10, 10), 1.0);
    QVERIFY(img.isNull());
  }

  void DialogIconsExistPerDialogAndMatchTheirColours() {
    // The collection lasts as long as the dialog: absent before, registered once the form is
    // built, and gone when the inner block destroys it.
    QVERIFY(TlxImageCollectionList::FindImageCollection(QStringLiteral("ic_msgdlg")) == nullptr);
    {
      TForm_MessageDlg dlg;
      TlxImageCollection* icons =
          TlxImageCollectionList::FindImageCollection(QStringLiteral("ic_msgdlg"));
      QVERIFY(icons != nullptr);
      // Sampled where each drawing has its coloured body, not its white or dark mark.
      const struct {
        const char* name;
        // A pixel of the 128 by 128 rendering, not of the drawing, which is 512 wide: x = 60 here
        // is 240 there.
        QPoint at;
        bool (*ok)(QColor);
      } table[] = {
          {"error", {60, 20}, [](QColor c) { return c.red() > 180 && c.green() < 110; }},
          {"information", {30, 60}, [](QColor c) { return c.blue() > 180 && c.red() < 120; }},
          {"warning",
           {30, 100},
           [](QColor c) { return c.red() > 220 && c.green() > 170 && c.blue() < 80; }},
          {"question",
           {64, 4},
           [](QColor c) { return qAbs(c.red() - c.blue()) < 12 && c.red() > 140; }},
      };
      for (const auto& row : table) {
        const TlxSVGImage* svg = icons->GetSVG(QString::fromLatin1(row.name));
        // A failed check returns from the test, so svg is not used below when it is null. The
        // row's name is the message and tells which icon failed.
        QVERIFY2(svg != nullptr && !svg->Empty(), row.name);
        QCOMPARE(svg->Width(), 512.0);
        QImage img;
        svg->RenderToBitmap(img, 128, 128, true);
        const QColor c = img.pixelColor(row.at);
        QVERIFY2(row.ok(c), qPrintable(QStringLiteral("%1: %2").arg(row.name, c.name())));
      }
    }
    QVERIFY(TlxImageCollectionList::FindImageCollection(QStringLiteral("ic_msgdlg")) == nullptr);
  }
};

QTEST_MAIN(LookTest)
#include "LookTest.moc"
