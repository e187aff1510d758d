#pragma once
// Checking a signed request: the signed text is rebuilt from the query items in the order they came,
// "name=value" joined with "&", every item except "hmac" with its value decoded once; the expected "hmac"
// is Base64 of HMAC-SHA1 of that text under the account's token + "&" + token_secret.

#include <QJsonObject>

#include "SimRequest.h"

enum class ESimSignature {
    None,  // the request carries no "hmac"
    Good,
    Bad,  // wrong signature, or no account to check it with
};

// The text that the client signs for these items.
QByteArray SimSignedText(const typeSimQueryItems& listItems);
// Against an account of the fixture ("token", "token_secret"); an empty account gives Bad.
ESimSignature SimCheckSignature(const typeSimQueryItems& listItems, const QJsonObject& account);
const char* SimSignatureName(ESimSignature eResult);
