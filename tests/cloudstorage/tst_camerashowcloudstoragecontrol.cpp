// The cloud time line offscreen, on recording doubles of the watch page, the playback logic, the main
// frame, the video area and the download manager, with the client's clock fixed: painting (segments at
// the four scales, ticks, labels, the centre line, selection colours), click and drag seeking with the
// now and earliest limits, position updates, the jump targets, holding Rewind and Fast Forward on the
// scaled timers, the range selector and the delete and download checks.

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <functional>

#include "CameraShowCloudStorageControl.h"
#include "CloudWatchDoubles.h"
#include "FakeInterfaceMgr.h"
#include "GlobalClock.h"
#include "GlobalSetting.h"
#include "QZCommonShowDlg.h"
#include "QZRecordingDoubles.h"
#include "RecordingFileChooser.h"

namespace {

// The client's "now" in these tests: a multiple of 600 s, so the centre times below sit on every scale.
qint64 g_llNowSecs = 1773136800;
// The clock function returns milliseconds while the tests count in seconds, hence the factor of
// 1000.
qint64 FixedClock() {
    return g_llNowSecs * 1000;
}

// Gives local time, so the dates and the hh:mm labels compared below follow the time zone of the
// machine on both sides of each comparison.
QDateTime At(qint64 llSecs) {
    return QDateTime::fromSecsSinceEpoch(llSecs);
}
QString Secs(qint64 llSecs) {
    return QString::number(llSecs);
}

// Adds answers the tests can set to the recording playback logic. Range questions and deletions go
// into the shared log as seconds since the epoch, so they can be compared as text.
class CTestPlayback : public CRecordingCloudPlayback {
public:
    using CRecordingCloudPlayback::CRecordingCloudPlayback;
    QDate GetSelectedDate() override { return m_selectedDate; }
    int GetRecordSecondsInRange(QDateTime dtFrom, QDateTime dtTo) override {
        Record(QString("GetRecordSecondsInRange(%1,%2)").arg(dtFrom.toSecsSinceEpoch()).arg(dtTo.toSecsSinceEpoch()));
        // The answer ignores the range: 600 stands for a range with video, and refusedRanges sets
        // 0 for one without.
        return m_iRecordSeconds;
    }
    void DeleteRange(QDateTime dtStart, QDateTime dtEnd, uint uiSeconds) override {
        Record(QString("DeleteRange(%1,%2,%3)")
                   .arg(dtStart.toSecsSinceEpoch())
                   .arg(dtEnd.toSecsSinceEpoch())
                   .arg(uiSeconds));
    }
    STRU_DEVICE_INFO GetDeviceInfo() override {
        STRU_DEVICE_INFO device;
        // This uid has to come back as the first argument of AddDownload, which shows that the bar
        // asked the logic for the device.
        device.uid = "RAZ-CLOUD-1";
        return device;
    }
    // Decides which list FindJumpTime walks: the list of the selected day if the bar has one for
    // it, otherwise the merged list of the loaded days.
    QDate m_selectedDate;
    int m_iRecordSeconds = 600;
};

// A selector's callback that records the reported moves.
class CRecordingSelectCallBack : public IUICloudStorageSelectTimeCallBack {
public:
    // Writes a move as edge and pixels, so dragging the left edge 4 px to the left reads "1:-4".
    void OnSelectTimeChange(int iEdge, int iDelta) override { m_list << QString("%1:%2").arg(iEdge).arg(iDelta); }
    QStringList m_list;
};

// Answers the next modal popup of type T with the action as soon as its nested event loop runs.
template <typename T>
void OnModal(std::function<void(T*)> action) {
    // The function must outlive this call, since the timers run it later; the copy of the pointer
    // it captures keeps it alive. Call OnModal before the code that opens the popup, because that
    // code does not return until the popup is answered.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [action, poll]() {
        if (auto* pDlg = qobject_cast<T*>(QApplication::activeModalWidget())) {
            action(pDlg);
        } else {
            // No popup of the wanted type is up yet, so it looks again in 10 ms.
            QTimer::singleShot(10, *poll);
        }
    };
    QTimer::singleShot(0, *poll);
}

// Pixel checks rest on this width: a time t is painted at 400 + (t - centre) / seconds per pixel,
// with the centre time at pixel 400.
constexpr int kTimeLineWidth = 800;
constexpr int kHalf = kTimeLineWidth / 2;
// Everything of the bar beside the time line: margins, buttons, gaps and the frame.
constexpr int kBarExtra = 160;

// Background and recorded time without a selection, then recorded time inside and outside an open
// selection.
const QColor kBg(52, 52, 52);
const QColor kSeg(39, 149, 209);
const QColor kSegIn(29, 148, 211);
const QColor kSegOut(14, 74, 105);

}  // namespace

// Each test gets a fresh bar and fresh doubles. The doubles write into one common log in the order
// of the calls, so a test can compare not only what was called but also in which order across the
// page, the logic and the download manager.
class TestCameraShowCloudStorageControl : public QObject {
    Q_OBJECT

    QStringList m_log;
    // Members are destroyed in reverse order. The log comes before the doubles that hold its
    // address, and the bar comes last as it holds pointers to the doubles; keep that order when
    // adding members.
    std::unique_ptr<CRecordingCloudWatch> m_pWatch;
    std::unique_ptr<CTestPlayback> m_pLogic;
    std::unique_ptr<CRecordingUIMainFrame> m_pMainFrame;
    std::unique_ptr<CRecordingDownloadMgr> m_pDownloads;
    std::unique_ptr<CFakeInterfaceMgr> m_pRegistry;
    std::unique_ptr<CCameraShowCloudStorageControl> m_pBar;
    // Two days before now leaves room for moves in both directions without touching the limit at
    // now or the last hour, which may not be deleted.
    const qint64 m_llCentre = g_llNowSecs - 2 * 86400;

    QWidget* TimeLine() { return m_pBar->GetTimeLine(); }
    QImage Grab() { return TimeLine()->grab().toImage(); }
    static QColor Pixel(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

    // Puts the centre (and the current time) on a time.
    void Centre(qint64 llSecs) { m_pBar->SetPlayTime(At(llSecs), true); }
    // Steps through the zoom slots until the index is reached: 0 is 1 s per pixel, then 10, 60 and
    // 600. The slots stop at 0 and 3, so an index beyond these would loop for ever.
    void SetScale(int iIndex) {
        while (m_pBar->GetScaleIndex() > iIndex) {
            m_pBar->slot_btnClickLarge();
        }
        while (m_pBar->GetScaleIndex() < iIndex) {
            m_pBar->slot_btnClickSmall();
        }
    }
    void Mouse(QEvent::Type type, int x, int y = 10) {
        const QPoint pt(x, y);
        // A release event reports the buttons still held, so it carries none, while a press and a
        // move report the left one.
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, pt, TimeLine()->mapToGlobal(pt), Qt::LeftButton, buttons, Qt::NoModifier);
        // Sent directly to the time line and handled before the call returns, so a test can check
        // the result on the next line.
        QApplication::sendEvent(TimeLine(), &event);
    }
    // The content follows the pointer: a drag to the left brings later times to the centre. At the
    // starting scale 20 px to the left mean 200 s forward.
    void Drag(int x0, int x1) {
        Mouse(QEvent::MouseButtonPress, x0);
        Mouse(QEvent::MouseMove, x1);
        Mouse(QEvent::MouseButtonRelease, x1);
    }
    QStringList Calls(const QString& strPrefix) const {
        // The prefix is escaped because some callers pass a parenthesis: "SetPlay(" must not be
        // read as a pattern, and it keeps out longer names that begin alike.
        return m_log.filter(QRegularExpression("^" + QRegularExpression::escape(strPrefix)));
    }
    // Opens a selection of iWidth pixels starting at the centre line's pixel minus iBefore.
    void Select(int iMode, int iScale, int iWidth, int iBefore = 30) {
        // The scale comes first, since the zoom buttons are off while a selection is open.
        SetScale(iScale);
        m_pBar->StartSelectTime(iMode);
        QVERIFY(m_pBar->GetSelectTime());
        // Sets the selection directly instead of through OnSelectTimeChange, so its limits do not
        // interfere. With the default of 30 at 10 s per pixel the range starts 300 s before the
        // centre.
        m_pBar->GetSelectTime()->iSelectLeft = kHalf - iBefore;
        m_pBar->GetSelectTime()->iSelectWidth = iWidth;
        // Drops the calls made by opening the selection, so a test sees only what follows.
        m_log.clear();
    }

private slots:
    void initTestCase() { globalSetClockFunc(&FixedClock); }
    void cleanupTestCase() { globalSetClockFunc(nullptr); }

