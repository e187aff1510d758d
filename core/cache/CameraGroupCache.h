#pragma once
// The signed-in user's camera groups (named sets of cameras the live view shows together in a grid of 4
// or 9 tiles). They exist only on this computer, in "users/cameragroups/<user id>.dat", rewritten after
// every change. GUI thread only.

#include <QString>

#include <list>
#include <map>
#include <utility>

// A user has at most this many groups: no more can be created, and no more are loaded from the file.
#define DEF_CAMERA_GROUP_MAX 200

typedef std::map<int, QString> typeCameraGroupMembers;                                    // grid position -> camera uid
typedef std::map<QString, std::list<std::pair<int, QString>>> typeCameraGroupsOfCameras;  // uid -> (id, name)

struct STRU_CAMERA_GROUP_INFO {
    qint32 iGroupId = 0;
    QString strName;
    qint32 iType = 0;      // 0 a grid of 4 tiles, 1 a grid of 9 tiles
    qint32 iSequence = 0;  // order of creation; lists of groups are sorted by it
    typeCameraGroupMembers mapMembers;
};

// Receiver of the number of groups for the usage analytics. The analytics library installs it at
// start-up (the core cannot link it); while none is installed the count goes nowhere.
typedef void (*typeSendUserCameraGroupCountFunc)(int iCount);
void globalSetSendUserCameraGroupCountFunc(typeSendUserCameraGroupCountFunc pFunc);

class CCameraGroupCache {
    Q_DISABLE_COPY_MOVE(CCameraGroupCache)
public:
    static CCameraGroupCache* GetInstance();

    CCameraGroupCache() = default;

    // Replaces the groups with those of the signed-in user and reports their number.
    void ReloadForCurrentUser();
    // Creates a group under the smallest unused id and returns the id.
    int AddCameraGroup(const QString& strName, int iType, const typeCameraGroupMembers& mapMembers);
    void UpdateCameraGroup(int iGroupId, const QString& strName, int iType, const typeCameraGroupMembers& mapMembers);
    void RemoveCameraGroup(int iGroupId);
    // A copy of the group; an empty name and no members for an unknown id.
    STRU_CAMERA_GROUP_INFO GetCameraGroup(int iGroupId) const;
    int GetCameraGroupCount() const;
    // Appends the groups whose name contains the filter (any case), oldest first; all for an empty filter.
    void FindCameraGroupsByName(const QString& strFilter, std::list<STRU_CAMERA_GROUP_INFO>& listGroups) const;
    // For every camera in at least one group: its groups, oldest first.
    void GetGroupsOfCameras(typeCameraGroupsOfCameras& mapGroupsOfCameras) const;

private:
    // Sequence numbers are renumbered 0..n-1 before the counter could overflow.
    bool RenumberIfNeeded();
    bool Save();
    bool Load();
    std::list<const STRU_CAMERA_GROUP_INFO*> GroupsBySequence() const;

    std::map<int, STRU_CAMERA_GROUP_INFO> m_mapGroups;
    qint32 m_iNextSequence = 0;
};
