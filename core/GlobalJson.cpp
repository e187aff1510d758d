#include "GlobalJson.h"

namespace {

const cJSON* Member(const cJSON* pObject, const char* szName) {
    if (!pObject || !szName || !cJSON_IsObject(pObject)) {
        return nullptr;
    }
    return cJSON_GetObjectItem(pObject, szName);  // case-insensitive, first match
}

}  // namespace

bool globalcJSON_GetString(const cJSON* pObject, const char* szName, QString& strValue) {
    const cJSON* pItem = Member(pObject, szName);
    if (!cJSON_IsString(pItem) || !pItem->valuestring) {
        return false;
    }
    strValue = QString::fromUtf8(pItem->valuestring);
    return true;
}

bool globalcJSON_GetInt(const cJSON* pObject, const char* szName, int& iValue) {
    const cJSON* pItem = Member(pObject, szName);
    if (!cJSON_IsNumber(pItem)) {
        return false;
    }
    iValue = pItem->valueint;
    return true;
}

bool globalcJSON_GetDouble(const cJSON* pObject, const char* szName, double& dValue) {
    const cJSON* pItem = Member(pObject, szName);
    if (!cJSON_IsNumber(pItem)) {
        return false;
    }
    dValue = pItem->valuedouble;
    return true;
}

bool globalcJSON_GetBool(const cJSON* pObject, const char* szName, bool& bValue) {
    const cJSON* pItem = Member(pObject, szName);
    if (!cJSON_IsBool(pItem)) {
        return false;
    }
    bValue = cJSON_IsTrue(pItem);
    return true;
}

const cJSON* globalcJSON_GetObject(const cJSON* pObject, const char* szName) {
    const cJSON* pItem = Member(pObject, szName);
    return cJSON_IsObject(pItem) ? pItem : nullptr;
}

namespace {

const cJSON* DataMember(const cJSON* pRoot) {
    if (!cJSON_IsObject(pRoot)) {
        return nullptr;
    }
    const cJSON* pData = cJSON_GetObjectItemCaseSensitive(pRoot, "data");
    return pData ? pData : cJSON_GetObjectItem(pRoot, "data");
}

}  // namespace

const cJSON* globalcJSON_GetDataObject(const cJSON* pRoot) {
    const cJSON* pData = DataMember(pRoot);
    return cJSON_IsObject(pData) ? pData : nullptr;
}

const cJSON* globalcJSON_GetDataArray(const cJSON* pRoot) {
    const cJSON* pData = DataMember(pRoot);
    return cJSON_IsArray(pData) ? pData : nullptr;
}
