// bench_alertlist: the alert list page's model, view and cell painter over one day of the 100 000-alert
// seed of bench_alerts (about 14 000 rows: 20 cameras of both servers, seven days), offscreen.
//
// 1. The model reset of the whole day (SetAlertMsgList: the camera lookup and the row copies).
// 2. Scrolling: p50 and p95 of one repaint per one-viewport scroll step (the first 1000 steps) of the real view
//    (icon mode, 178 x 150 cells, the cell painter with thumbnails, names, times, icons and frames), against the
//    same view with the default delegate over as many text rows: the ratio. Target: p95 of a step at most 16 ms.
// 3. The thumbnail requests the model made while scrolling, which must equal the rows that came into view
//    (no request for a row never shown), against the model's size.
//
// Figures come with the load average, since the machine is shared.

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QStringListModel>

#include <algorithm>
#include <cstdio>

#include "AlertMsgListView.h"
#include "FakeInterfaceMgr.h"
#include "UIMainFrameAlertMsgList.h"
#include "interface/ILogicAlertMsg.h"
#include "interface/ILogicLoadCameraFrameImg.h"
#include "session/QZUserInfoMgr.h"

namespace {

const int kCameras = 20;
const int kAlertsPerDay = 100000 / 7;
// Scroll steps measured: about the first fifth of the day's list, so that the requests can be told apart
// from the model's size.
const int kSteps = 1000;

// The alert controller as far as the list uses it: it counts the thumbnail requests and answers each with
// a decoded picture at once, as a warm cache would.
class CCountingAlertLogic : public QObject, public ILogicAlertMsg {
public:
    QObject* m_pReceiver = nullptr;
    QSet<QString> m_setAsked;
    int m_iRequests = 0;
    QImage m_picture;
    void SetUserId(qint64) override {}
    void StartRefresh(int, int, QDate) override {}
    bool IsBusy() override { return false; }
    void GetAllAlertMsgList(QStringList, QStringList, QList<int>, QDate) override {}
    void GetAllAlertMsgDate(QStringList, QStringList, QList<int>) override {}
    void DeleteAlertMsg(int, const STRU_QZLOGIC_ALERTMSG_INFO&) override {}
    void ConnectLoadAlertVideoImgResult(QObject* pReceiver, QString, bool bConnect) override {
        m_pReceiver = bConnect ? pReceiver : nullptr;
    }
    void ConnectDownloadAlertVideoResult(QObject*, QString, bool) override {}
    void LoadAlertVideoImg(QString strUrl, QString, uint, bool) override {
        ++m_iRequests;
        m_setAsked.insert(strUrl);
        if (auto* pModel = qobject_cast<CAlertMsgListViewModel*>(m_pReceiver)) {
            QMetaObject::invokeMethod(pModel, "slot_loadAlertVideoImgResult", Qt::QueuedConnection,
                                      Q_ARG(QString, strUrl), Q_ARG(int, 0), Q_ARG(QImage, m_picture));
        }
    }
    void DownloadAlertVideo(QString, int, QString, uint, QString) override {}
    void SetAlertMsgWatched(QString, uint, int) override {}
};

class CPlaceholderImages : public ILogicLoadCameraFrameImg {
public:
    QImage m_placeholder;
    void Reload(qint64) override {}
    void UpdateLastFrames(QSet<QString>) override {}
    QImage GetGroupBkImg(int) override { return m_placeholder; }
    void ConnectResult(int, QObject*, QString) override {}
    void DisconnectResult(int, QObject*, QString) override {}
    void RequestBkImg(int, QString) override {}
    void SaveCameraOneFrame(QString, QByteArray, int, int, bool) override {}
    bool IsRequestPending(int, QString, QImage*) override { return false; }
    void ClearPendingRequests() override {}
};

QString LoadAverage() {
    QFile file("/proc/loadavg");
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(' ', 0, 2) : QString("?");
}

double Percentile(QList<double> list, double dShare) {
    std::sort(list.begin(), list.end());
    return list.isEmpty() ? 0 : list.at(std::min<int>(list.size() - 1, int(dShare * list.size())));
}

// Repaint times (ms) of one step per viewport height from the top, for at most iSteps steps.
QList<double> ScrollSteps(QAbstractItemView* pView, int iSteps) {
    QList<double> listMs;
    QScrollBar* pBar = pView->verticalScrollBar();
    pBar->setValue(0);
    QApplication::processEvents();
    const int step = pView->viewport()->height();
    QElapsedTimer timer;
    while (pBar->value() < pBar->maximum() && listMs.size() < iSteps) {
        pBar->setValue(pBar->value() + step);
        timer.start();
        pView->viewport()->repaint();
        listMs << timer.nsecsElapsed() / 1e6;
        QApplication::processEvents();
    }
    return listMs;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::printf("bench_alertlist  (load average %s)\n", qPrintable(LoadAverage()));

    CFakeInterfaceMgr registry;
    CCountingAlertLogic logic;
    logic.m_picture = QImage(320, 180, QImage::Format_RGB32);
    logic.m_picture.fill(QColor(40, 120, 200));
    CPlaceholderImages frames;
    frames.m_placeholder = QImage(178, 98, QImage::Format_RGB32);
    frames.m_placeholder.fill(QColor(220, 220, 220));
    registry.Register(DEF_QZ_INTERFACE_ID_LOGICALERTMSG, &logic);
    registry.Register(DEF_QZ_INTERFACE_ID_LOGICLOADCAMERAFRAMEIMG, &frames);

    // The seed's cameras: 10 of each server.
    typeDeviceInfoMap devices;
    for (int i = 0; i < kCameras; ++i) {
        STRU_DEVICE_INFO device;
        device.uid = device.did = QString("%1-%2").arg(i < kCameras / 2 ? "OWN" : "PTN").arg(i, 4, 10, QChar('0'));
        device.name = QString("Camera number %1 by the back door").arg(i);
        device.source = i < kCameras / 2 ? enum_device_type_Quzen : enum_device_type_Morrow;
        devices[device.uid] = device;
    }
    CQZUserInfoMgr::GetInstance()->AddPendingDevices(devices);
    CQZUserInfoMgr::GetInstance()->CommitPendingDevices();
    CQZUserInfoMgr::GetInstance()->SetAccountType(enum_account_type_quzen);

    // One day of the seed, newest first, as the list query returns it.
    typeAlertMsgInfo list;
    const uint uiNow = uint(QDateTime::currentSecsSinceEpoch());
    for (int i = 0; i < kAlertsPerDay; ++i) {
        STRU_QZLOGIC_ALERTMSG_INFO alert;
        const int camera = i % kCameras;
        alert.deviceId = QString("%1-%2").arg(camera < kCameras / 2 ? "OWN" : "PTN").arg(camera, 4, 10, QChar('0'));
        alert.type = 1 + (i % 5);
        alert.time = uiNow - uint(i * 6);
        alert.videoImageUrl = QStringList{QString("https://media.example/alerts/%1.jpg").arg(i)};
        alert.pic_pwd = QStringList{"Pq8w2Ey6Rt1Yu5Io"};
        alert.videoExpire = uiNow + 86400;
        alert.watched = i % 3 == 0;
        list << alert;
    }

    CUIMainFrameAlertMsgList page;
    page.InitListView();
    page.resize(195, 579);
    page.show();
    QApplication::processEvents();

    QList<double> listResetMs;
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer timer;
        timer.start();
        page.GetModel()->SetAlertMsgList(list);
        listResetMs << timer.nsecsElapsed() / 1e6;
        page.GetModel()->ClearAlertMsgList();
    }
    page.GetModel()->SetAlertMsgList(list);
    std::printf("model reset of %d rows: median %.1f ms\n", page.GetModel()->rowCount(), Percentile(listResetMs, 0.5));

