// The pan-tilt pad against an engine double that records the camera commands with their times: a held
// arrow repeats the move every 500 ms and its release sends one stop; one move at a time (another
// direction's press and release are ignored), the mouse and keyboard counts, and every way a release can be
// lost (closing, hiding, another application taking the activation) sends the stop.

#include <algorithm>

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "../camerasession/RecordingPBase.h"
#include "PBaseCameraStateMgr.h"
#include "QZClientDAMgr.h"
#include "SimService.h"
#include "SimSession.h"
#include "UICameraPTZDirection.h"
#include "session/QZUserInfoMgr.h"

namespace {

const QString kCam = "RAZ-100001-DEMOA";

// Records each pan-tilt command as "1".."4" (a move and its direction) or "S" (a stop), with its time.
class CTimedEngine : public CRecordingPBase {
public:
    QStringList m_listPTZ;
    QList<qint64> m_listTimes;
    QElapsedTimer m_clock;
    int ctrlPTZDirection(const std::string&, uint32_t direction, uint32_t, pbase::typePBResultFunc) override {
        m_listPTZ << QString::number(direction);
        m_listTimes << m_clock.elapsed();
        return 0;
    }
    int stopPTZ(const std::string&, pbase::typePBResultFunc) override {
        m_listPTZ << "S";
        m_listTimes << m_clock.elapsed();
        return 0;
    }
};

}  // namespace

