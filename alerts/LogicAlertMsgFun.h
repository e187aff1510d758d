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

#include "interface/AlertMsgDefine.h"

class CLogicAlertMsgFun {
public:
    // The code of an own-server alert's (type, sub_type); enum_alertmsg_type_unknown when not listed.
    static int GetAlertMsgType(int type, int subType);
    // The translated display name ("QObject" context); empty for a code without a name (0, 11, ...).
    static QString GetAlertMsgTypeName(int code);

    // Own server, "v2/alert/list".
    static bool GetAlertMsgInfoByJsonQZ(const QString& json, QList<STRU_QZLOGIC_ALERTMSG_ROW>& rows, uint& oldestTime);
    // Partner server, "user/get_user_device_data".
    static bool GetAlertMsgInfoByJsonWQ(const QString& json, QList<STRU_QZLOGIC_ALERTMSG_ROW>& rows, uint& oldestTime);
    // Own server, "v5/alert/del_list": unknown types are kept (as 11).
    static bool GetAlertMsgDelInfoByJsonQZ(const QString& json, QList<STRU_QZLOGIC_ALERTMSG_DEL_ROW>& rows,
                                           uint& oldestTime);
    // Own server, "v5/cloud/memomotions".
    static bool GetMemonotionInfoByJsonQZ(const QString& json, QList<STRU_QZLOGIC_ALERTMSG_ROW>& rows,
                                          uint& oldestTime);
};
