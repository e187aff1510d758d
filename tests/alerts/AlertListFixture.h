#pragma once
// Shared set-up of the alert list tests: the account's cameras in the session store, the registry double
// with recording doubles of the alert controller (3), the video area (14), the clip viewer (16), the device
// list (12) and a frame-image double (10) whose placeholder is a plain blue picture, and alert records.

#include <QImage>
#include <QStringList>

#include "FakeInterfaceMgr.h"
#include "QZRecordingDoubles.h"
#include "session/QZUserInfoMgr.h"

// The frame-image logic with a plain blue placeholder.
class CBluePlaceholderImages : public CRecordingFrameImages {
public:
    using CRecordingFrameImages::CRecordingFrameImages;
    QImage GetGroupBkImg(int) override {
        QImage image(16, 9, QImage::Format_RGB32);
        image.fill(QColor(0, 0, 255));
        return image;
    }
};

struct CAlertListFixture {
    QStringList log;
    CFakeInterfaceMgr registry;
    CRecordingLogicAlertMsg logic{&log};
    CRecordingVideoShowMain video{&log};
    CRecordingAlertClip viewer{&log};
    CRecordingUIDeviceList deviceList{&log};
    CBluePlaceholderImages frames{&log};
    CRecordingCameraShowMgr shows{&log};

    CAlertListFixture() {
        registry.Register(DEF_QZ_INTERFACE_ID_LOGICALERTMSG, &logic);
        registry.Register(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN, &video);
        registry.Register(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWALERTMSG, &viewer);
        registry.Register(DEF_QZ_INTERFACE_ID_UIDEVICELIST, &deviceList);
        registry.Register(DEF_QZ_INTERFACE_ID_LOGICLOADCAMERAFRAMEIMG, &frames);
        globalSetCameraShowMgr(&shows);
        CQZUserInfoMgr::GetInstance()->SetAccountType(enum_account_type_quzen);
        CommitDevices(StandardDevices());
    }
    ~CAlertListFixture() { globalSetCameraShowMgr(nullptr); }

    // Own cameras CAM1 (filters alert types), CAM2 and CAM3, partner camera P1, and SHR, shared without
    // the right to operate it.
    static typeDeviceInfoMap StandardDevices() {
        typeDeviceInfoMap devices;
        auto add = [&devices](const QString& strUid, const QString& strName, int iSource, const QString& strModel) {
            STRU_DEVICE_INFO device;
            device.uid = strUid;
            device.did = strUid;
            device.name = strName;
            device.source = iSource;
            device.model = strModel;
            devices[strUid] = device;
        };
        add("CAM1", "Front door", enum_device_type_Quzen, "12");
        add("CAM2", "Garden", enum_device_type_Quzen, "6");
        add("CAM3", "Hall", enum_device_type_Quzen, "6");
        add("P1", "Partner porch", enum_device_type_Morrow, "m1");
        add("SHR", "Neighbour", enum_device_type_Quzen, "6");
        devices["SHR"].category = 1;
        return devices;
    }
    static void CommitDevices(const typeDeviceInfoMap& devices) {
        CQZUserInfoMgr* pSession = CQZUserInfoMgr::GetInstance();
        pSession->ClearPendingDeviceMap();
        pSession->AddPendingDevices(devices);
        pSession->CommitPendingDevices();
    }

    static STRU_QZLOGIC_ALERTMSG_INFO Alert(const QString& strDevice, uint uiTime, int iType,
                                            const QStringList& listPictures = {}, const QStringList& listPasswords = {},
                                            bool bWatched = false) {
        STRU_QZLOGIC_ALERTMSG_INFO alert;
        alert.deviceId = strDevice;
        alert.time = uiTime;
        alert.type = iType;
        alert.videoImageUrl = listPictures;
        alert.pic_pwd = listPasswords;
        alert.videoExpire = 2000000000u;
        alert.watched = bWatched;
        return alert;
    }

    // The entries of the log that start with the prefix.
    QStringList Calls(const QString& strPrefix) const {
        QStringList listCalls;
        for (const QString& strCall : log) {
            if (strCall.startsWith(strPrefix)) {
                listCalls << strCall;
            }
        }
        return listCalls;
    }
};