class TestPTZDirection : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(m_sim.Start());
        QVERIFY(!m_sim.WriteClientConfig(3000).isEmpty());
        globalUseSimAccount(m_sim);
        m_pMgr = CPBaseCameraStateMgr::CreateInstance(&m_engine);
        STRU_DEVICE_INFO device;
        device.uid = device.did = device.name = kCam;
        device.model = "12";
        typeDeviceInfoMap map;
        map.emplace(device.uid, device);
        CQZUserInfoMgr::GetInstance()->ClearPendingDeviceMap();
        CQZUserInfoMgr::GetInstance()->AddPendingDevices(map);
        CQZUserInfoMgr::GetInstance()->CommitPendingDevices();
        m_pMgr->UpdateDeviceList();
        QVERIFY(m_pMgr->GetCameraStateByDeviceID(kCam));
        m_state.m_strDeviceID = kCam;
        m_item.m_pPBaseCameraStateCur = &m_state;
        m_item.m_stDeviceInfo = device;
        m_item.m_bSingle = true;
    }
    void cleanupTestCase() {
        if (m_pMgr) {
            m_pMgr->UnInit();
        }
    }

    void init() {
        m_pPad = new CUICameraPTZDirection(&m_item, nullptr);
        m_pPad->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_pPad));
        m_engine.m_listPTZ.clear();
        m_engine.m_listTimes.clear();
        m_engine.m_clock.start();
        m_iMouse = CQZClientDAMgr::Instance()->GetCount("PTZDirectionMouse");
        m_iKeyboard = CQZClientDAMgr::Instance()->GetCount("PTZDirectionKeyboard");
    }
    void cleanup() {
        if (m_pPad) {
            m_pPad->CloseDialog();
            QTRY_VERIFY(m_pPad.isNull());
        }
    }

    // Up held: the move at once, then again on a precise 500 ms timer while held, and one stop at the release.
    // A timer is never early but may be late on a busy machine, so the repeats are checked against their
    // schedule from the press (the n-th no sooner than n periods after it) and the timer against its period.
    void heldArrowRepeats() {
        QPushButton* pUp = m_pPad->DirectionButton(enum_ptz_direction_up);
        QElapsedTimer pressed;
        pressed.start();
        QTest::mousePress(pUp, Qt::LeftButton);
        QVERIFY(m_pPad->IsMoving());
        QCOMPARE(m_engine.m_listPTZ, QStringList{"1"});
        const QList<QAbstractEventDispatcher::TimerInfo> timers =
            QAbstractEventDispatcher::instance()->registeredTimers(m_pPad);
        QVERIFY(std::any_of(timers.begin(), timers.end(), [](const QAbstractEventDispatcher::TimerInfo& timer) {
            return timer.interval == 500 && timer.timerType == Qt::PreciseTimer;
        }));
        const qint64 llPressedAt = m_engine.m_clock.elapsed() - pressed.elapsed();
        QTRY_VERIFY_WITH_TIMEOUT(m_engine.m_listPTZ.size() >= 3, 10000);
        QTest::mouseRelease(pUp, Qt::LeftButton);
        QVERIFY(!m_pPad->IsMoving());
        const QStringList commands = m_engine.m_listPTZ;
        QCOMPARE(commands.last(), QString("S"));
        QCOMPARE(commands.count("S"), 1);
        QCOMPARE(commands.count("1"), commands.size() - 1);
        for (int i = 1; i + 1 < commands.size(); ++i) {
            const qint64 llAfterPress = m_engine.m_listTimes[i] - llPressedAt;
            QVERIFY2(llAfterPress >= i * 500 - 5, qPrintable(QString("move %1 after %2 ms").arg(i).arg(llAfterPress)));
        }
    }

    // Steps: "m+N"/"m-N" press or release the mouse on arrow N, "k+N"/"k-N" a key of direction N, "close",
    // "hide", "deactivate" (another application takes the activation).
    void rules_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<int>("mouseCount");
        QTest::addColumn<int>("keyCount");
        QTest::newRow("mouse press and release") << QStringList{"m+1", "m-1"} << QStringList{"1", "S"} << 1 << 0;
        QTest::newRow("key press and release") << QStringList{"k+4", "k-4"} << QStringList{"4", "S"} << 0 << 1;
        QTest::newRow("auto-repeated key")
            << QStringList{"k+2", "k+2", "k+2", "k-2"} << QStringList{"2", "S"} << 0 << 1;
        QTest::newRow("key of another direction ignored")
            << QStringList{"m+1", "k+3", "k-3", "m-1"} << QStringList{"1", "S"} << 1 << 0;
        QTest::newRow("mouse on another arrow counts, changes nothing")
            << QStringList{"k+1", "m+2", "m-2", "k-1"} << QStringList{"1", "S"} << 1 << 1;
        QTest::newRow("key outside 1 to 4") << QStringList{"k+7", "k-7"} << QStringList{} << 0 << 1;
        QTest::newRow("closing sends the stop") << QStringList{"k+1", "close"} << QStringList{"1", "S"} << 0 << 0;
        QTest::newRow("hiding sends the stop") << QStringList{"m+4", "hide"} << QStringList{"4", "S"} << 0 << 0;
        QTest::newRow("deactivation sends the stop")
            << QStringList{"k+3", "deactivate", "k-3"} << QStringList{"3", "S"} << 0 << 1;
    }
    void rules() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, commands);
        QFETCH(int, mouseCount);
        QFETCH(int, keyCount);
        for (const QString& step : steps) {
            if (step == "close") {
                m_pPad->CloseDialog();
                QTRY_VERIFY(m_pPad.isNull());
            } else if (step == "hide") {
                m_pPad->hide();
            } else if (step == "deactivate") {
                emit qApp->applicationStateChanged(Qt::ApplicationInactive);
            } else {
                const bool bPress = step[1] == '+';
                const int iDirection = step.mid(2).toInt();
                if (step[0] == 'k') {
                    m_pPad->OnDirectionKey(bPress, iDirection);
                    if (QPushButton* pButton = m_pPad->DirectionButton(iDirection)) {
                        QCOMPARE(pButton->isDown(), bPress && m_pPad->CurrentDirection() == iDirection);
                    }
                } else if (bPress) {
                    QTest::mousePress(m_pPad->DirectionButton(iDirection), Qt::LeftButton);
                } else {
                    QTest::mouseRelease(m_pPad->DirectionButton(iDirection), Qt::LeftButton);
                }
            }
        }
        QCOMPARE(m_engine.m_listPTZ, commands);
        QCOMPARE(CQZClientDAMgr::Instance()->GetCount("PTZDirectionMouse") - m_iMouse, mouseCount);
        QCOMPARE(CQZClientDAMgr::Instance()->GetCount("PTZDirectionKeyboard") - m_iKeyboard, keyCount);
        if (m_pPad) {
            QVERIFY(!m_pPad->IsMoving());
        }
    }

private:
    CSimService m_sim;
    CTimedEngine m_engine;
    CPBaseCameraStateMgr* m_pMgr = nullptr;
    STRU_PBASE_CAMERA_STATE m_state;
    STRU_CAMERASHOW_ITEM m_item;
    QPointer<CUICameraPTZDirection> m_pPad;
    int m_iMouse = 0;
    int m_iKeyboard = 0;
};

QTEST_MAIN(TestPTZDirection)
#include "tst_ptzdirection.moc"
