#pragma once
// Every area of endpoints has one file in routes/ with one registration function, listed in
// RouteList.cpp. See README.md for how to add one.

#include <QJsonObject>

class CSimRouter;
namespace httplib {
struct Request;
}

// The user record of a signed-in account (account.cpp), also answered by the OAuth exchange.
QJsonObject SimUserRecord(const httplib::Request& request, const QJsonObject& account);

void RegisterAlertRoutes(CSimRouter& router);
void RegisterControlRoutes(CSimRouter& router);
void RegisterAccountRoutes(CSimRouter& router);
void RegisterRegisterRoutes(CSimRouter& router);
void RegisterFeedbackRoutes(CSimRouter& router);
void RegisterUpdateRoutes(CSimRouter& router);
void RegisterAppConfigRoutes(CSimRouter& router);
void RegisterDeviceRoutes(CSimRouter& router);
void RegisterMediaRoutes(CSimRouter& router);
void RegisterCloudRoutes(CSimRouter& router);
void RegisterPurchaseRoutes(CSimRouter& router);
void RegisterBindingRoutes(CSimRouter& router);
void RegisterAnalyticsRoutes(CSimRouter& router);
void RegisterOAuthRoutes(CSimRouter& router);

// Calls every area's registration function.
void RegisterAllRoutes(CSimRouter& router);
