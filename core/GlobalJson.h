#pragma once
// Typed readers of one member of a JSON object. The member is looked up without regard to letter case
// (the first match in member order). Each reader returns true and writes the out value only when the
// member exists and has the reader's type: a number given as a string, null, an array or an object is
// refused. The service's own "code" is a string ("20000"), the partner server's a number.

#include <QString>

#include <cJSON.h>

// A string member, decoded from UTF-8.
bool globalcJSON_GetString(const cJSON* pObject, const char* szName, QString& strValue);
// A number member, as cJSON's integer part of it (saturated to the int range).
bool globalcJSON_GetInt(const cJSON* pObject, const char* szName, int& iValue);
// A number member.
bool globalcJSON_GetDouble(const cJSON* pObject, const char* szName, double& dValue);
// A true or false member.
bool globalcJSON_GetBool(const cJSON* pObject, const char* szName, bool& bValue);

// A JSON number cut towards zero to a whole number: 0 when it is not finite or lies outside the 64-bit range
// (a reply's number is never converted unchecked). The unsigned form, used for times, dates and durations,
// gives 0 for a negative number or one beyond 32 bits, as for an absent one, instead of wrapping into a time
// far ahead. The int form saturates to the int range instead, as globalcJSON_GetInt does.
qint64 globalJsonCutToInt64(double dValue);
uint globalJsonCutToUInt(double dValue);
int globalJsonCutToInt(double dValue);

// An object member; null when it is missing or no object.
const cJSON* globalcJSON_GetObject(const cJSON* pObject, const char* szName);

// The "data" member of a service reply: the member spelt "data" exactly, else the first whose name differs
// only in letter case. The object form is null unless that member is an object, the array form unless it is
// an array.
const cJSON* globalcJSON_GetDataObject(const cJSON* pRoot);
const cJSON* globalcJSON_GetDataArray(const cJSON* pRoot);
