#pragma once
// Every area of endpoints has one file in routes/ with one registration function, listed in
// RouteList.cpp. See README.md for how to add one.

#include <QDateTime>
#include <QJsonObject>

class CSimRouter;
namespace httplib {
struct Request;
}

// The user record of a signed-in account (account.cpp), also answered by the OAuth exchange.
QJsonObject SimUserRecord(const httplib::Request& request, const QJsonObject& account);

// A camera's plan in section "cloud" (cloud.cpp), as the purchase area reads it. It runs while now is before its
// end, the local midnight that begins its "end_day" (the end "v5/cloud/stats" sends).
bool SimPlanRuns(const QJsonObject& plan, const QDateTime& now);
// The period an order of that many months covers for a camera with that plan (empty: none), as the client's
// product page promises it: while the plan runs, from the day after its end's date to that day plus the months
// less one day; otherwise from now to today plus the months. Months are calendar months (31 January plus one
// month is the last day of February).
struct SSimPeriod {
    QDateTime start;
    QDateTime end;
};
SSimPeriod SimOrderPeriod(const QJsonObject& plan, int iMonths, const QDateTime& now);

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
