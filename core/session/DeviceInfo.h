#pragma once
// The record of one camera of the account, its capability questions (answered from the service's model
// code), and the peer-to-peer video-quality policy delivered by the app configuration.

#include <QList>
#include <QString>
#include <QTime>

enum enum_device_type {
    enum_device_type_Quzen = 0,   // listed by the service's own server
    enum_device_type_Morrow = 1,  // listed by the partner brand's server
};

struct STRU_DEVICE_INFO {
    QString uid;  // key of the device maps; a partner device's uid is the partner's "did"
    QString name;
    int source = enum_device_type_Quzen;
    int category = 0;    // 0 the user's own camera, 1 a camera shared with the user
    QString credential;  // own: device password (at most 15 characters); partner: device token
    QString model;       // own: model code in decimal; partner: the partner's model id
    bool hasPincode = false;
    QString did;  // the id alerts and the partner services use: the uid for own devices
    QString partnerP2PId;
    QString p2pId;        // own devices: fetched on demand, empty until then
    int accessRight = 0;  // shared cameras: bit 0x2 lets the user operate the camera

    bool IsOwnModel36() const;
    bool IsPTZModel() const;
    bool SupportPTZ() const;
    bool CanOperate() const;
    bool SupportSpeedControl() const;
    bool SupportCloudSpeedControl() const;
    bool SupportAlertTypeFilter() const;
    // True when the firmware version is older than the lowest accepted one of the device's hardware class.
    bool IsFirmwareBelowMinimum(const QString& strFirmwareVersion) const;
};

// Hardware class of an own-server model code; codes without their own class give 0.
int globalGetDeviceHardwareClass(int iModel);
bool globalIsSupportedDeviceModel(const QString& strModel);

// Orders firmware version texts such as "1.8.7.0A_201702081101" as text (UTF-16 code units one by one, a
// prefix first), as the devices' minimum versions were chosen against, except where the texts first
// differ inside runs of digits of different length on both sides: those compare by value, so 1.10 is
// above 1.8. So "1.8.7.0_201801011200" is above "1.8.7.0A_201702081101" ("_" after "A"). Returns -1, 0, 1.
int globalCompareFirmwareVersion(const QString& strLeft, const QString& strRight);

struct STRU_APP_P2P_PERIOD {
    QTime start;
    QTime end;
};

// Peak-time video-quality policy ("p2p_resolution" of the app configuration).
struct STRU_APP_P2P_CONFIG {
    bool valid = false;
    int normal_rate = 0;  // percent
    int peak_rate = 0;    // percent
    QList<STRU_APP_P2P_PERIOD> peak_periods;

    // Kind 1: true inside a peak period, else a draw below normal_rate. Kind 3: a draw below peak_rate
    // inside a peak period, below normal_rate outside. False when not valid or for any other kind.
    bool Decide(int iKind) const;
};

// The policy of the last app-configuration reply (invalid until one arrived), kept for the camera engine,
// which takes it when its sessions start. Main thread.
void globalSetAppP2PConfig(const STRU_APP_P2P_CONFIG& config);
STRU_APP_P2P_CONFIG globalGetAppP2PConfig();
