/*
 * Runs each area's registration function on one router; the server's constructor calls this before
 * CatchAll, so the fallback is added after the areas' routes.
 */
#include "Routes.h"

void RegisterAllRoutes(CSimRouter& router) {
    RegisterAlertRoutes(router);
    RegisterControlRoutes(router);
    RegisterAccountRoutes(router);
    RegisterRegisterRoutes(router);
    RegisterFeedbackRoutes(router);
    RegisterUpdateRoutes(router);
    RegisterAppConfigRoutes(router);
    RegisterDeviceRoutes(router);
    RegisterMediaRoutes(router);
    RegisterCloudRoutes(router);
    RegisterPurchaseRoutes(router);
    RegisterBindingRoutes(router);
    RegisterAnalyticsRoutes(router);
    RegisterOAuthRoutes(router);
}
