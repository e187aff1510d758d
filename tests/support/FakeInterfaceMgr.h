#pragma once
// A stand-in for the main window's interface registry: tests register the components they need under
// their ids. Installed as the process's registry for the lifetime of the object.

#include <QMap>

#include "interface/QZInterface.h"

class CFakeInterfaceMgr : public IQZInterfaceMgr {
public:
    CFakeInterfaceMgr() { globalSetInterfaceMgr(this); }
    ~CFakeInterfaceMgr() override { globalSetInterfaceMgr(nullptr); }

    IQZInterface* GetInterface(int iId) override { return m_mapInterfaces.value(iId); }
    void Register(int iId, IQZInterface* pInterface) { m_mapInterfaces.insert(iId, pInterface); }

private:
    QMap<int, IQZInterface*> m_mapInterfaces;
};
