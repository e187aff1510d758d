// The download list window offscreen, on the real download manager with a stored list and no cloud
// requests behind it (the running item stays at its address request): rows in the four states, Clear All,
// the empty page, the default camera name, the rate texts, the row buttons reaching the manager, and every
// button drawn with its picture.

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTranslator>

#include "ControlCheck.h"
#include "RecordingShell.h"
#include "RegionLanguageMgr.h"
#include "UICloudStorageDownload.h"
#include "session/QZUserInfoMgr.h"

namespace {

const qint64 kUserId = 1000001;

STRU_CLOUDSTORAGEDOWNLOAD_CACHE item(const QString& strUid, uint uiStart, int iState) {
    STRU_CLOUDSTORAGEDOWNLOAD_CACHE cache;
    cache.strDeviceId = strUid;
    cache.uiStartTime = uiStart;
    cache.uiEndTime = uiStart + 60;
    cache.iState = iState;
    cache.strSavePath = QStringLiteral("/tmp/clip-%1.mp4").arg(uiStart);
    return cache;
}

}  // namespace

class TestUICloudStorageDownload : public QObject {
    Q_OBJECT

    CCloudStorageDownloadMgr* m_pMgr = nullptr;

    static CListWidgetItemShowCloudStorageDownload* row(CUICloudStorageDownload& window, int i) {
        return qobject_cast<CListWidgetItemShowCloudStorageDownload*>(
            window.m_pList->itemWidget(window.m_pList->item(i)));
    }
    // A stored list of a running, a waiting, a complete and a failed item, loaded as at sign-in.
    void loadFourStates() {
        m_pMgr->SaveAndStopAll();
        std::list<STRU_CLOUDSTORAGEDOWNLOAD_CACHE> list{item("RAZ-1", 1000, 0), item("RAZ-1", 2000, 0),
                                                        item("RAZ-2", 3000, 2), item("RAZ-GONE", 4000, 3)};
        QVERIFY(globalSaveCloudStorageDownloadInfo(list));
        m_pMgr->LoadUserDownloads(kUserId);
    }

private slots:
    void initTestCase() {
        STRU_USER_INFO user;
        user.userid = kUserId;
        CQZUserInfoMgr::GetInstance()->SetUserInfo(user);
        typeDeviceInfoMap devices;
        for (const auto& [uid, name] : {std::pair{"RAZ-1", "Front door"}, std::pair{"RAZ-2", "Garden"}}) {
            STRU_DEVICE_INFO device;
            device.uid = uid;
            device.name = name;
            devices[device.uid] = device;
        }
        CQZUserInfoMgr::GetInstance()->ClearPendingDeviceMap();
        CQZUserInfoMgr::GetInstance()->AddPendingDevices(devices);
        CQZUserInfoMgr::GetInstance()->CommitPendingDevices();
        m_pMgr = CCloudStorageDownloadMgr::Instance();
    }
    void cleanup() { m_pMgr->SaveAndStopAll(); }

