// The four tips over a video tile: their sizes, the prompts' layout in each language, texts, buttons, seek
// page and the common tip's hide timer.

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include "ControlCheck.h"
#include "RegionLanguageMgr.h"
#include "UICameraShowCloudStorageSelectTimeTip.h"
#include "UICameraShowLocalRecordTip.h"
#include "UICameraShowNotifyPauseVideo.h"
#include "UICameraVideoShowCommonTip.h"

// Checks the four tip dialogs against one shared owner window, which is shown once and stays the
// parent of each tip built here. The tests drive a tip through its setters, then read the result
// back from its child widgets, found by object name, so those names are part of what is checked.
// Functions ending in _data feed rows to the test of the same stem. Tips that get closed live on
// the heap, because closing deletes them, while the others sit on the stack or in a smart pointer.
class TestCameraShowTips : public QObject {
    Q_OBJECT

    QWidget m_owner;

    static QLabel* Label(QWidget* pTip, const char* szName = "label") { return pTip->findChild<QLabel*>(szName); }
    // Returns only the style sheet set on that widget itself, not what it inherits from its
    // parents. The name must exist, since the lookup result is used unchecked.
    static QString Style(QWidget* pTip, const char* szName) { return pTip->findChild<QWidget*>(szName)->styleSheet(); }

private slots:
    // Qt Test runs this once before the first test, so the owner is already visible when the tips
    // are built on it.
    void initTestCase() {
        m_owner.resize(640, 480);
        m_owner.show();
    }

