/*
 * Reads typed members out of a parsed cJSON tree and cuts doubles to whole numbers. A failed
 * lookup yields null, which cJSON's type tests answer with false, so a missing member and one of
 * the wrong type take the same path. Returned objects and arrays point into the caller's tree and
 * live only as long as it does, while strings are copied out.
 */
#include "GlobalJson.h"

#include <QtGlobal>

#include <climits>
#include <cmath>

namespace {

const cJSON* Member(const cJSON* pObject, const char* szName) {
    // Accepting null lets calls be chained: the result of globalcJSON_GetObject can go straight
    // into a reader, which then returns false.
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

qint64 globalJsonCutToInt64(double dValue) {
    // 2^63 itself is out of range; every double below it converts exactly.
    if (!std::isfinite(dValue) || dValue >= 9223372036854775808.0 || dValue < -9223372036854775808.0) {
        return 0;
    }
    // The range test has to come first, since converting a double beyond the 64-bit range is
    // undefined. -2.7 becomes -2.
    return qint64(std::trunc(dValue));
}

uint globalJsonCutToUInt(double dValue) {
    const qint64 i64Value = globalJsonCutToInt64(dValue);
    // 4294967295 is kept, 4294967296 and -1 give 0, and -0.5 has already been cut to 0.
    return i64Value < 0 || i64Value > qint64(UINT_MAX) ? 0 : uint(i64Value);
}

int globalJsonCutToInt(double dValue) {
    // NaN is sorted out first because it has no order for the clamp to use. Infinities are clamped
    // like other large values: 1e10 gives 2147483647.
    return std::isnan(dValue) ? 0 : int(qBound(double(INT_MIN), std::trunc(dValue), double(INT_MAX)));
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
    // An exact "data" wins even when its value is null or of another type; the getters then return
    // null and do not try "Data".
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
