#pragma once
// The alert type codes with their display names, and the readers that turn server replies into alert
// records. Stateless: they use nothing but their arguments, so they run on any thread (the alert
// database worker calls them with the reply text that the HTTP object hands over).
//
// Every reader appends to its list (never clears it) and returns true for a success reply of its server.
// oldestTime receives the time from which the caller asks for the next, older page (0 when none); an
// empty text or one that is not JSON returns false and leaves oldestTime as it was.

#include <QList>
#include <QString>

#include <limits>

#include "interface/AlertMsgDefine.h"

// One page of a list: the times it was asked for, both ends included, and what the reader found of the
// page as the server sent it. A time outside the range belongs to no alert of the list (a camera clock at
// 1970 or far ahead, an unreadable time): the caller does not store such a row, so it has no say in where
// the next page starts either. Whether the page is full (an older one follows) goes by the elements the
// server sent, also those a reader does not keep (an alert type without a code, an entry without a valid
// address).
struct STRU_QZLOGIC_ALERTMSG_PAGE {
    qint64 from = 0;
    qint64 to = std::numeric_limits<qint64>::max();
    int elements = 0;  // set by the reader: the elements of the reply's list
    bool Contains(uint uiTime) const { return qint64(uiTime) >= from && qint64(uiTime) <= to; }
};

class CLogicAlertMsgFun {
public:
    // The code of an own-server alert's (type, sub_type); enum_alertmsg_type_unknown when not listed.
    static int GetAlertMsgType(int type, int subType);
    // The translated display name ("QObject" context); empty for a code without a name (0, 11, ...).
    static QString GetAlertMsgTypeName(int code);

    // pPage (optional): the asked range, from whose times alone oldestTime is taken; receives the number
    // of elements.
    // Own server, "v2/alert/list".
    static bool GetAlertMsgInfoByJsonQZ(const QString& json, QList<STRU_QZLOGIC_ALERTMSG_ROW>& rows, uint& oldestTime,
                                        STRU_QZLOGIC_ALERTMSG_PAGE* pPage = nullptr);
    // Partner server, "user/get_user_device_data".
    static bool GetAlertMsgInfoByJsonWQ(const QString& json, QList<STRU_QZLOGIC_ALERTMSG_ROW>& rows, uint& oldestTime,
                                        STRU_QZLOGIC_ALERTMSG_PAGE* pPage = nullptr);
    // Own server, "v5/alert/del_list": unknown types are kept (as 11).
    static bool GetAlertMsgDelInfoByJsonQZ(const QString& json, QList<STRU_QZLOGIC_ALERTMSG_DEL_ROW>& rows,
                                           uint& oldestTime, STRU_QZLOGIC_ALERTMSG_PAGE* pPage = nullptr);
    // Own server, "v5/cloud/memomotions".
    static bool GetMemonotionInfoByJsonQZ(const QString& json, QList<STRU_QZLOGIC_ALERTMSG_ROW>& rows,
                                          uint& oldestTime, STRU_QZLOGIC_ALERTMSG_PAGE* pPage = nullptr);
};