    void windowFlags() {
        auto* pNotice = new CUICameraShowNotifyPauseVideo(&m_owner);
        auto* pRecord = new CUICameraShowLocalRecordTip(&m_owner);
        auto* pCommon = new CUICameraVideoShowCommonTip(&m_owner);
        auto* pRange = new CUICameraShowCloudStorageSelectTimeTip(&m_owner);
        // The casts give the list one element type, which the loop needs because the four pointers
        // are of different classes.
        for (QDialog* pTip : {static_cast<QDialog*>(pNotice), static_cast<QDialog*>(pRecord),
                              static_cast<QDialog*>(pCommon), static_cast<QDialog*>(pRange)}) {
            // Qt::Tool is 0xB and the frameless hint is 0x800, together 0x80B. The mask drops the
            // other hints, which may differ between the tips and are checked separately below.
            QCOMPARE(int(pTip->windowFlags() & (Qt::WindowType_Mask | Qt::FramelessWindowHint)), 0x80B);
            QVERIFY(pTip->testAttribute(Qt::WA_TranslucentBackground));
            QVERIFY(pTip->testAttribute(Qt::WA_DeleteOnClose));
            QCOMPARE(pTip->parentWidget(), &m_owner);
        }
        // The notice and the recording prompt never take the activation from the main window.
        QVERIFY(pNotice->windowFlags() & Qt::WindowDoesNotAcceptFocus);
        QVERIFY(pRecord->windowFlags() & Qt::WindowDoesNotAcceptFocus);
        QVERIFY(pNotice->testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY(!(pCommon->windowFlags() & Qt::WindowDoesNotAcceptFocus));
        QPointer<QDialog> guard(pCommon);
        pCommon->CloseDialog();
        // Deletion on close is deferred to the event loop, so the check keeps processing events
        // until the guarded pointer turns null. The other three tips were never closed and are
        // deleted by hand.
        QTRY_VERIFY(guard.isNull());
        delete pNotice;
        delete pRecord;
        delete pRange;
    }

    void recordedTime_data() {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("shown");
        // -1 stands for "setter not called", so this row checks the text the prompt has right
        // after construction.
        QTest::newRow("new") << qint64(-1) << "00:00:00";
        QTest::newRow("65 s") << qint64(65) << "00:01:05";
        QTest::newRow("one hour") << qint64(3600) << "01:00:00";
        // 360000 / 3600 = 100, so hours run past two digits and do not wrap into days.
        QTest::newRow("100 hours") << qint64(360000) << "100:00:00";
        QTest::newRow("mixed") << qint64(3 * 3600 + 59 * 60 + 7) << "03:59:07";
    }
    void recordedTime() {
        QFETCH(qint64, seconds);
        QFETCH(QString, shown);
        CUICameraShowLocalRecordTip tip(&m_owner);
        // Skipping the call for the negative row keeps the initial text in place.
        if (seconds >= 0) {
            tip.SetRecordedSeconds(seconds);
        }
        QCOMPARE(Label(&tip)->text(), "The video has recorded " + shown);
    }

    void promptSizes() {
        CUICameraShowCloudStorageSelectTimeTip range(&m_owner);
        range.SetTipText("Short");
        QCOMPARE(range.GetTipSize(), QSize(453, 64));

        CUICameraShowNotifyPauseVideo notice(&m_owner);
        notice.SetCountdownText("60 Seconds");
        QCOMPARE(Label(&notice)->text(), "You have been inactive for 30 minutes. Do you wish to continue?(60 Seconds)");
        // A label that was never shown may not have its style sheet font yet. Polishing applies
        // it, so that the width below is measured in the font the label draws with.
        Label(&notice)->ensurePolished();
        const int iTextWidth = QFontMetrics(Label(&notice)->font()).horizontalAdvance(Label(&notice)->text());
        // The long notice text is wider than the 453-px floor: its width follows the text and both buttons.
        QVERIFY(iTextWidth + 160 + 54 > 453);
        QCOMPARE(notice.GetTipSize().height(), 64);
        // 160 is two buttons of 80 px, and 54 covers the rest of the row besides the text. This
        // bound and the next leave 10 px of slack: a text of 500 px must give a width from 714 to
        // 724.
        QVERIFY(notice.GetTipSize().width() >= iTextWidth + 160 + 54);
        QVERIFY(notice.GetTipSize().width() <= iTextWidth + 160 + 54 + 10);

        CUICameraShowLocalRecordTip record(&m_owner);
        QCOMPARE(record.GetTipSize(), QSize(453, 64));
        for (const char* szName : {"pushButton_cancel", "pushButton_save"}) {
            QCOMPARE(record.findChild<QPushButton*>(szName)->size(), QSize(80, 30));
        }
    }

    // A prompt placed at its own size, in the client's fonts and in each language, shows its whole text
    // between the side margins and its first button.
    void promptLayout_data() {
        QTest::addColumn<QString>("qmFile");
        QTest::addColumn<int>("kind");
        // Each language gives two rows, one per prompt kind: 0 is the recording prompt and 1 the
        // notice.
        for (const STRU_LANGUAGE_INFO& language : CRegionLanguageMgr::GetLanguageTable()) {
            QTest::addRow("recording %s", qPrintable(language.strKey)) << language.strQmFile << 0;
            QTest::addRow("notice %s", qPrintable(language.strKey)) << language.strQmFile << 1;
        }
    }
    void promptLayout() {
        QFETCH(QString, qmFile);
        QFETCH(int, kind);
        CRegionLanguageMgr::GetInstance()->ApplyStartupSettings(nullptr);
        QTranslator translator;
        QVERIFY(translator.load(qmFile));
        // Installed before the prompt is built, so that texts it looks up during construction
        // already come from this language.
        QCoreApplication::installTranslator(&translator);
        QDialog* pTip = nullptr;
        QSize size;
        const char* szFirstButton = nullptr;
        if (kind == 0) {
            auto* pRecord = new CUICameraShowLocalRecordTip(&m_owner);
            // 100 hours makes the time one digit longer than usual, which tests the layout with a
            // wider text.
            pRecord->SetRecordedSeconds(360000);
            // The size is asked for after the text is set, because it depends on the text.
            size = pRecord->GetTipSize();
            pTip = pRecord;
            szFirstButton = "pushButton_cancel";
        } else {
            auto* pNotice = new CUICameraShowNotifyPauseVideo(&m_owner);
            pNotice->SetCountdownText("60 Seconds");
            size = pNotice->GetTipSize();
            pTip = pNotice;
            szFirstButton = "pushButton_pause";
        }
        // The prompt does not have to size itself here: the caller applies the size it reported,
        // and the checks below show whether that size was enough.
        pTip->setGeometry(QRect(QPoint(20, 20), size));
        pTip->show();
        QVERIFY(QTest::qWaitForWindowExposed(pTip));
        QLabel* pLabel = Label(pTip);
        QVERIFY2(!globalLabelTextCut(pLabel), qPrintable(pLabel->text()));
        // The text as drawn, centred in its label: centred between the left margin and the first button.
        const int iTextWidth = pLabel->fontMetrics().horizontalAdvance(pLabel->text());
        const int iTextLeft = pLabel->mapTo(pTip, QPoint(0, 0)).x() + (pLabel->width() - iTextWidth) / 2;
        const int iButtonLeft = pTip->findChild<QPushButton*>(szFirstButton)->mapTo(pTip, QPoint(0, 0)).x();
        // 6 is the left margin, so both gaps measure free space beside the text. With the text
        // from 36 to 236 and the button at 269, the gaps are 30 and 33, and their difference of 3
        // is within the 8 px allowed.
        const int iLeftGap = iTextLeft - 6;
        const int iRightGap = iButtonLeft - (iTextLeft + iTextWidth);
        // A negative right gap means the text runs under the button, which the difference alone
        // would not rule out.
        QVERIFY2(iRightGap >= 0 && qAbs(iLeftGap - iRightGap) <= 8,
                 qPrintable(QString("gaps %1 and %2").arg(iLeftGap).arg(iRightGap)));
        // CloseDialog belongs to the popup base class, not to QDialog, hence the cast. Closing
        // also frees the prompt.
        static_cast<CUIDlgPopupParentOwner*>(pTip)->CloseDialog();
        // Later tests compare English texts, so the translation must not stay installed.
        QCoreApplication::removeTranslator(&translator);
    }

    void commonTipSize() {
        CUICameraVideoShowCommonTip tip(&m_owner);
        tip.SetTipText("Snapshot saved");
        // A short text gets the minimum size; only a longer one widens the tip.
        QCOMPARE(tip.GetTipSize(), QSize(400, 50));
        const QString strLong(QString("A long tip text that runs past four hundred pixels, ").repeated(3));
        tip.SetTipText(strLong);
        Label(&tip)->ensurePolished();
        const int iTextWidth = QFontMetrics(Label(&tip)->font()).horizontalAdvance(strLong);
        QVERIFY(tip.GetTipSize().width() >= iTextWidth);
        QVERIFY(tip.GetTipSize().width() > 400);
        // The width stays that of the text page while the seek page shows.
        tip.SetSDCardSeekTip(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)), true, false);
        QVERIFY(tip.GetTipSize().width() >= iTextWidth);
    }

    void buttonsSignal_data() {
        QTest::addColumn<int>("tip");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("text");
        // The signals belong to two classes, so they travel as SIGNAL() strings, which lets one
        // test body spy on any of them.
        QTest::addColumn<QByteArray>("signal");
        QTest::newRow("pause") << 0 << "pushButton_pause"
                               << "Pause" << QByteArray(SIGNAL(signal_btnClickPause()));
        QTest::newRow("remain") << 0 << "pushButton_continuewatch"
                                << "Remain on" << QByteArray(SIGNAL(signal_btnClickContinueWatch()));
        QTest::newRow("cancel") << 1 << "pushButton_cancel"
                                << "Cancel" << QByteArray(SIGNAL(signal_btnClickCancel()));
        QTest::newRow("save") << 1 << "pushButton_save"
                              << "Save" << QByteArray(SIGNAL(signal_btnClickSave()));
    }
    void buttonsSignal() {
        QFETCH(int, tip);
        QFETCH(QString, button);
        QFETCH(QString, text);
        QFETCH(QByteArray, signal);
        std::unique_ptr<QDialog> pTip;
        if (tip == 0) {
            pTip.reset(new CUICameraShowNotifyPauseVideo(&m_owner));
        } else {
            pTip.reset(new CUICameraShowLocalRecordTip(&m_owner));
        }
        // The smart pointer owns the prompt here. With deletion on close left on, a close would
        // free it a second time.
        pTip->setAttribute(Qt::WA_DeleteOnClose, false);
        pTip->show();
        QSignalSpy spy(pTip.get(), signal.constData());
        auto* pButton = pTip->findChild<QPushButton*>(button);
        QCOMPARE(pButton->text(), text);
        QTest::mouseClick(pButton, Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        // Pressing a button does not close the prompt: its owner does.
        QVERIFY(pTip->isVisible());
    }

    void rangePromptButtons() {
        CUICameraShowCloudStorageSelectTimeTip tip(&m_owner);
        QCOMPARE(tip.GetOKButton()->objectName(), "pushButton_OK");
        QCOMPARE(tip.GetOKButton()->text(), "OK");
        // This name has a capital C, unlike the recording prompt's cancel button, and lookups by
        // object name are case-sensitive.
        QCOMPARE(tip.GetCancelButton()->objectName(), "pushButton_Cancel");
        QCOMPARE(tip.GetCancelButton()->text(), "Cancel");
        // The prompt starts without text; its user supplies it through SetTipText.
        QCOMPARE(Label(&tip)->text(), QString());
    }

    void keysDoNotClose_data() {
        QTest::addColumn<int>("key");
        // By default QDialog rejects itself on Escape, and Return or Enter presses its default
        // button, so the tip has to suppress these.
        QTest::newRow("esc") << int(Qt::Key_Escape);
        QTest::newRow("return") << int(Qt::Key_Return);
        QTest::newRow("enter") << int(Qt::Key_Enter);
    }
    void keysDoNotClose() {
        QFETCH(int, key);
        auto* pTip = new CUICameraVideoShowCommonTip(&m_owner);
        QPointer<QDialog> guard(pTip);
        pTip->show();
        QTest::keyClick(pTip, Qt::Key(key));
        pTip->close();  // a close request of the window system
        QCoreApplication::processEvents();
        // Checked before visibility, because a failed check returns from the test and the next
        // line would otherwise touch a deleted tip.
        QVERIFY(!guard.isNull());
        QVERIFY(pTip->isVisible());
        // CloseDialog is the way out that still works after close() was refused.
        pTip->CloseDialog();
        QTRY_VERIFY(guard.isNull());
    }

    void seekPage() {
        CUICameraVideoShowCommonTip tip(&m_owner);
        auto* pStacked = tip.findChild<QStackedWidget*>("stackedWidget");
        // The four numbers are cuts from the top, right, bottom and left. On an image 36 px wide,
        // 12 and 12 leave columns 12 to 24 as the centre, while 24 and 0 leave columns 0 to 12.
        // The two styles thus pick different thirds of one picture.
        const QString strPreMiddle = "border-image: url(:/QZClient/Resources/Camera_btn_SDCard_Pre.png) 0 12 0 12;";
        const QString strPreMoved = "border-image: url(:/QZClient/Resources/Camera_btn_SDCard_Pre.png) 0 24 0 0;";
        const QString strNextMiddle = "border-image: url(:/QZClient/Resources/Camera_btn_SDCard_Next.png) 0 12 0 12;";
        const QString strNextMoved = "border-image: url(:/QZClient/Resources/Camera_btn_SDCard_Next.png) 0 24 0 0;";
        QCOMPARE(Style(&tip, "widget"), strPreMiddle);
        QCOMPARE(Style(&tip, "widget_2"), strNextMiddle);

        const QDateTime time(QDate(2026, 3, 4), QTime(5, 6, 7));
        // The second argument chooses the arrow: true switches widget_2 to its moved look and
        // false switches widget, while the other arrow returns to the middle look. The third one
        // marks the limit.
        tip.SetSDCardSeekTip(time, true, false);
        QCOMPARE(pStacked->currentIndex(), 1);
        QCOMPARE(Label(&tip, "label_time")->text(), "03/04 05:06:07");
        QCOMPARE(Style(&tip, "widget"), strPreMiddle);
        QCOMPARE(Style(&tip, "widget_2"), strNextMoved);

        tip.SetSDCardSeekTip(time, false, false);
        QCOMPARE(Style(&tip, "widget"), strPreMoved);
        QCOMPARE(Style(&tip, "widget_2"), strNextMiddle);

        // At the limit the text says so and the arrows keep their look.
        tip.SetSDCardSeekTip(time.addDays(1), true, true);
        QCOMPARE(Label(&tip, "label_time")->text(), "Can't move any more");
        QCOMPARE(Style(&tip, "widget"), strPreMoved);
        QCOMPARE(Style(&tip, "widget_2"), strNextMiddle);

        tip.SetTipText("Back to text");
        QCOMPARE(pStacked->currentIndex(), 0);
        // The cuts above hold only for pictures 36 px wide. A resource that fails to load has size
        // 0 x 0 and fails here too.
        QVERIFY(QPixmap(":/QZClient/Resources/Camera_btn_SDCard_Pre.png").size() == QSize(36, 10));
        QVERIFY(QPixmap(":/QZClient/Resources/Camera_btn_SDCard_Next.png").size() == QSize(36, 10));
    }

    // A restart counts the tip's time from the restart. Timers fire in the order of their ends, so markers
    // between the ends tell the order of events however late the machine runs them.
    void hideTimerRestarts() {
        CUICameraVideoShowCommonTip tip(&m_owner);
        QSignalSpy spy(&tip, &CUICameraVideoShowCommonTip::signal_DestoryMe);
        // -1 means the marker has not run yet, which keeps that case apart from zero signals.
        int iAtMarker = -1;  // signals seen past the first end, before the restarted one
        tip.StartHideTimer(600);
        // In time from the first start, the restart comes at 300 ms and moves the end from 600 to
        // 900. The inner marker runs at 300 + 400 = 700, so a signal counted there would come from
        // the first start.
        QTimer::singleShot(300, Qt::PreciseTimer, &tip, [&] {
            QCOMPARE(spy.count(), 0);
            tip.StartHideTimer(600);
            QTimer::singleShot(400, Qt::PreciseTimer, &tip, [&] { iAtMarker = int(spy.count()); });
        });
        QTRY_VERIFY_WITH_TIMEOUT(iAtMarker >= 0, 20000);
        QCOMPARE(iAtMarker, 0);
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 20000);
        // Emitted once: the expired timer is stopped (a second end would come before this marker).
        bool bMarker = false;
        // 1200 ms is twice the tip's interval, so a timer that kept repeating would have fired
        // again by then.
        QTimer::singleShot(1200, Qt::PreciseTimer, &tip, [&bMarker] { bMarker = true; });
        QTRY_VERIFY_WITH_TIMEOUT(bMarker, 20000);
        QCOMPARE(spy.count(), 1);
    }
};

// Creates the application object that widgets need and runs the tests. The moc output is included
// after it because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestCameraShowTips)
#include "tst_camerashowtips.moc"
