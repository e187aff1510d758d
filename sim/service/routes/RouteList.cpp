#include "Routes.h"

void RegisterAllRoutes(CSimRouter& router) {
    RegisterControlRoutes(router);
    RegisterAccountRoutes(router);
    RegisterRegisterRoutes(router);
    RegisterAppConfigRoutes(router);
}