    // Each state's texts, buttons and bar; a camera that left the account shows the default name.
    void rowsInEachState() {
        loadFourStates();
        CUICloudStorageDownload window(nullptr);
        window.show();
        QCOMPARE(window.m_pStacked->currentWidget(), window.m_pPageList);
        QVERIFY(window.m_pBtnClearAll->isEnabled());
        QCOMPARE(window.m_pList->count(), 4);
        const QStringList states{"Download in progress", "Waiting for download", "Download complete",
                                 "Download failed"};
        // Visible: speed, bar, open folder, retry, cancel.
        const QList<QList<bool>> shown{{true, true, false, false, true},
                                       {false, true, false, false, true},
                                       {false, false, true, false, false},
                                       {false, false, false, true, false}};
        for (int i = 0; i < 4; ++i) {
            CListWidgetItemShowCloudStorageDownload* pRow = row(window, i);
            QVERIFY(pRow);
            QCOMPARE(pRow->m_pLabelState->text(), states[i]);
            const QList<bool> visible{!pRow->m_pLabelSpeed->isHidden(), !pRow->m_pProgressBar->isHidden(),
                                      !pRow->m_pBtnOpenDir->isHidden(), !pRow->m_pBtnRetry->isHidden(),
                                      !pRow->m_pBtnCancel->isHidden()};
            QCOMPARE(visible, shown[i]);
        }
        QCOMPARE(row(window, 2)->m_pProgressBar->value(), 100);
        QCOMPARE(row(window, 0)->m_pLabelName->toolTip(), QString("Front door"));
        QCOMPARE(row(window, 2)->m_pLabelName->toolTip(), QString("Garden"));
        QCOMPARE(row(window, 3)->m_pLabelName->toolTip(), QString("lang_keyword_defaultcameraname"));
        const QString strFormat("MM/dd hh:mm:ss");
        QCOMPARE(row(window, 1)->m_pLabelTime->toolTip(), QDateTime::fromSecsSinceEpoch(2000).toString(strFormat) +
                                                              "-" +
                                                              QDateTime::fromSecsSinceEpoch(2060).toString(strFormat));
        // The running row's speed starts measuring when it shows: no rate before the first period.
        QVERIFY(row(window, 0)->m_pLabelSpeed->text().isEmpty());
    }

