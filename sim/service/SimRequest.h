#pragma once
// Reading a request as the service sees it: the query items in the order they were sent, each name and
// value percent-decoded once ("+" is a plus sign, as the client encodes a space as "%20").

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <string>

namespace httplib {
struct Request;
}

typedef QList<QPair<QByteArray, QByteArray>> typeSimQueryItems;

// The raw query text of the request target (after "?"), "" when there is none.
std::string SimRawQuery(const httplib::Request& request);
typeSimQueryItems SimQueryItems(const httplib::Request& request);
// The first item of that name, decoded as UTF-8; "" when absent.
QString SimQueryValue(const typeSimQueryItems& listItems, const char* szName);
bool SimHasQueryItem(const typeSimQueryItems& listItems, const char* szName);
// The text with "{base}" replaced by this server's own address as the request reached it
// ("https://<Host>"): fixture addresses that work whatever port the service listens on.
QString SimExpandBase(const httplib::Request& request, QString strText);