    // Rows that come into view while scrolling, to compare with the requests.
    CAlertMsgListView* pView = page.GetListView();
    QSet<int> setShown;
    auto noteShown = [&]() {
        const int approx = pView->verticalScrollBar()->value() / 160;
        for (int row = std::max(0, approx - 3); row < std::min(page.GetModel()->rowCount(), approx + 8); ++row) {
            if (pView->visualRect(page.GetModel()->index(row)).intersects(pView->viewport()->rect())) {
                setShown.insert(row);
            }
        }
    };
    QObject::connect(pView->verticalScrollBar(), &QScrollBar::valueChanged, noteShown);
    noteShown();
    const QList<double> listCells = ScrollSteps(pView, kSteps);
    noteShown();
    QApplication::processEvents();

    // The baseline: the same view settings, the default delegate, as many text rows.
    QStringList listTexts;
    for (int i = 0; i < page.GetModel()->rowCount(); ++i) {
        listTexts << QString("Camera number %1 by the back door  12:34").arg(i % kCameras);
    }
    QStringListModel textModel(listTexts);
    QListView textView;
    textView.setViewMode(QListView::IconMode);
    textView.setFlow(QListView::LeftToRight);
    textView.setResizeMode(QListView::Fixed);
    textView.setWrapping(true);
    textView.setSpacing(10);
    textView.setUniformItemSizes(true);
    textView.setGridSize(QSize(178, 150));
    textView.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    textView.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    textView.setModel(&textModel);
    textView.resize(pView->size());
    textView.show();
    QApplication::processEvents();
    const QList<double> listTexts2 = ScrollSteps(&textView, kSteps);

    const double p50 = Percentile(listCells, 0.5);
    const double p95 = Percentile(listCells, 0.95);
    const double b50 = Percentile(listTexts2, 0.5);
    const double b95 = Percentile(listTexts2, 0.95);
    std::printf(
        "scroll step repaint, %lld steps: cells p50 %.2f ms, p95 %.2f ms; text rows p50 %.2f ms, p95 %.2f ms"
        "  (p50 %.1fx, p95 %.1fx)  target p95 <= 16 ms: %s\n",
        static_cast<long long>(listCells.size()), p50, p95, b50, b95, b50 > 0 ? p50 / b50 : 0.0,
        b95 > 0 ? p95 / b95 : 0.0, p95 <= 16 ? "met" : "NOT met");
    std::printf("thumbnail requests %d (distinct %lld) for %lld rows that came into view, of %d rows: %s\n",
                logic.m_iRequests, static_cast<long long>(logic.m_setAsked.size()),
                static_cast<long long>(setShown.size()), page.GetModel()->rowCount(),
                logic.m_iRequests == setShown.size() ? "equal" : "DIFFERENT");
    std::printf("load average at the end %s\n", qPrintable(LoadAverage()));
    return 0;
}
