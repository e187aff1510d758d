#pragma once
// Joining a network through the add-camera QR code: the text "b=<bind key>&s=<Base64 SSID>&p=<Base64
// scrambled password>" that a camera reads through its lens. A camera marked "unbound" in the fixture
// compares the network with its own "wifi" and, on a match, reports itself to the service with the bind
// key over HTTPS; on another network it reports nothing, as a real camera could not reach the service.

#include <string>
#include <vector>

namespace simcam {

struct JoinCamera {
    std::string did;
    std::string ssid;  // the fixture's "wifi": {"ssid", "password"}
    std::string wifiPassword;
    std::string password;  // the device password, handed to the service with the report
    bool joined = false;
};

struct JoinSettings {
    std::string scrambleKey;    // [Keys] WifiScrambleKey
    std::string serviceOrigin;  // "https://host:port" of the service
    std::string caBundle;       // the CA file that the service's certificate is checked against
};

// The camera's descramble of the Wi-Fi password: the scramble is its own inverse.
std::string descrambleWifiPassword(const std::string& scrambled, const std::string& key);

// "ok <did>" after the report, or "error ..." (no unbound camera left, a wrong network, a failed report).
std::string join(std::vector<JoinCamera>& cameras, const std::string& qrText, const JoinSettings& settings);

}  // namespace simcam
