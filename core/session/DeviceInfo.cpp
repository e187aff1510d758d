/*
 * Answers what a camera can do from its model code, orders firmware versions and makes the random
 * peer-to-peer quality decisions. The model questions share one exact-text match, which a partner
 * camera fails whatever its model id. The firmware check turns the model into a hardware class,
 * picks that class's minimum and compares the two version texts. The quality policy is one global
 * record, replaced whole by its setter and handed out as a copy.
 */
#include "DeviceInfo.h"

#include <QRandomGenerator>

namespace {

bool IsOwnModelIn(const STRU_DEVICE_INFO& device, std::initializer_list<const char*> models) {
    if (device.source != enum_device_type_Quzen) {
        return false;
    }
    // Codes compare as text, not as numbers: "03" does not match "3".
    for (const char* model : models) {
        if (device.model == QLatin1String(model)) {
            return true;
        }
    }
    return false;
}

bool IsAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Compares two runs of decimal digits by value, whatever their length.
int CompareDigitRuns(QString left, QString right) {
    // One digit stays, so "000" becomes "0". Without leading zeros the longer run is the larger
    // number ("10" is above "8" by length alone), and runs of equal length order the same as text
    // and as numbers.
    while (left.size() > 1 && left.startsWith(QLatin1Char('0'))) {
        left.remove(0, 1);
    }
    while (right.size() > 1 && right.startsWith(QLatin1Char('0'))) {
        right.remove(0, 1);
    }
    if (left.size() != right.size()) {
        return left.size() < right.size() ? -1 : 1;
    }
    return left.compare(right);
}

// The run of digits of the text that starts at iStart (empty when none does).
QString DigitRunAt(const QString& strText, int iStart) {
    int end = iStart;
    while (end < strText.size() && IsAsciiDigit(strText.at(end))) {
        ++end;
    }
    return strText.mid(iStart, end - iStart);
}

bool IsInPeakPeriod(const QList<STRU_APP_P2P_PERIOD>& periods, const QTime& now) {
    for (const STRU_APP_P2P_PERIOD& period : periods) {
        // Both ends count as inside. A start later than the end means the period crosses midnight:
        // with 22:00 to 06:00, 23:30 passes the first test, 05:00 the second, and 12:00 neither.
        const bool inside = period.start <= period.end ? (period.start <= now && now <= period.end)
                                                       : (now >= period.start || now <= period.end);
        if (inside) {
            return true;
        }
    }
    return false;
}

bool DrawBelow(int iPercent) {
    // The draw is 0 to 99, so 0 percent never succeeds, 100 always does, and 30 succeeds for the
    // 30 values 0 to 29.
    return int(QRandomGenerator::global()->bounded(100)) < iPercent;
}

}  // namespace

bool STRU_DEVICE_INFO::IsOwnModel36() const {
    return IsOwnModelIn(*this, {"36"});
}

bool STRU_DEVICE_INFO::IsPTZModel() const {
    return IsOwnModelIn(*this, {"3", "5", "12", "14", "17", "18"});
}

bool STRU_DEVICE_INFO::SupportPTZ() const {
    return IsPTZModel();
}

bool STRU_DEVICE_INFO::CanOperate() const {
    // For a shared camera only bit 0x2 matters: an accessRight of 3 passes, 4 does not. Any
    // category other than 0 and 1 is refused.
    return category == 0 || (category == 1 && (accessRight & 0x2) != 0);
}

bool STRU_DEVICE_INFO::SupportSpeedControl() const {
    return IsOwnModelIn(*this, {"12", "15", "18"});
}

bool STRU_DEVICE_INFO::SupportCloudSpeedControl() const {
    return IsOwnModelIn(*this, {"12", "15", "17", "18"});
}

bool STRU_DEVICE_INFO::SupportAlertTypeFilter() const {
    return IsOwnModelIn(*this, {"12", "18"});
}

