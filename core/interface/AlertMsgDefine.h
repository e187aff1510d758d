#pragma once
// Records and codes of the alert messages: an alert as a server reply gives it, a deleted alert of a day,
// the alert type codes and the result codes of picture and clip deliveries.

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

// Alert type codes. The own server's (type, sub_type) pairs map onto them in
// CLogicAlertMsgFun::GetAlertMsgType; every partner alert is a motion alert; 10 is a memomotion clip.
enum enum_alertmsg_type {
    enum_alertmsg_type_move = 1,
    enum_alertmsg_type_people = 2,
    enum_alertmsg_type_hand = 3,
    enum_alertmsg_type_babycry = 4,
    enum_alertmsg_type_movetracking = 5,
    enum_alertmsg_type_panorama = 6,
    enum_alertmsg_type_soundabnormal = 7,
    enum_alertmsg_type_qzphoto = 8,
    enum_alertmsg_type_pirqzrecord = 9,
    enum_alertmsg_type_memomotion = 10,
    // An own-server pair without a code: such alerts are not stored.
    enum_alertmsg_type_unknown = 11,
};

// Result of every alert picture and clip delivery.
enum enum_alertmsg_media_result {
    enum_alertmsg_media_ok = 0,
    enum_alertmsg_media_failed = 1,   // download failed after its retries, or the body was empty
    enum_alertmsg_media_baddata = 2,  // the data does not decrypt to a picture or clip, or cannot be written
    enum_alertmsg_media_expired = 3,  // the addresses have expired: nothing is fetched or decoded
};

// One alert as read from a server reply; the field names are those of the database columns.
struct STRU_QZLOGIC_ALERTMSG_ROW {
    QString deviceId;  // own server: the camera's uid; partner server: its did
    int type = enum_alertmsg_type_unknown;
    bool isMessageType = false;  // no clip: a message-only alert
    uint time = 0;               // seconds since 1970
    QString msg;                 // own server: the message; memomotion: the memomotion id
    QString videoUrl;            // encrypted clip; memomotion: HLS playlist
    uint videoExpire = 0;        // the addresses are void from this second on
    QString videoImageUrl;       // one picture address, or several joined by ","
    QString video_pwd;
    QString pic_pwd;  // one password per picture, joined by ","
    uint timeOriginal = 0;
};

// One entry of the own server's list of the deleted alerts of a day.
struct STRU_QZLOGIC_ALERTMSG_DEL_ROW {
    QString deviceId;
    int type = enum_alertmsg_type_unknown;
    uint time = 0;  // seconds since 1970
    int category = 0;
};

// One stored alert as the list query gives it to the pages. An alert is identified by (deviceId, time,
// type); the server it came from is not part of the record.
struct STRU_QZLOGIC_ALERTMSG_INFO {
    QString deviceId;
    int type = enum_alertmsg_type_unknown;
    bool isMessageType = false;
    uint time = 0;
    QString msg;
    QString videoUrl;
    uint videoExpire = 0;  // 0 when unknown
    QStringList videoImageUrl;
    QString video_pwd;
    QStringList pic_pwd;  // in the order of the picture addresses
    uint timeOriginal = 0;
    bool watched = false;  // a watched mark exists for the alert
};

typedef QList<STRU_QZLOGIC_ALERTMSG_INFO> typeAlertMsgInfo;
Q_DECLARE_METATYPE(typeAlertMsgInfo)
