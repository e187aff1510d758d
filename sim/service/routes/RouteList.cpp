#include "Routes.h"

void RegisterAllRoutes(CSimRouter& router) {
    RegisterControlRoutes(router);
    RegisterAccountRoutes(router);
    RegisterAppConfigRoutes(router);
    RegisterDeviceRoutes(router);
    RegisterCloudRoutes(router);
}
