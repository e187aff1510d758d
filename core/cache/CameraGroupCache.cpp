/*
 * Holds the signed-in user's camera groups by id and rewrites the user's whole file after each
 * change. The file path follows the current user, so ReloadForCurrentUser must run after a change
 * of user and before any edit; otherwise the previous user's groups would be saved under the new
 * one. Ids are reused after a removal, so age is kept in a separate sequence number, and the
 * listing methods go through GroupsBySequence. The number of groups is reported after a reload, an
 * addition or a removal.
 */
#include "CameraGroupCache.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <vector>

#include "DatFile.h"
#include "GlobalSetting.h"
#include "MainThread.h"
#include "session/QZUserInfoMgr.h"

namespace {

// Sequence numbers above this are renumbered from 0.
const qint32 kSequenceRenumberLimit = 1000000000;

typeSendUserCameraGroupCountFunc g_pSendUserCameraGroupCount = nullptr;

void SendUserCameraGroupCount(int iCount) {
    if (g_pSendUserCameraGroupCount) {
        g_pSendUserCameraGroupCount(iCount);
    }
}

// Worked out anew on each call, so Save() and Load() use the user signed in at that moment.
QString GroupsPath() {
    return globalGetCameraGroupsPath(CQZUserInfoMgr::GetInstance()->GetUserInfo().userid);
}

}  // namespace

void globalSetSendUserCameraGroupCountFunc(typeSendUserCameraGroupCountFunc pFunc) {
    g_pSendUserCameraGroupCount = pFunc;
}

CCameraGroupCache* CCameraGroupCache::GetInstance() {
    QZ_ASSERT_MAIN_THREAD();
    static CCameraGroupCache* s_pInstance = new CCameraGroupCache();
    return s_pInstance;
}

void CCameraGroupCache::ReloadForCurrentUser() {
    // Load() adds with insert(), which keeps existing ids, so the old user's groups must go first.
    // The sequence counter is not reset; Load() only takes the larger of it and the file's
    // numbers, which still puts new groups last.
    m_mapGroups.clear();
    Load();
    SendUserCameraGroupCount(int(m_mapGroups.size()));
}

int CCameraGroupCache::AddCameraGroup(const QString& strName, int iType, const typeCameraGroupMembers& mapMembers) {
    int id = 0;
    // With ids 0, 1 and 3 in use the new group gets 2.
    while (m_mapGroups.count(id) != 0) {
        ++id;
    }
    STRU_CAMERA_GROUP_INFO group;
    group.iGroupId = id;
    group.strName = strName;
    group.iType = iType;
    group.iSequence = m_iNextSequence++;
    group.mapMembers = mapMembers;
    m_mapGroups.insert({id, group});
    // RenumberIfNeeded() saves when it renumbers, so the file is written once either way.
    if (!RenumberIfNeeded()) {
        Save();
    }
    SendUserCameraGroupCount(int(m_mapGroups.size()));
    return id;
}

void CCameraGroupCache::UpdateCameraGroup(int iGroupId, const QString& strName, int iType,
                                          const typeCameraGroupMembers& mapMembers) {
    const auto it = m_mapGroups.find(iGroupId);
    if (it == m_mapGroups.end()) {
        return;
    }
    // Id and sequence stay as they were, so the group keeps its place in the lists.
    it->second.strName = strName;
    it->second.iType = iType;
    it->second.mapMembers = mapMembers;
    Save();
}

void CCameraGroupCache::RemoveCameraGroup(int iGroupId) {
    // An unknown id causes neither a file write nor a report.
    if (m_mapGroups.erase(iGroupId) == 0) {
        return;
    }
    Save();
    SendUserCameraGroupCount(int(m_mapGroups.size()));
}

STRU_CAMERA_GROUP_INFO CCameraGroupCache::GetCameraGroup(int iGroupId) const {
    const auto it = m_mapGroups.find(iGroupId);
    return it == m_mapGroups.end() ? STRU_CAMERA_GROUP_INFO() : it->second;
}

int CCameraGroupCache::GetCameraGroupCount() const {
    return int(m_mapGroups.size());
}

// The pointers lead into m_mapGroups and hold until their group is erased; adding other groups
// does not disturb them. Groups with equal sequence numbers stay in id order, as the list sort is
// stable.
std::list<const STRU_CAMERA_GROUP_INFO*> CCameraGroupCache::GroupsBySequence() const {
    std::list<const STRU_CAMERA_GROUP_INFO*> groups;
    for (const auto& entry : m_mapGroups) {
        groups.push_back(&entry.second);
    }
    groups.sort(
        [](const STRU_CAMERA_GROUP_INFO* a, const STRU_CAMERA_GROUP_INFO* b) { return a->iSequence < b->iSequence; });
    return groups;
}

