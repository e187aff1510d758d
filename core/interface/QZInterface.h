#pragma once
// The interface registry: components never hold pointers to one another; they ask the registry for a
// component by its fixed id each time they need it and talk to it through an abstract interface.
// The main window is the registry; globalGetInterfaceMgr() is null while it does not exist.

#include <QMap>
#include <QPair>
#include <QString>

class QObject;

#define DEF_QZ_INTERFACE_ID_LOGICLOGIN 1
#define DEF_QZ_INTERFACE_ID_LOGICDEVICELIST 2
#define DEF_QZ_INTERFACE_ID_LOGICALERTMSG 3
#define DEF_QZ_INTERFACE_ID_UIALERTMSGLIST 4
#define DEF_QZ_INTERFACE_ID_LOGICBINDDEVICE 5
#define DEF_QZ_INTERFACE_ID_UIBINDDEVICE 6
#define DEF_QZ_INTERFACE_ID_LOGICREGISTER 7
#define DEF_QZ_INTERFACE_ID_UIREGISTER 8
#define DEF_QZ_INTERFACE_ID_UIFORGOTPASSWORD 9
#define DEF_QZ_INTERFACE_ID_LOGICLOADCAMERAFRAMEIMG 10
#define DEF_QZ_INTERFACE_ID_UILOGIN 11
#define DEF_QZ_INTERFACE_ID_UIDEVICELIST 12
#define DEF_QZ_INTERFACE_ID_UIMAIN 13
#define DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN 14
#define DEF_QZ_INTERFACE_ID_UICAMERAVIDEOSHOWMAIN 15
#define DEF_QZ_INTERFACE_ID_UIVIDEOSHOWALERTMSG 16
#define DEF_QZ_INTERFACE_ID_UIMAINFRAME 17
#define DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEWATCH 18
#define DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGE 19
#define DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGEHTTP 20
#define DEF_QZ_INTERFACE_ID_UICLOUDSTORAGELIST 21
#define DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEBUY 22
#define DEF_QZ_INTERFACE_ID_LOGICCLOUDSTORAGEBUYHTTP 23
#define DEF_QZ_INTERFACE_ID_LOGICWEBIMAGECACHE 24

#define DEF_QZ_INTERFACE_ID_MIN 1
#define DEF_QZ_INTERFACE_ID_MAX 24

// Signal id -> {sender, signal signature}: the name-based signal bus of the registry.
typedef QMap<int, QPair<QObject*, QString>> typeQZSignalMap;

class IQZInterface {
public:
    virtual ~IQZInterface() = default;
    virtual void RegisterSignals(typeQZSignalMap* pMapSignals) { (void)pMapSignals; }
    virtual void ConnectSignal(int iSignalId, QObject* pObject, const char* szSignature) {
        (void)iSignalId;
        (void)pObject;
        (void)szSignature;
    }
    // A sub-interface of a component this one contains; null by default.
    virtual IQZInterface* QueryChildInterface(int iKind) {
        (void)iKind;
        return nullptr;
    }
};

class IQZInterfaceMgr {
public:
    virtual ~IQZInterfaceMgr() = default;
    // The component registered under the id (1 to 24), or null.
    virtual IQZInterface* GetInterface(int iId) = 0;
};

// The registry: the main window, or null before it exists and after it is deleted.
IQZInterfaceMgr* globalGetInterfaceMgr();
// Set by main() right after the main window is built, cleared after it is deleted.
void globalSetInterfaceMgr(IQZInterfaceMgr* pMgr);

// Looks an interface up and casts it to the type the id names; null when absent.
template <typename T>
T* globalGetInterface(int iId) {
    IQZInterfaceMgr* pMgr = globalGetInterfaceMgr();
    return pMgr ? dynamic_cast<T*>(pMgr->GetInterface(iId)) : nullptr;
}
