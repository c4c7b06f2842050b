// The hand-over between threads and the UI thread, and the file dialog's filters.
#include <QtTest>
#include <atomic>
#include <thread>
#include <vector>

#include "app/FileDialog.h"
#include "app/SizePass.h"
#include "app/UiInbox.h"

using namespace lx;

// The threading tests run on the UI thread, so a step posted from another thread waits until the
// test lets the event loop turn, through QTRY_COMPARE or processEvents.
class PlumbingTest : public QObject {
  Q_OBJECT
 private slots:
  void StepsRunOnTheUiThreadInTheOrderPosted() {
    TlxUiInbox inbox;
    std::vector<int> seen;
    const auto uiThread = std::this_thread::get_id();
    bool allOnUi = true;
    // The channel is fetched here, before the thread starts, so the poster holds its own and never
    // touches inbox itself.
    std::thread poster([&, channel = inbox.Channel()] {
      for (int i = 0; i < 500; ++i) {
        // seen and allOnUi have no lock. That works only because the steps are expected on this
        // thread, the one that reads them afterwards.
        channel->Post([&, i] {
          allOnUi = allOnUi && std::this_thread::get_id() == uiThread;
          seen.push_back(i);
        });
      }
    });
    // join blocks the UI thread, so all 500 posts are made before the event loop turns.
    // QTRY_COMPARE then processes events until the count is right or its time runs out.
    poster.join();
    QTRY_COMPARE(int(seen.size()), 500);
    for (int i = 0; i < 500; ++i) QCOMPARE(seen[std::size_t(i)], i);
    QVERIFY(allOnUi);
  }

  // The channel is shared and outlives the inbox. A post is accepted while the inbox lives, yet
  // its step is dropped if the inbox goes before the event loop turns; a later post returns false.
  void AStepPostedAfterTheInboxIsGoneIsDroppedAndSaysSo() {
    std::shared_ptr<TlxUiInboxChannel> channel;
    bool ran = false;
    {
      TlxUiInbox inbox;
      channel = inbox.Channel();
      QVERIFY(channel->Post([&] { ran = true; }));
    }  // destroyed before the step could run
    QVERIFY(!channel->Post([&] { ran = true; }));
    // Gives a step that was kept by mistake its chance to run; without this, ran would be false
    // whatever the inbox did.
    QCoreApplication::processEvents();
    QVERIFY(!ran);
  }

  void ASizePassStopsOnceItsWindowIsGone() {
    std::atomic<int> measured{0};
    std::atomic<bool> hold{true};
    // Keeps the pass inside its first profile until hold is cleared. The lambda refers to locals
    // of this test, so WaitForAll has to return before they go out of scope.
    TlxSizePass::SetMeasure([&](TlxProfile& profile) {
      while (hold.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      profile.SetTotalSizeBytes(7);
      ++measured;
    });
    std::vector<TlxProfile> profiles;
    for (int i = 0; i < 50; ++i) profiles.emplace_back(3, "P" + std::to_string(i), "x.lyp", "d");
    int steps = 0;
    {
      TlxUiInbox inbox;
      TlxSizePass::Start(profiles, inbox.Channel(),
                         [&](int, std::int64_t, std::int64_t) { ++steps; });
    }  // the window closes while the first profile is being measured
    hold = false;
    TlxSizePass::WaitForAll();
    TlxSizePass::SetMeasure(nullptr);
    QCoreApplication::processEvents();
    QCOMPARE(steps, 0);
    // Of the 50 profiles, only the one under way when the inbox went is measured; the pass must
    // not work through the other 49 with nobody to tell.
    QCOMPARE(measured.load(), 1);
  }

  void ASizePassHandsOverEveryProfileWhole() {
    TlxSizePass::SetMeasure([](TlxProfile& profile) {
      // Both halves of each number are set and differ, so a size cut to 32 bits shows: this total
      // would arrive as 2, and the resources size as 4.
      profile.SetTotalSizeBytes(0x7000000100000002LL);
      profile.SetResourcesSizeBytes(0x0000000300000004LL);
    });
    std::vector<TlxProfile> profiles(20, TlxProfile(2, "P", "x.lyp", "d"));
    TlxUiInbox inbox;
    std::vector<int> order;
    bool whole = true;
    TlxSizePass::Start(profiles, inbox.Channel(), [&](int i, std::int64_t total, std::int64_t res) {
      order.push_back(i);
      whole = whole && total == 0x7000000100000002LL && res == 0x0000000300000004LL;
    });
    TlxSizePass::WaitForAll();
    TlxSizePass::SetMeasure(nullptr);
    QTRY_COMPARE(int(order.size()), 20);
    for (int i = 0; i < 20; ++i) QCOMPARE(order[std::size_t(i)], i);
    QVERIFY(whole);
  }

  // Qt Test pairs this with the test of the same name without _data and runs that test once for
  // each row.
  void FileDialogFiltersBecomeQtNameFilters_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("archive only") << "Lyrimo Profile Archive (*.lyprofile)|*.lyprofile"
                                  << QStringList{"Lyrimo Profile Archive (*.lyprofile)"};
    QTest::newRow("archive and all")
        << "Lyrimo Profile Archive (*.lyprofile)|*.lyprofile|All Files (*.*)|*.*"
        << QStringList{"Lyrimo Profile Archive (*.lyprofile)", "All Files (*.*)"};
    // A description that already names its pattern stays as it is. Here it does not, so the
    // patterns are added in brackets, with the semicolon turned into a space.
    QTest::newRow("pattern not in the description")
        << "Archives|*.zip;*.lyprofile" << QStringList{"Archives (*.zip *.lyprofile)"};
  }
  void FileDialogFiltersBecomeQtNameFilters() {
    QFETCH(QString, filter);
    QFETCH(QStringList, expected);
    QCOMPARE(TlxFileDialog::NameFilters(filter), expected);
  }
};

QTEST_MAIN(PlumbingTest)
#include "PlumbingTest.moc"
