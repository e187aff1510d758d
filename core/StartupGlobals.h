#pragma once
// Process-wide values that exist before main() runs.

#include <QString>

// The first address of every embedded web view.
extern QString g_strDefaultWebUrl;
// JSON text of the last app-configuration reply; empty until one has arrived.
extern QString g_strAppConfigJson;

// The client's version text: sent with the update check, in the request headers, to the analytics and
// with feedback.
QString globalGetClientVersion();

// The last PIN code a camera accepted. It is kept together with the camera it was accepted for and is
// handed out only for that camera, so a PIN never reaches another camera. Any thread.
void globalSetLastAcceptedPinCode(const QString& strUid, const QString& strPinCode);
// The PIN accepted for that camera, "" when the last accepted PIN belongs to another camera or none was.
QString globalGetLastAcceptedPinCode(const QString& strUid);
// Forgets the last accepted PIN (a camera opened from the device list asks for its PIN again).
void globalClearLastAcceptedPinCode();