    // Every button shows a picture (the row buttons also say what they do), and every picture is there.
    void everyControlDrawn() {
        loadFourStates();
        CUICloudStorageDownload window(nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QStringList blank = globalBlankControls(&window);
        QVERIFY2(blank.isEmpty(), qPrintable(blank.join('\n')));
        QList<QWidget*> widgets = window.findChildren<QWidget*>();
        widgets << &window;
        const QStringList missing = globalMissingStylePictures(widgets);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join('\n')));
        QCOMPARE(row(window, 3)->m_pBtnRetry->toolTip(), QString("Retry"));
        QCOMPARE(row(window, 2)->m_pBtnOpenDir->toolTip(), QString("Open folder"));
        QCOMPARE(row(window, 0)->m_pBtnCancel->toolTip(), QString("Cancel"));
    }

    // Clear All keeps waiting and running rows; once they are gone too, the empty page shows.
    void clearAllAndEmptyPage() {
        loadFourStates();
        CUICloudStorageDownload window(nullptr);
        window.show();
        window.m_pBtnClearAll->click();
        QCOMPARE(window.m_pList->count(), 2);
        QCOMPARE(row(window, 0)->m_pLabelState->text(), QString("Download in progress"));
        QCOMPARE(row(window, 1)->m_pLabelState->text(), QString("Waiting for download"));
        // Cancel reaches the manager; the row changes through its signal; the next item starts.
        row(window, 0)->m_pBtnCancel->click();
        QCOMPARE(row(window, 0)->m_pLabelState->text(), QString("Download failed"));
        QCOMPARE(row(window, 1)->m_pLabelState->text(), QString("Download in progress"));
        row(window, 1)->m_pBtnCancel->click();
        window.m_pBtnClearAll->click();
        QCOMPARE(window.m_pList->count(), 0);
        QCOMPARE(window.m_pStacked->currentWidget(), window.m_pPageEmpty);
        QCOMPARE(window.m_pLabelEmpty->text(), QString("No video waiting to be downloaded"));
        QVERIFY(!window.m_pBtnClearAll->isEnabled());
        QVERIFY(m_pMgr->GetDownloadList().empty());
    }

    // Retry and Open folder reach the manager (the folder through the desktop shell).
    void retryAndOpenFolder() {
        loadFourStates();
        CRecordingShell shell;
        CUICloudStorageDownload window(nullptr);
        window.show();
        row(window, 2)->m_pBtnOpenDir->click();
        QCOMPARE(shell.m_listShownFiles, QStringList{"/tmp/clip-3000.mp4"});
        row(window, 3)->m_pBtnRetry->click();
        // Something runs, so the failed item waits.
        QCOMPARE(row(window, 3)->m_pLabelState->text(), QString("Waiting for download"));
        row(window, 0)->m_pBtnCancel->click();
        row(window, 1)->m_pBtnCancel->click();
        QCOMPARE(row(window, 3)->m_pLabelState->text(), QString("Download in progress"));
    }

    // The compiled-in Simplified Chinese texts of the window and its rows.
    void chineseTexts() {
        QTranslator translator;
        QVERIFY(translator.load(":/QM/Resources/qm/zh-rCH.qm"));
        QCoreApplication::installTranslator(&translator);
        loadFourStates();
        {
            CUICloudStorageDownload window(nullptr);
            QCOMPARE(row(window, 0)->m_pLabelState->text(), QString("正在下载"));
            QCOMPARE(row(window, 1)->m_pLabelState->text(), QString("等待下载"));
            QCOMPARE(row(window, 2)->m_pLabelState->text(), QString("下载完成"));
            QCOMPARE(row(window, 3)->m_pLabelState->text(), QString("下载失败"));
            QCOMPARE(window.m_pBtnClearAll->text(), QString("清空下载记录"));
            QVERIFY(row(window, 3)->m_pLabelName->toolTip() != QString("lang_keyword_defaultcameraname"));
        }
        m_pMgr->SaveAndStopAll();
        CUICloudStorageDownload empty(nullptr);
        QCOMPARE(empty.m_pLabelEmpty->text(), QString("目前没有等待下载的视频文件"));
        QCoreApplication::removeTranslator(&translator);
    }

    void stateTextsFitInEachLanguage_data() {
        QTest::addColumn<QString>("qmFile");
        for (const STRU_LANGUAGE_INFO& language : CRegionLanguageMgr::GetLanguageTable()) {
            QTest::newRow(qPrintable(language.strKey)) << language.strQmFile;
        }
    }
    // Every state text of a row is shown whole, in the client's own font, in each language it offers.
    void stateTextsFitInEachLanguage() {
        QFETCH(QString, qmFile);
        // The client's font as at start-up; without an application object no translation is installed.
        CRegionLanguageMgr::GetInstance()->ApplyStartupSettings(nullptr);
        QTranslator translator;
        QVERIFY(translator.load(qmFile));
        QCoreApplication::installTranslator(&translator);
        loadFourStates();
        {
            CUICloudStorageDownload window(nullptr);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            for (int i = 0; i < window.m_pList->count(); ++i) {
                QLabel* pState = row(window, i)->m_pLabelState;
                QTRY_VERIFY(pState->isVisible());
                const int iNeeded = pState->fontMetrics().horizontalAdvance(pState->text());
                QVERIFY2(iNeeded <= pState->contentsRect().width(),
                         qPrintable(QStringLiteral("\"%1\" needs %2 px, has %3")
                                        .arg(pState->text())
                                        .arg(iNeeded)
                                        .arg(pState->contentsRect().width())));
            }
        }
        QCoreApplication::removeTranslator(&translator);
    }

    void speedText_data() {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<QString>("text");
        QTest::newRow("1023 B") << qint64(1023) << qint64(1000) << "1023B/s";
        QTest::newRow("1024 B") << qint64(1024) << qint64(1000) << "1KB/s";
        QTest::newRow("1048575 B") << qint64(1048575) << qint64(1000) << "1023KB/s";
        QTest::newRow("1048576 B") << qint64(1048576) << qint64(1000) << "1MB/s";
        QTest::newRow("two seconds of 2 KB") << qint64(2048) << qint64(2000) << "1KB/s";
    }
    // The rate is the bytes divided by the seconds since the previous reading.
    void speedText() {
        QFETCH(qint64, bytes);
        QFETCH(qint64, elapsedMs);
        QFETCH(QString, text);
        QCOMPARE(CListWidgetItemShowCloudStorageDownload::SpeedText(bytes, elapsedMs), text);
    }
};

QTEST_MAIN(TestUICloudStorageDownload)
#include "tst_uicloudstoragedownload.moc"