    void init() {
        m_log.clear();
        m_pWatch = std::make_unique<CRecordingCloudWatch>(&m_log);
        m_pWatch->m_bLogControls = true;
        m_pLogic = std::make_unique<CTestPlayback>(&m_log);
        m_pMainFrame = std::make_unique<CRecordingUIMainFrame>(&m_log);
        m_pDownloads = std::make_unique<CRecordingDownloadMgr>(&m_log);
        // The download manager and the main frame are reached through globals and the registry,
        // not through BindLogic, so they are put there before the bar is built.
        globalSetCloudStorageDownloadMgr(m_pDownloads.get());
        m_pRegistry = std::make_unique<CFakeInterfaceMgr>();
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UIMAINFRAME, m_pMainFrame.get());
        m_pBar = std::make_unique<CCameraShowCloudStorageControl>();
        m_pBar->BindLogic(m_pWatch.get(), m_pLogic.get());
        // 800 + 160 = 960 px for the whole bar. The comparison below stops the test at once if the
        // layout leaves the time line another width, as no pixel number would hold then.
        m_pBar->resize(kTimeLineWidth + kBarExtra, 64);
        m_pBar->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_pBar.get()));
        QCOMPARE(TimeLine()->width(), kTimeLineWidth);
        Centre(m_llCentre);
        // Showing and centring the bar may already have called the doubles; each test starts with
        // an empty log.
        m_log.clear();
    }
    void cleanup() {
        // The bar goes first, while the objects it points to still exist; then the global pointer
        // is cleared before the manager behind it is replaced by the next init.
        m_pBar.reset();
        globalSetCloudStorageDownloadMgr(nullptr);
        m_pRegistry.reset();
        // The hold tests shorten the timers and may return early on a failed check, so the scale
        // is set back here and not in them.
        globalSetTimerScale(1);
    }

    // ---- Painting

    void paintsSegmentColumns_data() {
        // The expected start is 400 plus the offset divided by the scale, and the width is the
        // length divided by the scale, rounded up. At 10 s per pixel 9 s and 10 s fill one column,
        // and 11 s fill two.
        QTest::addColumn<int>("scale");
        QTest::addColumn<int>("offset");  // segment start minus centre, seconds
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("width");
        QTest::newRow("1 s/px") << 0 << 40 << 25 << kHalf + 40 << 25;
        QTest::newRow("1 s/px, left of the centre") << 0 << -100 << 50 << kHalf - 100 << 50;
        QTest::newRow("10 s/px, 9 s") << 1 << 300 << 9 << kHalf + 30 << 1;
        QTest::newRow("10 s/px, 10 s") << 1 << 300 << 10 << kHalf + 30 << 1;
        QTest::newRow("10 s/px, 11 s") << 1 << 300 << 11 << kHalf + 30 << 2;
        QTest::newRow("10 s/px, 5 min before") << 1 << -3000 << 300 << kHalf - 300 << 30;
        QTest::newRow("60 s/px, 59 s") << 2 << 3600 << 59 << kHalf + 60 << 1;
        QTest::newRow("60 s/px, 60 s") << 2 << 3600 << 60 << kHalf + 60 << 1;
        QTest::newRow("60 s/px, 61 s") << 2 << 3600 << 61 << kHalf + 60 << 2;
        // 3631 / 60 is 60.5, which is painted from column 61, so the start is rounded to the
        // nearest column and not cut off.
        QTest::newRow("60 s/px, rounded start") << 2 << 3631 << 600 << kHalf + 61 << 10;
        QTest::newRow("600 s/px, 10 min") << 3 << -60000 << 600 << kHalf - 100 << 1;
        QTest::newRow("600 s/px, 599 s") << 3 << 60000 << 599 << kHalf + 100 << 1;
        QTest::newRow("600 s/px, 601 s") << 3 << 60000 << 601 << kHalf + 100 << 2;
    }
    void paintsSegmentColumns() {
        QFETCH(int, scale);
        QFETCH(int, offset);
        QFETCH(int, length);
        QFETCH(int, x);
        QFETCH(int, width);
        SetScale(scale);
        m_pBar->SetDaySegments(At(m_llCentre).date(), {{At(m_llCentre + offset), uint(length)}});
        const QImage image = Grab();
        // Checks the first and last painted columns and the neighbours on both sides, at the top
        // and the bottom of the time line, so a shift or an extra column of one pixel shows up.
        for (int y : {0, 2, 33}) {
            QCOMPARE(Pixel(image, x - 1, y), kBg);
            QCOMPARE(Pixel(image, x, y), kSeg);
            QCOMPARE(Pixel(image, x + width - 1, y), kSeg);
            QCOMPARE(Pixel(image, x + width, y), kBg);
        }
    }

    void paintsTicksLabelsAndCentreLine_data() {
        QTest::addColumn<int>("scale");
        QTest::addColumn<QString>("label");  // the label right of the centre
        const QDateTime centre = At(m_llCentre);
        // A labelled tick stands every 60 px, so the first one right of the centre is 60 times the
        // scale away: 60 s, 600 s, 3600 s and 36000 s.
        QTest::newRow("1 s/px") << 0 << centre.addSecs(60).toString("hh:mm");
        QTest::newRow("10 s/px") << 1 << centre.addSecs(600).toString("hh:mm");
        QTest::newRow("60 s/px") << 2 << centre.addSecs(3600).toString("hh:mm");
        QTest::newRow("600 s/px") << 3 << centre.addSecs(36000).toString("hh:mm");
    }
    void paintsTicksLabelsAndCentreLine() {
        QFETCH(int, scale);
        QFETCH(QString, label);
        // Centre on a whole period of the coarsest scale, so that a major tick stands on the centre line.
        Centre(m_llCentre - m_llCentre % 36000);
        // 36000 s are 60 px of the coarsest scale and a whole number of label periods on the three
        // finer ones, so the same centre serves the four rows.
        SetScale(scale);
        const QImage image = Grab();
        // No segments are loaded, so any pixel that is not background belongs to a tick, a label
        // or the centre line.
        auto isTick = [&](int x, int y) { return Pixel(image, x, y) != kBg; };
        // The centre line is opaque white over the whole height.
        QCOMPARE(Pixel(image, kHalf, 0), QColor(Qt::white));
        QCOMPARE(Pixel(image, kHalf, 33), QColor(Qt::white));
        for (int k = 1; k <= 30; ++k) {
            // Ticks stand 12 px apart and each fifth is a major one. Thirty of them reach 360 px
            // from the centre, which stays inside the half of 400 px.
            for (int x : {kHalf + 12 * k, kHalf - 12 * k}) {
                const bool bMajor = k % 5 == 0;
                QVERIFY2(isTick(x, 10), qPrintable(QString("tick %1").arg(x)));  // every tick crosses y 10
                QCOMPARE(isTick(x, 5), bMajor);                                  // only major ticks reach y 5
                QCOMPARE(isTick(x, 19), bMajor);
                // Six pixels further is half-way to the next tick and must be empty; this fails if
                // ticks are wider or closer together.
                QVERIFY(!isTick(x + 6, 10));
            }
        }
        // Labels under the major ticks, none half-way between them.
        auto textPixels = [&](int x0, int x1) {
            int n = 0;
            for (int x = x0; x <= x1; ++x) {
                for (int y = 22; y < 34; ++y) {
                    // The label's text is much lighter than the background, whose lightness is 52,
                    // so a limit of 100 counts the clear strokes and leaves out the faintest
                    // smoothing.
                    n += Pixel(image, x, y).lightness() > 100 ? 1 : 0;
                }
            }
            return n;
        };
        QVERIFY(textPixels(kHalf + 60 - 12, kHalf + 60 + 12) > 10);
        QVERIFY(textPixels(kHalf - 60 - 12, kHalf - 60 + 12) > 10);
        // These two windows lie around 30 px and 90 px, in the middle between labelled ticks, so a
        // label in a wrong place or one that is too wide is caught.
        QCOMPARE(textPixels(kHalf + 26, kHalf + 34), 0);
        QCOMPARE(textPixels(kHalf + 86, kHalf + 94), 0);
        // The label reads the time of its tick: compare with the same text drawn in the same box.
        QImage reference(50, 28, QImage::Format_RGB32);
        // The text colour is half transparent, so the picture needs the time line's background for
        // the blended pixels to come out equal.
        reference.fill(kBg);
        {
            QPainter painter(&reference);
            // Family, size, colour and alignment have to match the bar's own label drawing, since
            // the pixels are compared for equality. A change of the label's look has to be made
            // here as well.
            QFont font("arial");
            font.setPointSize(9);
            painter.setFont(font);
            painter.setPen(QColor(255, 255, 255, 127));
            painter.drawText(reference.rect(), Qt::AlignHCenter | Qt::AlignBottom, label);
        }
        // The cut starts 24 px left of the tick at pixel 460 and ends with the last row, 33. Both
        // pictures get the same format so that their colours compare exactly.
        const QImage box = image.copy(kHalf + 60 - 24, 34 - 28, 50, 28).convertToFormat(QImage::Format_RGB32);
        for (int y = 18; y < 28; ++y) {  // below the tick lines
            for (int x = 0; x < 50; ++x) {
                QCOMPARE(box.pixelColor(x, y), reference.pixelColor(x, y));
            }
        }
    }

    void paintsSelectionColours() {
        // At 10 s per pixel the segment is 4000 px long and covers the whole time line, so each
        // pixel tested is recorded time and its colour depends on the selection alone.
        m_pBar->SetDaySegments(At(m_llCentre).date(), {{At(m_llCentre - 20000), 40000u}});
        m_pBar->StartSelectTime(DEF_CLOUDSTORAGE_SELECTTIME_DOWNLOAD);
        const QImage image = Grab();
        QCOMPARE(Pixel(image, 0, 1), kSegOut);
        QCOMPARE(Pixel(image, kHalf - 31, 1), kSegOut);
        // A new selection is 60 px wide around the centre: pixel 370 is the first inside and 429
        // the last, while 369 and 430 already have the outside colour.
        QCOMPARE(Pixel(image, kHalf - 30, 1), kSegIn);
        QCOMPARE(Pixel(image, kHalf + 29, 1), kSegIn);
        QCOMPARE(Pixel(image, kHalf + 30, 1), kSegOut);
        QCOMPARE(Pixel(image, kTimeLineWidth - 1, 1), kSegOut);
        // Closing the selection must bring back the normal segment colour in the next grab, here
        // at a pixel that was outside.
        m_pBar->CloseSelectTime();
        QCOMPARE(Pixel(Grab(), kHalf - 31, 1), kSeg);
    }

    // ---- Pointer

    void clickSeeksByItsDistanceFromTheCentre() {
        // 30 px right of the centre at 10 s per pixel are 300 s later. The whole log is compared,
        // so the tip must come before the play command and nothing else may be called.
        Mouse(QEvent::MouseButtonPress, kHalf + 30);
        Mouse(QEvent::MouseButtonRelease, kHalf + 30);
        QCOMPARE(m_log, QStringList({QString("ShowTimeTip(%1,0,0)").arg(globalTestTimeText(At(m_llCentre + 300))),
                                     "PlayFromTime(" + Secs(m_llCentre + 300) + ")"}));
        QCOMPARE(m_pBar->GetCurrentTime(), At(m_llCentre + 300));
        m_log.clear();
        // Left of the centre at 1 s/px.
        SetScale(0);
        // The first click moved the centre to +300 s, so 45 px to the left at 1 s per pixel give
        // 300 - 45 = 255 s.
        Mouse(QEvent::MouseButtonPress, kHalf - 45);
        Mouse(QEvent::MouseButtonRelease, kHalf - 45);
        QCOMPARE(Calls("PlayFromTime"), QStringList("PlayFromTime(" + Secs(m_llCentre + 255) + ")"));
        QVERIFY(Calls("ShowTimeTip").at(0).endsWith(",1,0)"));
    }

    void clickOnTheCentreCommitsOnlyAChangedTime() {
        Mouse(QEvent::MouseButtonPress, kHalf);
        Mouse(QEvent::MouseButtonRelease, kHalf);
        // The centre already equals the time last played, so a click on it must not start the same
        // position again.
        QVERIFY(Calls("PlayFromTime").isEmpty());
        // Move the centre without committing: drag during a selection, then empty the bar.
        m_pBar->StartSelectTime(DEF_CLOUDSTORAGE_SELECTTIME_DELETE);
        // 20 px to the left move the centre by 200 s, but during a selection this does not play.
        // Reset then closes the selection and leaves the centre where it is.
        Drag(kHalf, kHalf - 20);
        m_pBar->Reset();
        QVERIFY(Calls("PlayFromTime").isEmpty());
        QCOMPARE(m_pBar->GetCentreTime(), At(m_llCentre + 200));
        m_log.clear();
        // Now the centre differs from the time last played, so the same click sends the play
        // command for +200 s.
        Mouse(QEvent::MouseButtonPress, kHalf);
        Mouse(QEvent::MouseButtonRelease, kHalf);
        QCOMPARE(Calls("PlayFromTime"), QStringList("PlayFromTime(" + Secs(m_llCentre + 200) + ")"));
    }

    void dragStopsAtNowAndAtTheEarliestTime() {
        Centre(g_llNowSecs - 100);
        // Leftwards moves forward in time: 30 px at 10 s/px would pass now.
        Drag(kHalf, kHalf - 30);
        // The drag would have reached now + 200 s and is held at now. The last argument of
        // ShowTimeTip is 1 when a limit stopped the move.
        QCOMPARE(m_pBar->GetCentreTime(), At(g_llNowSecs));
        QCOMPARE(Calls("ShowTimeTip"),
                 QStringList(QString("ShowTimeTip(%1,1,1)").arg(globalTestTimeText(At(g_llNowSecs)))));
        QCOMPARE(Calls("PlayFromTime"), QStringList("PlayFromTime(" + Secs(g_llNowSecs) + ")"));
        m_log.clear();
        // The earliest time holds the other way; a move that stays inside shows the time.
        m_pBar->SetEarliestTime(At(m_llCentre - 500));
        m_pBar->SetEarliestTime(At(m_llCentre - 400));  // later: ignored
        QCOMPARE(m_pBar->GetEarliestTime(), At(m_llCentre - 500));
        Centre(m_llCentre);
        Mouse(QEvent::MouseButtonPress, kHalf);
        Mouse(QEvent::MouseMove, kHalf + 20);
        // 20 px to the right are 200 s back, which is still later than the earliest time at -500
        // s.
        QCOMPARE(m_pBar->GetCentreTime(), At(m_llCentre - 200));
        // 80 px from the press would be 800 s back, so the centre is held at -500 s and the second
        // tip carries the limit flag.
        Mouse(QEvent::MouseMove, kHalf + 80);
        Mouse(QEvent::MouseButtonRelease, kHalf + 80);
        QCOMPARE(m_pBar->GetCentreTime(), At(m_llCentre - 500));
        QCOMPARE(Calls("ShowTimeTip"),
                 QStringList({QString("ShowTimeTip(%1,0,0)").arg(globalTestTimeText(At(m_llCentre - 200))),
                              QString("ShowTimeTip(%1,0,1)").arg(globalTestTimeText(At(m_llCentre - 500)))}));
        // Without an earliest time the past is open.
        m_pBar->Reset();
        // Reset has dropped the earliest time but kept the centre at -500 s, so 300 px to the
        // right lead to -3500 s.
        Drag(kHalf, kHalf + 300);
        QCOMPARE(m_pBar->GetCentreTime(), At(m_llCentre - 500 - 3000));
    }

    void pointerIsIgnoredWhileTheBarIsDisabled() {
        m_pBar->setEnabled(false);
        // Disabling the bar disables its time line too, and a disabled widget drops mouse events
        // even when they are sent directly, so neither the centre nor the log may change.
        Drag(kHalf, kHalf - 30);
        QCOMPARE(m_pBar->GetCentreTime(), At(m_llCentre));
        QVERIFY(m_log.isEmpty());
    }

    void setPlayTime_data() {
        QTest::addColumn<int>("offset");  // from the end of the last segment
        QTest::addColumn<bool>("force");
        QTest::addColumn<bool>("dragging");
        QTest::addColumn<bool>("taken");
        // A position is taken up to and including the end of the last segment. Force lifts that
        // limit, but a drag in progress wins over both, so playback cannot pull the line from
        // under the pointer.
        QTest::newRow("inside") << -10 << false << false << true;
        QTest::newRow("at the end") << 0 << false << false << true;
        QTest::newRow("after the end") << 1 << false << false << false;
        QTest::newRow("after the end, forced") << 1 << true << false << true;
        QTest::newRow("while dragging") << -10 << false << true << false;
        QTest::newRow("while dragging, forced") << -10 << true << true << false;
    }
    void setPlayTime() {
        QFETCH(int, offset);
        QFETCH(bool, force);
        QFETCH(bool, dragging);
        QFETCH(bool, taken);
        // The segment starts 1000 s before the centre and lasts 2000 s, so it ends 1000 s after
        // it.
        const qint64 llEnd = m_llCentre + 1000;
        m_pBar->SetDaySegments(At(m_llCentre).date(), {{At(m_llCentre - 1000), 2000u}});
        if (dragging) {
            // A press without a release is enough to count as dragging; the next test gets a new
            // bar, so nothing needs to be released.
            Mouse(QEvent::MouseButtonPress, kHalf);
        }
        m_pBar->SetPlayTime(At(llEnd + offset), force);
        QCOMPARE(m_pBar->GetCurrentTime() == At(llEnd + offset), taken);
        // The current time and the centre must move together or both stay as they were.
        QCOMPARE(m_pBar->GetCentreTime() == At(llEnd + offset), taken);
    }

    // ---- Jumps

    void findJumpTime_data() {
        // The rows spell out the rules of a jump by 300 s. Forward and backward differ, and a time
        // with no recording left in the chosen direction comes back unchanged.
        QTest::addColumn<bool>("dayList");
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QString>("expected");
        // Segments 10:00-10:10, 11:00-11:10 and 12:00-12:01 on the day; 23:50 the day before and 00:10 the
        // day after in the full list.
        QTest::newRow("fwd before the first") << true << "09:00:00" << true << "10:00:00";
        QTest::newRow("fwd inside") << true << "10:00:00" << true << "10:05:00";
        // 10:04 plus 5 minutes is 10:09, still inside the segment but within its last 100 s, which
        // start at 10:08:20. A jump there would end almost at once, so the next segment's start is
        // taken.
        QTest::newRow("fwd near the end goes to the next") << true << "10:04:00" << true << "11:00:00";
        // The next start is less than a step away, so the full step to 11:01 counts and not the
        // start at 11:00.
        QTest::newRow("fwd within step of the next start") << true << "10:56:00" << true << "11:01:00";
        // With no segment to follow, the jump stops at the end of the last one, and the 100 s
        // margin does not apply.
        QTest::newRow("fwd in the last") << true << "12:00:30" << true << "12:01:00";
        QTest::newRow("fwd after the end (F12)") << true << "12:30:00" << true << "12:30:00";
        // Going back from a gap lands 100 s before the end of the segment before it: 11:10:00 less
        // 100 s is 11:08:20.
        QTest::newRow("back after a segment") << true << "11:30:00" << false << "11:08:20";
        QTest::newRow("back inside") << true << "11:08:00" << false << "11:03:00";
        // 11:03 less 5 minutes would fall into the gap before 11:00, so the jump goes to the
        // segment before, again 100 s before its end.
        QTest::newRow("back near a start") << true << "11:03:00" << false << "10:08:20";
        // The segment lasts only 60 s, so 100 s before its end would lie outside it and its start
        // is used.
        QTest::newRow("back short segment") << true << "12:30:00" << false << "12:00:00";
        // 09:58 would lie before the first segment, so the jump stops at that segment's start.
        QTest::newRow("back near the first start") << true << "10:03:00" << false << "10:00:00";
        QTest::newRow("back at the first start") << true << "10:00:00" << false << "10:00:00";
        QTest::newRow("back before the first (F12)") << true << "09:00:00" << false << "09:00:00";
        // The merged list does have a segment at 00:10 on the next day, but a jump does not cross
        // midnight.
        QTest::newRow("full fwd stops at the next day") << false << "12:30:00" << true << "12:30:00";
        QTest::newRow("full fwd inside") << false << "10:00:00" << true << "10:05:00";
        QTest::newRow("full back stops at the day before") << false << "09:00:00" << false << "09:00:00";
        QTest::newRow("full back after a segment") << false << "11:30:00" << false << "11:08:20";
    }
    void findJumpTime() {
        QFETCH(bool, dayList);
        QFETCH(QString, from);
        QFETCH(bool, forward);
        QFETCH(QString, expected);
        const QDate day = At(m_llCentre).date();
        auto t = [&](QDate d, const char* sz) { return QDateTime(d, QTime::fromString(sz, "hh:mm:ss")); };
        m_pBar->SetDaySegments(day,
                               {{t(day, "10:00:00"), 600u}, {t(day, "11:00:00"), 600u}, {t(day, "12:00:00"), 60u}});
        m_pBar->SetDaySegments(day.addDays(-1), {{t(day.addDays(-1), "23:50:00"), 300u}});
        m_pBar->SetDaySegments(day.addDays(1), {{t(day.addDays(1), "00:10:00"), 300u}});
        // A date five days on has no list of its own, which makes the bar walk the merged list
        // instead.
        m_pLogic->m_selectedDate = dayList ? day : day.addDays(5);
        const QDateTime result =
            m_pBar->FindJumpTime(QDateTime(day, QTime::fromString(from, "hh:mm:ss")), forward, 300);
        QCOMPARE(result, QDateTime(day, QTime::fromString(expected, "hh:mm:ss")));
    }

    void findJumpTimeWithoutSegments() {
        // Without recordings there is no target, and the starting time must come back in both
        // directions.
        QCOMPARE(m_pBar->FindJumpTime(At(m_llCentre), true, 300), At(m_llCentre));
        QCOMPARE(m_pBar->FindJumpTime(At(m_llCentre), false, 300), At(m_llCentre));
    }

    void fastForwardAfterTheLastSegmentMovesAheadUpToNow() {
        // The segment runs from 3600 s to 3000 s before the centre, so the centre lies after the
        // last recording.
        m_pBar->SetDaySegments(At(m_llCentre).date(), {{At(m_llCentre - 3600), 600u}});
        m_pBar->OnForwardPressed();
        // FindJumpTime gives no new time here, and the button moves on by its plain step of 300 s
        // instead.
        QCOMPARE(m_pBar->GetCentreTime(), At(m_llCentre + 300));
        m_pBar->OnForwardReleased();
        // The press only moves the line; playing starts with the release.
        QCOMPARE(Calls("PlayFromTime"), QStringList("PlayFromTime(" + Secs(m_llCentre + 300) + ")"));
        // Close to now: stops at now with the limit tip.
        Centre(g_llNowSecs - 100);
        m_log.clear();
        m_pBar->OnForwardPressed();
        QCOMPARE(m_pBar->GetCentreTime(), At(g_llNowSecs));
        QCOMPARE(Calls("ShowTimeTip"),
                 QStringList(QString("ShowTimeTip(%1,1,1)").arg(globalTestTimeText(At(g_llNowSecs)))));
        // Reaching the limit ends the hold by itself, and the release that still follows must do
        // no harm.
        QVERIFY(!m_pBar->IsDragging());
        m_pBar->OnForwardReleased();
        // Rewind before the first segment stays with the limit tip.
        Centre(m_llCentre - 7200);
        m_log.clear();
        m_pBar->OnRewindPressed();
        m_pBar->OnRewindReleased();
        // The centre lies an hour before the only segment, so nothing moved and the release sends
        // no play command; the log holds the limit tip alone.
        QCOMPARE(m_pBar->GetCentreTime(), At(m_llCentre - 7200));
        QCOMPARE(m_log, QStringList(QString("ShowTimeTip(%1,0,1)").arg(globalTestTimeText(At(m_llCentre - 7200)))));
    }

    void holdingJumps300ThenRepeats1800OnTheScaledTimers_data() {
        QTest::addColumn<bool>("forward");
        QTest::newRow("fast forward") << true;
        QTest::newRow("rewind") << false;
    }
    void holdingJumps300ThenRepeats1800OnTheScaledTimers() {
        QFETCH(bool, forward);
        // One segment inside the centre's day (a segment from the day before would end a backward walk).
        const qint64 llStart = m_llCentre - 30000;
        const qint64 llEnd = m_llCentre + 40000;
        m_pBar->SetDaySegments(At(m_llCentre).date(), {{At(llStart), uint(llEnd - llStart)}});
        globalSetTimerScale(0.05);  // 1000 ms -> 50 ms, 300 ms -> 15 ms
        const int iSign = forward ? 1 : -1;
        QPushButton* pButton =
            m_pBar->findChild<QPushButton*>(forward ? "pushButton_CloudStorage_Next" : "pushButton_CloudStorage_Pre");
        // Presses the real button, so its signal connections are tested along with the jump.
        QTest::mousePress(pButton, Qt::LeftButton);
        // The first jump comes with the press itself, before a timer has run.
        QCOMPARE(m_pBar->GetCentreTime(), At(m_llCentre + iSign * 300));
        QVERIFY(m_pBar->IsDragging());
        m_pBar->SetPlayTime(At(m_llCentre), true);  // ignored while holding
        QCOMPARE(m_pBar->GetCentreTime(), At(m_llCentre + iSign * 300));
        // Waits for at least three repeats: 300 + 3 x 1800 = 5700 s. The segment has room for 16
        // repeats backward and 22 forward, so its ends do not cut a step short meanwhile.
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(m_pBar->GetCentreTime().toSecsSinceEpoch() - m_llCentre) >= 300 + 3 * 1800, 5000);
        QTest::mouseRelease(pButton, Qt::LeftButton);
        const qint64 llMoved = (m_pBar->GetCentreTime().toSecsSinceEpoch() - m_llCentre) * iSign;
        // The number of repeats depends on timing, so only the pattern is checked: one step of 300
        // s and then whole steps of 1800 s.
        QCOMPARE((llMoved - 300) % 1800, 0);
        QVERIFY(!m_pBar->IsDragging());
        // Exactly one play command for the whole hold, with the final time; the repeats in between
        // must not start playback.
        QCOMPARE(Calls("PlayFromTime"),
                 QStringList("PlayFromTime(" + Secs(m_pBar->GetCentreTime().toSecsSinceEpoch()) + ")"));
        // The repeat has stopped with the release: nothing moves while five of its periods pass.
        const QDateTime released = m_pBar->GetCentreTime();
        QTimer sentinel;
        sentinel.setSingleShot(true);
        QSignalSpy passed(&sentinel, &QTimer::timeout);
        // The wait runs the event loop for five scaled repeat periods, so a timer that was still
        // active would fire and move the centre. A plain sleep would not show that.
        sentinel.start(5 * globalTimerInterval(CCameraShowCloudStorageControl::kHoldRepeatMs));
        QVERIFY(passed.wait());
        QCOMPARE(m_pBar->GetCentreTime(), released);
    }

    void heldFastForwardStopsAtTheLastRecordingWithTheTip() {
        const qint64 llEnd = m_llCentre + 4000;
        // The recording ends 4000 s after the centre. The jumps go to 300, 2100 and 3900 s, and
        // the next one is cut to the end at 4000 s.
        m_pBar->SetDaySegments(At(m_llCentre).date(), {{At(m_llCentre - 1000), 5000u}});
        globalSetTimerScale(0.05);
        m_pBar->OnForwardPressed();
        QTRY_COMPARE_WITH_TIMEOUT(m_pBar->GetCentreTime(), At(llEnd), 5000);
        // The tip is waited for separately, as reaching the end and reporting it need not happen
        // in the same repeat.
        QTRY_VERIFY_WITH_TIMEOUT(m_log.contains(QString("ShowTimeTip(%1,1,1)").arg(globalTestTimeText(At(llEnd)))),
                                 5000);
        m_pBar->OnForwardReleased();
        QCOMPARE(m_pBar->GetCentreTime(), At(llEnd));
    }

    // A hold whose release never reaches the hidden bar stops with the hide, and the buttons work again.
    void hidingEndsAHold() {
        m_pBar->SetDaySegments(At(m_llCentre).date(), {{At(m_llCentre - 30000), 70000u}});
        globalSetTimerScale(0.05);
        m_pBar->OnForwardPressed();
        // More than 300 s means that at least one repeat has run, so the repeat timer is active
        // when the bar is hidden.
        QTRY_VERIFY_WITH_TIMEOUT(m_pBar->GetCentreTime() > At(m_llCentre + 300), 5000);
        m_pBar->hide();
        QVERIFY(!m_pBar->IsDragging());
        const QDateTime hidden = m_pBar->GetCentreTime();
        QTimer sentinel;
        sentinel.setSingleShot(true);
        QSignalSpy passed(&sentinel, &QTimer::timeout);
        sentinel.start(5 * globalTimerInterval(CCameraShowCloudStorageControl::kHoldRepeatMs));
        QVERIFY(passed.wait());
        QCOMPARE(m_pBar->GetCentreTime(), hidden);
        // Unlike a release, hiding commits nothing, because nobody is watching the page any
        // longer.
        QVERIFY(Calls("PlayFromTime").isEmpty());
        m_pBar->show();
        m_pBar->OnRewindPressed();
        // A step of exactly 300 s shows that the new press starts a fresh hold and does not carry
        // on with the old one.
        QCOMPARE(m_pBar->GetCentreTime(), hidden.addSecs(-300));
        m_pBar->OnRewindReleased();
    }

    // ---- Selection

    void selectorReportsHorizontalDrags() {
        // Tests the selector alone, with its own parent and callback. It only reports the moves;
        // changing the selection is left to the callback, so the widget stays in place during this
        // test.
        CRecordingSelectCallBack callback;
        QWidget parent;
        parent.resize(400, 50);
        CUICloudStorageSelectTime selector(DEF_CLOUDSTORAGE_SELECTTIME_DELETE, &callback, &parent);
        selector.iSelectLeft = 100;
        selector.iSelectWidth = 60;
        // The two fields are plain data; the widget takes its place from them only with this call.
        selector.UpdateGeometry();
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        const int iMiddle = selector.width() / 2;
        auto send = [&](QEvent::Type type, QPoint pt) {
            QMouseEvent event(type, pt, selector.mapToGlobal(pt), Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&selector, &event);
        };
        // A press left of the middle takes the left edge, number 1, and one from the middle on
        // takes the right edge, number 2.
        send(QEvent::MouseButtonPress, QPoint(iMiddle - 1, 10));
        QCOMPARE(selector.GetDragEdge(), 1);
        send(QEvent::MouseMove, QPoint(iMiddle - 1, 30));  // vertical: nothing
        // From one pixel left of the middle to five pixels left of it makes -4, the first entry
        // expected in the list.
        send(QEvent::MouseMove, QPoint(iMiddle - 5, 30));
        send(QEvent::MouseButtonRelease, QPoint(iMiddle - 5, 30));
        send(QEvent::MouseButtonPress, QPoint(iMiddle, 10));  // the middle drags the right edge
        QCOMPARE(selector.GetDragEdge(), 2);
        send(QEvent::MouseMove, QPoint(iMiddle + 7, 10));
        QCOMPARE(callback.m_list, QStringList({"1:-4", "2:7"}));
    }

    void selectionEdgeRules() {
        m_pBar->StartSelectTime(DEF_CLOUDSTORAGE_SELECTTIME_DOWNLOAD);
        CUICloudStorageSelectTime* pSel = m_pBar->GetSelectTime();
        QCOMPARE(pSel->iSelectLeft, kHalf - 30);
        QCOMPARE(pSel->iSelectWidth, 60);
        m_pBar->OnSelectTimeChange(1, 55);  // would leave 5 px: ignored
        QCOMPARE(pSel->iSelectLeft, kHalf - 30);
        QCOMPARE(pSel->iSelectWidth, 60);
        // 60 - 54 leaves 6 px, the smallest width allowed. Moving the left edge keeps the right
        // one at pixel 430.
        m_pBar->OnSelectTimeChange(1, 54);
        QCOMPARE(pSel->iSelectLeft, kHalf + 24);
        QCOMPARE(pSel->iSelectWidth, 6);
        // The two edges treat a move that goes too far differently: the left one ignores it, while
        // the right one goes as far as it may.
        m_pBar->OnSelectTimeChange(2, -50);  // raised to 6
        QCOMPARE(pSel->iSelectWidth, 6);
        m_pBar->OnSelectTimeChange(2, 5000);  // capped at the time line's end
        QCOMPARE(pSel->iSelectLeft + pSel->iSelectWidth, kTimeLineWidth);
        // The left edge stands at 424, so the move would put it at -40. It stops at 0 and the
        // width grows to the full 800, as the right edge was at the end.
        m_pBar->OnSelectTimeChange(1, -(kHalf + 24) - 40);  // past 0: the right edge stays
        QCOMPARE(pSel->iSelectLeft, 0);
        QCOMPARE(pSel->iSelectWidth, kTimeLineWidth);
    }

    void selectionLabelsByWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("centred");
        QTest::newRow("34 px") << 34 << false;
        QTest::newRow("35 px") << 35 << true;
    }
    void selectionLabelsByWidth() {
        QFETCH(int, width);
        QFETCH(bool, centred);
        m_pBar->StartSelectTime(DEF_CLOUDSTORAGE_SELECTTIME_DELETE);
        CUICloudStorageSelectTime* pSel = m_pBar->GetSelectTime();
        // A new selection is 60 px wide, so the difference to 60 brings the right edge to the
        // wanted width.
        m_pBar->OnSelectTimeChange(2, width - 60);
        QCOMPARE(pSel->iSelectWidth, width);
        // The band stands 6 px left of the selection's first pixel and is 12 px wider.
        QCOMPARE(pSel->mapToGlobal(QPoint(6, 0)).x(), TimeLine()->mapToGlobal(QPoint(pSel->iSelectLeft, 0)).x());
        QCOMPARE(pSel->width(), width + 12);
        const int w = pSel->width();
        QCOMPARE(pSel->GetLeftLabel()->IsCentred(), centred);
        QCOMPARE(pSel->GetRightLabel()->IsCentred(), centred);
        // The labels' positions are global, so the band's own points are converted first. Narrow
        // selections push the labels outwards so that they do not cover each other; wide ones
        // centre them over the edges.
        QCOMPARE(pSel->GetLeftLabel()->pos(), pSel->mapToGlobal(centred ? QPoint(-17, -16) : QPoint(-31, -16)));
        QCOMPARE(pSel->GetRightLabel()->pos(), pSel->mapToGlobal(centred ? QPoint(w - 21, -16) : QPoint(w - 7, -16)));
        QVERIFY(pSel->GetLeftLabel()->isVisible());
        // The picture has to change with the placement, and the mode is part of its name: a delete
        // selection uses the delete pictures.
        QVERIFY(pSel->GetLeftLabel()->PointerImage().endsWith(centred ? "delete_center.png" : "delete_left.png"));
        QVERIFY(pSel->GetRightLabel()->PointerImage().endsWith(centred ? "delete_center.png" : "delete_right.png"));
        // A wrong resource path gives a null pixmap without an error, so the picture is loaded
        // here to prove that it exists.
        QVERIFY(!QPixmap(pSel->GetRightLabel()->PointerImage()).isNull());
    }

    void selectionTextAndTimes_data() {
        QTest::addColumn<int>("scale");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("text");
        // The length is the width times the scale: 61 px are 61 s at 1 s per pixel, and 3660 s or
        // 1 h 1 min at 60 s per pixel.
        QTest::newRow("1 s/px") << 0 << 61 << "0 hrs 1 mins 1 secs video has been selected";
        QTest::newRow("10 s/px") << 1 << 60 << "0 hrs 10 mins 0 secs video has been selected";
        QTest::newRow("60 s/px") << 2 << 61 << "1 hrs 1 mins 0 secs video has been selected";
    }
    void selectionTextAndTimes() {
        QFETCH(int, scale);
        QFETCH(int, width);
        QFETCH(QString, text);
        SetScale(scale);
        m_pBar->StartSelectTime(DEF_CLOUDSTORAGE_SELECTTIME_DOWNLOAD);
        // Playback is paused before the controls are switched off, and only then does the tip with
        // the selected length appear.
        QCOMPARE(m_log.mid(0, 2), QStringList({"PauseForSelect()", "EnableControls(32,0)"}));
        QVERIFY(m_log.value(2).startsWith("ShowSelectTimeTip(1,"));
        m_log.clear();
        // For the row with 60 px this is a move by 0, which still has to report the length once.
        m_pBar->OnSelectTimeChange(2, width - 60);
        QCOMPARE(Calls("ShowSelectTimeTip"), QStringList(QString("ShowSelectTimeTip(1,%1)").arg(text)));
        const qint64 s = kScalesFor(scale);
        CUICloudStorageSelectTime* pSel = m_pBar->GetSelectTime();
        // The left edge is 30 px before the centre, so its time is 30 times the scale earlier; the
        // right label adds the full width.
        QCOMPARE(pSel->GetLeftLabel()->GetText(), At(m_llCentre - 30 * s).toString("hh:mm:ss"));
        QCOMPARE(pSel->GetRightLabel()->GetText(), At(m_llCentre - 30 * s + width * s).toString("hh:mm:ss"));
        // The zoom and jump buttons are off while selecting and back after.
        for (const char* szName : {"pushButton_CloudStorage_Large", "pushButton_CloudStorage_Small",
                                   "pushButton_CloudStorage_Pre", "pushButton_CloudStorage_Next"}) {
            QVERIFY(!m_pBar->findChild<QPushButton*>(szName)->isEnabled());
        }
        m_pBar->slot_selectTimeResultCancel();
        // Closing must not simply switch everything on: at scale 0 there is nothing closer to zoom
        // to, so that button stays off.
        QCOMPARE(m_pBar->findChild<QPushButton*>("pushButton_CloudStorage_Large")->isEnabled(), scale > 0);
        QVERIFY(m_pBar->findChild<QPushButton*>("pushButton_CloudStorage_Pre")->isEnabled());
    }
    static qint64 kScalesFor(int iIndex) { return CCameraShowCloudStorageControl::kScales[iIndex]; }

    void closingResumesButHidingAndResetDoNot_data() {
        QTest::addColumn<int>("how");  // 0 Cancel, 1 Play button, 2 hide, 3 Reset
        QTest::addColumn<bool>("plays");
        QTest::newRow("cancel") << 0 << true;
        QTest::newRow("play button") << 1 << true;
        QTest::newRow("hidden") << 2 << false;
        QTest::newRow("reset") << 3 << false;
    }
    void closingResumesButHidingAndResetDoNot() {
        QFETCH(int, how);
        QFETCH(bool, plays);
        m_pBar->StartSelectTime(DEF_CLOUDSTORAGE_SELECTTIME_DELETE);
        // The guarded pointer turns null when the selector is deleted, so the check below proves
        // that it is gone at once and not merely hidden.
        QPointer<CUICloudStorageSelectTime> pSel = m_pBar->GetSelectTime();
        m_log.clear();
        switch (how) {
        case 0:
            m_pBar->slot_selectTimeResultCancel();
            break;
        case 1:
            m_pBar->slot_btnClickPlay();
            break;
        case 2:
            m_pBar->hide();
            break;
        default:
            m_pBar->Reset();
            break;
        }
        QVERIFY(pSel.isNull());
        QVERIFY(!m_pBar->GetSelectTime());
        QCOMPARE(m_log.first(), QString("HideSelectTimeTip()"));
        // Cancel plays from the centre even when nothing moved.
        QCOMPARE(Calls("PlayFromTime"), plays ? QStringList("PlayFromTime(" + Secs(m_llCentre) + ")") : QStringList());
        // While a selection is open the Play button only closes it and plays from the centre; it
        // must not send its usual SetPlay command as well.
        QVERIFY(Calls("SetPlay(").isEmpty());
    }

    // ---- Delete and download

    void refusedRanges_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("width");      // at 10 s/px
        QTest::addColumn<qint64>("centre");  // seconds before now
        QTest::addColumn<int>("seconds");    // recorded in the range
        QTest::addColumn<QString>("tip");
        // 361 px at 10 s per pixel are 3610 s, one pixel over the hour.
        // deleteAsksThenDeletesTheRange covers 360 px, which is still allowed.
        QTest::newRow("delete longer than an hour")
            << 0 << 361 << qint64(86400) << 600 << "Please reset your delete window in 1 hour";
        // The range runs from 3900 s to 3300 s before now and so reaches into the last hour.
        QTest::newRow("delete in the last hour")
            << 0 << 60 << qint64(3600) << 600 << "The most recent 1 hour of footage cannot be deleted";
        // The range starts 3900 + 300 = 4200 s before now and lasts 600 s, so it ends exactly 3600
        // s before now. The limit itself is refused too.
        QTest::newRow("delete ending at now - 1 h")
            << 0 << 60 << qint64(3600 + 300) << 600 << "The most recent 1 hour of footage cannot be deleted";
        QTest::newRow("delete without video")
            << 0 << 60 << qint64(86400) << 0
            << "The time period you selected contains no videos\nPlease reselect and try again";
        QTest::newRow("download longer than an hour")
            << 1 << 361 << qint64(86400) << 600 << "Please reset your download window in 1 hour";
        QTest::newRow("download without video")
            << 1 << 60 << qint64(86400) << 0
            << "The time period you selected contains no videos\nPlease reselect and try again";
    }
    void refusedRanges() {
        QFETCH(int, mode);
        QFETCH(int, width);
        QFETCH(qint64, centre);
        QFETCH(int, seconds);
        QFETCH(QString, tip);
        Centre(g_llNowSecs - centre);
        m_pLogic->m_iRecordSeconds = seconds;
        Select(mode, 1, width);
        // The slot must return without a question: with a popup open it would block here, as
        // nothing is prepared to answer one.
        m_pBar->slot_selectTimeResultOK();
        QCOMPARE(Calls("ShowTip"), QStringList("ShowTip(" + tip + ")"));
        QVERIFY(Calls("DeleteRange").isEmpty());
        QVERIFY(Calls("AddDownload").isEmpty());
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        // The selection stays open after a refusal so that the user can correct it.
        QVERIFY(m_pBar->GetSelectTime());  // still open
    }

    void deleteAsksThenDeletesTheRange_data() {
        QTest::addColumn<bool>("confirm");
        // Covers a selection that disappears while the question's own event loop runs, which the
        // code after the question has to notice.
        QTest::addColumn<bool>("closedMeanwhile");  // the page emptied the bar while the question was open
        QTest::newRow("OK") << true << false;
        QTest::newRow("Cancel") << false << false;
        QTest::newRow("OK after the selection closed") << true << true;
    }
    void deleteAsksThenDeletesTheRange() {
        QFETCH(bool, confirm);
        QFETCH(bool, closedMeanwhile);
        const qint64 llStart = m_llCentre - 300;
        const qint64 llEnd = llStart + 3600;
        Select(DEF_CLOUDSTORAGE_SELECTTIME_DELETE, 1, 360);  // exactly one hour
        // Prepared before the slot is called, because the slot returns only after the question is
        // answered. That also keeps the locals captured by reference valid while the action runs.
        OnModal<CQZCommonShowDlg>([&](CQZCommonShowDlg* pDlg) {
            if (closedMeanwhile) {
                m_pBar->Reset();
            }
            QMetaObject::invokeMethod(pDlg, confirm ? "slot_btnClickOK" : "slot_btnClickCancel");
        });
        m_pBar->slot_selectTimeResultOK();
        if (closedMeanwhile) {
            // Even with OK nothing may be deleted now, since the selection that the answer was
            // about no longer exists.
            QVERIFY(Calls("DeleteRange").isEmpty());
            QVERIFY(Calls("PlayFromTime").isEmpty());
            return;
        }
        QVERIFY(Calls("ShowTip").isEmpty());
        QCOMPARE(Calls("GetRecordSecondsInRange"),
                 QStringList(QString("GetRecordSecondsInRange(%1,%2)").arg(llStart).arg(llEnd)));
        if (!confirm) {
            QVERIFY(Calls("DeleteRange").isEmpty());
            // Cancelling the question only takes back the deletion, not the selection.
            QVERIFY(m_pBar->GetSelectTime());
            return;
        }
        // Skips the range question checked above. The deletion comes first, with the 600 recorded
        // seconds from the logic, and only then is the selection closed and playback resumed.
        QCOMPARE(m_log.mid(1),
                 QStringList({QString("DeleteRange(%1,%2,600)").arg(llStart).arg(llEnd), "ShowSelectTimeTip(0,)",
                              "HideSelectTimeTip()", "PlayFromTime(" + Secs(m_llCentre) + ")"}));
        QVERIFY(!m_pBar->GetSelectTime());
    }

    void downloadHandsTheRangeToTheManager_data() {
        QTest::addColumn<bool>("added");
        QTest::newRow("new") << true;
        QTest::newRow("listed already") << false;
    }
    void downloadHandsTheRangeToTheManager() {
        QFETCH(bool, added);
        QTemporaryDir folder;
        // The folder exists, so no folder has to be chosen and the test goes straight to the
        // manager.
        globalWriteSetting("CloudStorageVideoSavePath", folder.path());
        m_pDownloads->m_bAddResult = added;
        // A range reaching into the future ends at now: the list item and its file end there.
        Centre(g_llNowSecs - 100);
        // The start is 30 px or 300 s before the centre. 360 px would end 3200 s after now, and
        // the range handed over is cut at now.
        const qint64 llStart = g_llNowSecs - 100 - 300;
        Select(DEF_CLOUDSTORAGE_SELECTTIME_DOWNLOAD, 1, 360);
        m_pBar->slot_selectTimeResultOK();
        const QString strAdd = QString("AddDownload(RAZ-CLOUD-1,%1,%2,,600)").arg(llStart).arg(g_llNowSecs);
        const QString strPlay = "PlayFromTime(" + Secs(g_llNowSecs - 100) + ")";
        if (added) {
            // A new entry sets the badge; one that is listed already leaves the badge alone and
            // opens the download list instead, after the selection is closed and playback resumed.
            QCOMPARE(m_log.mid(1), QStringList({strAdd, "SetDownloadBadge(1)", "HideSelectTimeTip()", strPlay}));
        } else {
            QCOMPARE(m_log.mid(1),
                     QStringList({strAdd, "HideSelectTimeTip()", strPlay, "ShowCloudStorageDownloadDlg()"}));
        }
    }

    void downloadAsksForAFolderWhenNoneIsSet_data() {
        QTest::addColumn<bool>("stale");  // the key names a folder that is gone
        QTest::addColumn<bool>("choose");
        QTest::newRow("empty, chosen") << false << true;
        QTest::newRow("empty, cancelled") << false << false;
        QTest::newRow("gone folder, chosen") << true << true;
        QTest::newRow("gone folder, cancelled") << true << false;
    }
    void downloadAsksForAFolderWhenNoneIsSet() {
        QFETCH(bool, stale);
        QFETCH(bool, choose);
        QTemporaryDir chosen;
        // A path below an existing temporary folder that was never created plays the part of the
        // deleted folder.
        globalWriteSetting("CloudStorageVideoSavePath", stale ? chosen.path() + "/gone" : QString());
        Select(DEF_CLOUDSTORAGE_SELECTTIME_DOWNLOAD, 1, 60);
        CRecordingFileChooser chooser;
        // An empty answer means that the user cancelled the choice.
        chooser.m_listFolders << (choose ? chosen.path() : QString());
        m_pBar->slot_selectTimeResultOK();
        QCOMPARE(chooser.m_listFolderStarts,
                 QStringList{QStandardPaths::writableLocation(QStandardPaths::MoviesLocation)});
        QString strFolder;
        QVERIFY(globalReadSetting("CloudStorageVideoSavePath", strFolder));
        // Cancelling leaves the setting empty, also in the row where it named a folder that is
        // gone, so the old path does not survive.
        QCOMPARE(strFolder, choose ? chosen.path() : QString());
        QCOMPARE(Calls("AddDownload").size(), choose ? 1 : 0);
        // The selection is closed in both cases, even when the cancelled choice adds no download.
        QVERIFY(!m_pBar->GetSelectTime());
    }

    void zoomStopsAtBothEnds() {
        QPushButton* pLarge = m_pBar->findChild<QPushButton*>("pushButton_CloudStorage_Large");
        QPushButton* pSmall = m_pBar->findChild<QPushButton*>("pushButton_CloudStorage_Small");
        QCOMPARE(m_pBar->GetScaleIndex(), 1);
        pLarge->click();
        QCOMPARE(m_pBar->GetScaleIndex(), 0);
        QVERIFY(!pLarge->isEnabled());
        // A click on a disabled button does nothing, so the slot is called directly to show that
        // it keeps the limit itself.
        m_pBar->slot_btnClickLarge();
        QCOMPARE(m_pBar->GetScaleIndex(), 0);
        // Three steps lead from 0 to 3; the fourth must have no effect.
        for (int i = 0; i < 4; ++i) {
            m_pBar->slot_btnClickSmall();
        }
        QCOMPARE(m_pBar->GetScaleIndex(), 3);
        QVERIFY(!pSmall->isEnabled());
        QVERIFY(pLarge->isEnabled());
        // Zooming changes only the scale, so the time under the centre line is the same after all
        // these steps.
        QCOMPARE(m_pBar->GetCentreTime(), At(m_llCentre));
    }

    void playStateAndButtons() {
        QPushButton* pPlay = m_pBar->findChild<QPushButton*>("pushButton_CloudStoragePlay");
        QPushButton* pPause = m_pBar->findChild<QPushButton*>("pushButton_CloudStoragePause");
        m_pBar->SetPlayState(true);
        QVERIFY(pPause->isVisible() && !pPlay->isVisible());
        // A click only asks the page for the change. Which button is shown follows from
        // SetPlayState, which the test calls in place of the page.
        pPause->click();
        m_pBar->SetPlayState(false);
        QVERIFY(pPlay->isVisible() && !pPause->isVisible());
        pPlay->click();
        QCOMPARE(m_log, QStringList({"SetPlay(0,1)", "SetPlay(1,1)"}));
        // The first argument is a set of bits, and 0x10 stands for Play and Pause together.
        m_pBar->EnableControls(0x10, false);
        QVERIFY(!pPlay->isEnabled() && !pPause->isEnabled());
        // The other four bits are switched on, and Play must stay off: bits that are not named
        // keep their state.
        m_pBar->EnableControls(0x0f, true);
        QVERIFY(!pPlay->isEnabled());
    }

    // The tool tips follow a language change; the selection text is translated too.
    void textsInChinese() {
        QTranslator translator;
        QVERIFY(translator.load(":/QM/Resources/qm/zh-rCH.qm"));
        QCoreApplication::installTranslator(&translator);
        // Qt hands the language change to the widgets through the event loop, so the new text may
        // come a little later and is waited for.
        QTRY_COMPARE(m_pBar->findChild<QPushButton*>("pushButton_CloudStorage_Next")->toolTip(), QString("快进"));
        m_pBar->StartSelectTime(DEF_CLOUDSTORAGE_SELECTTIME_DOWNLOAD);
        QCOMPARE(Calls("ShowSelectTimeTip"), QStringList("ShowSelectTimeTip(1,已选择0小时10分0秒的视频)"));
        // Removed before the local translator goes out of scope, and the wait for the English tip
        // shows that the change back works too.
        QCoreApplication::removeTranslator(&translator);
        QTRY_COMPARE(m_pBar->findChild<QPushButton*>("pushButton_CloudStorage_Next")->toolTip(),
                     QString("Fast Forward"));
    }

    void daySegmentsMergeWithTheEarlierDayFirst() {
        const QDate day = At(m_llCentre).date();
        const QDateTime shared = At(m_llCentre);
        // The later day is stored first, and both days have a segment with the same start. The
        // merged list must keep the earlier day's 20 s, not the 50 s that came first.
        m_pBar->SetDaySegments(day.addDays(1), {{shared, 50u}});
        m_pBar->SetDaySegments(day, {{shared, 20u}, {shared.addSecs(100), 10u}});
        // Three segments went in, but the merged list has one entry per start time, so the shared
        // start counts once.
        QCOMPARE(m_pBar->GetSegments().size(), size_t(2));
        QCOMPARE(m_pBar->GetSegments().at(shared), 20u);
        // Each loaded day also keeps its own list, which FindJumpTime uses for the selected day; a
        // day that was never set has none.
        QVERIFY(m_pBar->FindDaySegments(day.addDays(1)));
        QVERIFY(!m_pBar->FindDaySegments(day.addDays(2)));
        m_pBar->Reset();
        // Reset has to clear both the merged list and the lists of the days, or jumps would still
        // find recordings that are no longer shown.
        QVERIFY(m_pBar->GetSegments().empty());
        QVERIFY(!m_pBar->FindDaySegments(day));
    }
};

QTEST_MAIN(TestCameraShowCloudStorageControl)
#include "tst_camerashowcloudstoragecontrol.moc"