bool STRU_DEVICE_INFO::IsFirmwareBelowMinimum(const QString& strFirmwareVersion) const {
    int hardwareClass = 0;
    if (source == enum_device_type_Quzen) {
        bool ok = false;
        const int code = model.toInt(&ok, 10);
        if (!ok) {
            // A model that is not a decimal number has no class to look up and is reported as not
            // below the minimum.
            return false;
        }
        hardwareClass = globalGetDeviceHardwareClass(code);
    } else {
        // Class 6 has no minimum below, so this one partner model always passes; other partner
        // models are held to the minimum of class 0.
        hardwareClass = model == QLatin1String("tallow.camera.vz1") ? 6 : 0;
    }
    QString minimum;
    switch (hardwareClass) {
    case 0:
        minimum = QStringLiteral("1.8.7.0A_201702081101");
        break;
    case 1:
        minimum = QStringLiteral("2.1.1_20161111195700");
        break;
    case 2:
        minimum = QStringLiteral("1.9.1.0G_201701161401");
        break;
    default:
        return false;
    }
    // An empty version sorts before every minimum and so counts as below it.
    return globalCompareFirmwareVersion(strFirmwareVersion, minimum) < 0;
}

int globalGetDeviceHardwareClass(int iModel) {
    switch (iModel) {
    case 2:
        return 1;
    case 3:
        return 2;
    case 4:
        return 6;
    case 5:
        return 3;
    case 6:
        return 7;
    case 7:
        return 8;
    case 9:
        return 4;
    case 12:
        return 9;
    case 13:
        return 10;
    case 14:
        return 13;
    case 15:
        return 13;
    case 17:
        return 11;
    case 18:
        return 12;
    default:
        // Model 1 lands here as well as unknown codes, so both get the firmware minimum of class
        // 0.
        return 0;
    }
}

bool globalIsSupportedDeviceModel(const QString& strModel) {
    static const QStringList supported = {"1", "2", "3", "4", "5", "6", "7", "9", "12", "13", "14", "15", "17", "18"};
    return supported.contains(strModel);
}

int globalCompareFirmwareVersion(const QString& strLeft, const QString& strRight) {
    const int common = qMin(strLeft.size(), strRight.size());
    int i = 0;
    while (i < common && strLeft.at(i) == strRight.at(i)) {
        ++i;
    }
    // The digit runs in which the texts first differ (everything before is equal, so they start together).
    int runStart = i;
    // Steps back to the start of the number, so that whole numbers are compared: "1.123" and
    // "1.13" first differ at their fourth character, but the runs taken are 123 and 13.
    while (runStart > 0 && IsAsciiDigit(strLeft.at(runStart - 1))) {
        --runStart;
    }
    const QString leftRun = DigitRunAt(strLeft, runStart);
    const QString rightRun = DigitRunAt(strRight, runStart);
    if (!leftRun.isEmpty() && !rightRun.isEmpty() && leftRun.size() != rightRun.size()) {
        const int byValue = CompareDigitRuns(leftRun, rightRun);
        // Runs such as "08" and "8" have equal values; the text comparison below then decides, so
        // only identical texts give 0.
        if (byValue != 0) {
            return byValue < 0 ? -1 : 1;
        }
    }
    const int byText = strLeft.compare(strRight);
    return byText < 0 ? -1 : (byText > 0 ? 1 : 0);
}

bool STRU_APP_P2P_CONFIG::Decide(int iKind) const {
    if (!valid) {
        return false;
    }
    const bool peak = IsInPeakPeriod(peak_periods, QTime::currentTime());
    switch (iKind) {
    case 1:
        // Inside a peak period no draw is made. Outside one the answer is random, so two calls can
        // differ; a caller that needs a stable answer has to keep the first.
        return peak || DrawBelow(normal_rate);
    case 3:
        return DrawBelow(peak ? peak_rate : normal_rate);
    default:
        return false;
    }
}

namespace {
STRU_APP_P2P_CONFIG g_stAppP2PConfig;
}  // namespace

void globalSetAppP2PConfig(const STRU_APP_P2P_CONFIG& config) {
    g_stAppP2PConfig = config;
}

STRU_APP_P2P_CONFIG globalGetAppP2PConfig() {
    return g_stAppP2PConfig;
}
