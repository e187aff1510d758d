// Device-list page cost with many cameras: the page (with its rows, the frame-image logic and the group
// store) is built for an account of 500 cameras and, in the same run, for an empty account. Prints the
// time to the first painted list, the time per keystroke of the name filter (each keystroke rebuilds the
// rows and the list repaints) and per scroll step, each against the empty list's rebuild and paint.
//
//   bench_devicelist [CAMERAS]      (500 by default; runs on any Qt platform, offscreen is fine)

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "FakeInterfaceMgr.h"
#include "LogicLoadCameraFrameImg.h"
#include "UISetDeviceList.h"
#include "session/QZUserInfoMgr.h"

namespace {

void SetCameras(int iCount) {
    typeDeviceInfoMap mapDevices;
    const char* const names[] = {"Front door", "Garden", "Garage", "Porch", "Attic", "Hallway", "Kitchen", "Office"};
    for (int i = 0; i < iCount; ++i) {
        STRU_DEVICE_INFO device;
        device.uid = QString("RAZ-%1-BENCH").arg(100000 + i);
        device.name = QString("%1 %2").arg(names[i % 8]).arg(i);
        device.did = device.uid;
        device.hasPincode = i % 10 == 0;
        mapDevices[device.uid] = device;
    }
    CQZUserInfoMgr* pSession = CQZUserInfoMgr::GetInstance();
    pSession->ClearPendingDeviceMap();
    pSession->AddPendingDevices(mapDevices);
    pSession->CommitPendingDevices();
}

// Milliseconds of a rebuild (or of what fn does) until the page has painted.
template <typename Fn>
double TimeToPaint(CUISetDeviceList& page, Fn fn) {
    QElapsedTimer timer;
    timer.start();
    fn();
    QApplication::processEvents();
    page.repaint();
    page.GetListWidget()->viewport()->repaint();
    return timer.nsecsElapsed() / 1e6;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const int iCameras = argc > 1 ? std::max(1, atoi(argv[1])) : 500;
    CFakeInterfaceMgr registry;
    CLogicLoadCameraFrameImg frameImages;
    registry.Register(DEF_QZ_INTERFACE_ID_LOGICLOADCAMERAFRAMEIMG, &frameImages);

    CUISetDeviceList page;
    page.resize(195, 800);
    page.show();
    QApplication::processEvents();
    auto* pFilter = page.findChild<QLineEdit*>("lineEdit_filterDeviceName");

    // Baseline: the empty account, rebuilt and painted.
    SetCameras(0);
    std::vector<double> empty;
    for (int i = 0; i < 20; ++i) {
        empty.push_back(TimeToPaint(page, [&] { page.BuildDeviceList(); }));
    }
    const double dEmpty = Median(empty);

    SetCameras(iCameras);
    std::vector<double> first;
    for (int i = 0; i < 5; ++i) {
        first.push_back(TimeToPaint(page, [&] { page.BuildDeviceList(); }));
    }
    const double dFirst = Median(first);

    // Typing "Garden 1" and deleting it again: every keystroke rebuilds.
    const QString typed = QStringLiteral("Garden 1");
    std::vector<double> keys;
    for (int round = 0; round < 3; ++round) {
        for (int i = 1; i <= typed.size(); ++i) {
            keys.push_back(TimeToPaint(page, [&] { pFilter->setText(typed.left(i)); }));
        }
        for (int i = typed.size() - 1; i >= 0; --i) {
            keys.push_back(TimeToPaint(page, [&] { pFilter->setText(typed.left(i)); }));
        }
    }
    const double dKey = Median(keys);
    const double dKeyMax = *std::max_element(keys.begin(), keys.end());

    // Scrolling the full list by one wheel step (three rows) at a time.
    QScrollBar* pBar = page.GetListWidget()->verticalScrollBar();
    std::vector<double> scrolls;
    for (int step = 0; step < 40 && pBar->value() < pBar->maximum(); ++step) {
        scrolls.push_back(TimeToPaint(page, [&] { pBar->setValue(pBar->value() + 3 * 105); }));
    }
    const double dScroll = Median(scrolls);

    std::printf("device list, %d cameras (rows %d), against the empty list's rebuild and paint (%.3f ms)\n", iCameras,
                page.GetListWidget()->count(), dEmpty);
    std::printf("  first paint           %8.2f ms   x%.1f\n", dFirst, dFirst / dEmpty);
    std::printf("  filter per keystroke  %8.2f ms   x%.1f   (slowest %.2f ms)\n", dKey, dKey / dEmpty, dKeyMax);
    std::printf("  scroll step           %8.2f ms   x%.1f\n", dScroll, dScroll / dEmpty);
    frameImages.StopThread();
    return 0;
}
