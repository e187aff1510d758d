#include "Routes.h"

void RegisterAllRoutes(CSimRouter& router) {
    RegisterAlertRoutes(router);
    RegisterControlRoutes(router);
    RegisterAccountRoutes(router);
    RegisterAppConfigRoutes(router);
    RegisterDeviceRoutes(router);
    RegisterMediaRoutes(router);
}
