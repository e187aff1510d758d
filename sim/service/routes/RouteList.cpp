#include "Routes.h"

void RegisterAllRoutes(CSimRouter& router) {
    RegisterControlRoutes(router);
    RegisterAccountRoutes(router);
    RegisterRegisterRoutes(router);
    RegisterFeedbackRoutes(router);
    RegisterUpdateRoutes(router);
    RegisterAppConfigRoutes(router);
}
