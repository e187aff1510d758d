/*
 * Splits a request's raw query into decoded name and value pairs, which the lookups then search in
 * the order sent, and fills the server's address into fixture texts.
 */
#include "SimRequest.h"

#include <httplib.h>

// Cuts at the first "?", so a later one stays in the query: "/a?b?c" gives "b?c".
std::string SimRawQuery(const httplib::Request& request) {
    const size_t uiMark = request.target.find('?');
    return uiMark == std::string::npos ? std::string() : request.target.substr(uiMark + 1);
}

typeSimQueryItems SimQueryItems(const httplib::Request& request) {
    typeSimQueryItems listItems;
    const QByteArray query = QByteArray::fromStdString(SimRawQuery(request));
    for (const QByteArray& part : query.split('&')) {
        if (part.isEmpty()) {
            continue;
        }
        // Only the first "=" separates: "a=b=c" is name "a" with value "b=c", and "a" alone has an
        // empty value.
        const int iEqual = part.indexOf('=');
        const QByteArray name = iEqual < 0 ? part : part.left(iEqual);
        const QByteArray value = iEqual < 0 ? QByteArray() : part.mid(iEqual + 1);
        // Decoding comes after the splitting, so an encoded "%26" or "%3D" ends up as text in a
        // value instead of dividing it.
        listItems.append(qMakePair(QByteArray::fromPercentEncoding(name), QByteArray::fromPercentEncoding(value)));
    }
    return listItems;
}

QString SimQueryValue(const typeSimQueryItems& listItems, const char* szName) {
    for (const auto& item : listItems) {
        if (item.first == szName) {
            return QString::fromUtf8(item.second);
        }
    }
    return QString();
}

bool SimHasQueryItem(const typeSimQueryItems& listItems, const char* szName) {
    for (const auto& item : listItems) {
        if (item.first == szName) {
            return true;
        }
    }
    return false;
}

QString SimExpandBase(const httplib::Request& request, QString strText) {
    return strText.replace(QStringLiteral("{base}"),
                           QStringLiteral("https://") + QString::fromStdString(request.get_header_value("Host")));
}