void CCameraGroupCache::FindCameraGroupsByName(const QString& strFilter,
                                               std::list<STRU_CAMERA_GROUP_INFO>& listGroups) const {
    for (const STRU_CAMERA_GROUP_INFO* pGroup : GroupsBySequence()) {
        if (strFilter.isEmpty() || pGroup->strName.contains(strFilter, Qt::CaseInsensitive)) {
            listGroups.push_back(*pGroup);
        }
    }
}

void CCameraGroupCache::GetGroupsOfCameras(typeCameraGroupsOfCameras& mapGroupsOfCameras) const {
    for (const STRU_CAMERA_GROUP_INFO* pGroup : GroupsBySequence()) {
        for (const auto& member : pGroup->mapMembers) {
            // Groups are visited one after another, so a repeat can only be the last entry. A
            // camera at positions 0 and 3 of group 5 is added at 0 and skipped at 3.
            auto& groups = mapGroupsOfCameras[member.second];
            // A camera placed twice in one group is listed once for it.
            if (groups.empty() || groups.back().first != pGroup->iGroupId) {
                groups.push_back({pGroup->iGroupId, pGroup->strName});
            }
        }
    }
}

// True means the groups were renumbered and already saved.
bool CCameraGroupCache::RenumberIfNeeded() {
    if (m_iNextSequence <= kSequenceRenumberLimit) {
        return false;
    }
    qint32 sequence = 0;
    // The order is fixed in the list before any number changes. Sequences 5, 900 and 1000000000
    // become 0, 1 and 2, and the counter drops from 1000000001 to 3.
    for (const STRU_CAMERA_GROUP_INFO* pGroup : GroupsBySequence()) {
        m_mapGroups[pGroup->iGroupId].iSequence = sequence++;
    }
    m_iNextSequence = sequence;
    Save();
    return true;
}

bool CCameraGroupCache::Save() {
    // The member count precedes the members, so that Load() knows where the next group starts;
    // both must keep the same field order.
    return globalSaveDatRecords(GroupsPath(), 0, m_mapGroups, [](QIODevice& device, const auto& entry) {
        const STRU_CAMERA_GROUP_INFO& group = entry.second;
        if (!globalWriteDatInt32(device, group.iGroupId) || !globalWriteDatString(device, group.strName) ||
            !globalWriteDatInt32(device, group.iType) || !globalWriteDatInt32(device, group.iSequence) ||
            !globalWriteDatInt32(device, qint32(group.mapMembers.size()))) {
            return false;
        }
        for (const auto& member : group.mapMembers) {
            if (!globalWriteDatInt32(device, member.first) || !globalWriteDatString(device, member.second)) {
                return false;
            }
        }
        return true;
    });
}

bool CCameraGroupCache::Load() {
    const bool ok = globalLoadDatFile(GroupsPath(), 0, [this](QIODevice& device, qint32 iCount) {
        for (qint32 i = 0; i < iCount; ++i) {
            STRU_CAMERA_GROUP_INFO group;
            qint32 members = 0;
            if (!globalReadDatInt32(device, group.iGroupId) || !globalReadDatString(device, group.strName) ||
                !globalReadDatInt32(device, group.iType) || !globalReadDatInt32(device, group.iSequence) ||
                !globalReadDatInt32(device, members)) {
                return false;
            }
            for (qint32 m = 0; m < members; ++m) {
                qint32 position = 0;
                QString uid;
                if (!globalReadDatInt32(device, position) || !globalReadDatString(device, uid)) {
                    return false;
                }
                group.mapMembers.insert({position, uid});
            }
            // Gathers the highest sequence in the file; it is raised by one after the load.
            m_iNextSequence = std::max(m_iNextSequence, group.iSequence);
            m_mapGroups.insert({group.iGroupId, group});
        }
        return true;
    });
    if (!ok) {
        m_mapGroups.clear();
        return false;
    }
    // Beyond the most a user can have, the newest groups are not taken.
    if (m_mapGroups.size() > DEF_CAMERA_GROUP_MAX) {
        const std::list<const STRU_CAMERA_GROUP_INFO*> groups = GroupsBySequence();
        // The ids are collected first because erasing a group destroys the object the list points
        // to. With 203 groups the last 3 by sequence go.
        std::vector<qint32> dropped;
        for (auto it = std::next(groups.begin(), DEF_CAMERA_GROUP_MAX); it != groups.end(); ++it) {
            dropped.push_back((*it)->iGroupId);
        }
        for (const qint32 iId : dropped) {
            m_mapGroups.erase(iId);
        }
    }
    // A sequence at the top of the range is renumbered below instead of overflowing.
    if (m_iNextSequence < std::numeric_limits<qint32>::max()) {
        ++m_iNextSequence;
    }
    // Runs after the surplus groups are dropped, so only the kept ones are numbered and saved.
    RenumberIfNeeded();
    return true;
}
