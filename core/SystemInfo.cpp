/*
 * Turns the text the kernel keeps under /proc and /sys, along with a few system calls, into
 * strings and map entries that describe the machine. The file reads made here go through
 * SystemPath, which puts the replaceable root in front, and the parsers run anew on each call.
 * Missing files or keys come out as zero or empty text, while the MAC functions return false. The
 * MAC search lists adapters from /sys, then asks the drivers of physical cards for their factory
 * address; one mutex guards both the root and the cached result.
 */
#include "SystemInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSysInfo>
#include <QVector>

#include <algorithm>
#include <cstring>

#include <linux/ethtool.h>
#include <linux/sockios.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const quint64 kGiB = Q_UINT64_C(1) << 30;
const int kMacBytes = 6;
const int kArphrdEther = 1;    // /sys/class/net/<if>/type of Ethernet
const int kPermAddrRoom = 32;  // room for the driver's answer (the kernel's longest hardware address)

QMutex g_mutex;
QString g_strRoot;      // "" or a folder that stands in for "/"
QString g_strMacCache;  // the machine's MAC text once found

// Takes g_mutex, which is not recursive, so a caller that already holds it would deadlock here.
QString SystemPath(const QString& strPath) {
    QMutexLocker lock(&g_mutex);
    return g_strRoot + strPath;
}

// A file that cannot be opened reads as empty, so the parsers find no keys in it and need no error
// path.
QByteArray ReadSystemFile(const QString& strPath) {
    QFile file(SystemPath(strPath));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// "Key:   value" lines of /proc/meminfo, values in bytes.
QMap<QByteArray, quint64> MemInfo() {
    QMap<QByteArray, quint64> values;
    for (const QByteArray& line : ReadSystemFile(QStringLiteral("/proc/meminfo")).split('\n')) {
        const int colon = line.indexOf(':');
        // Skips lines without a key, including the empty piece after the last newline.
        if (colon <= 0) {
            continue;
        }
        // "MemTotal:   16384 kB" gives the parts "16384" and "kB", stored as 16384 * 1024 =
        // 16777216.
        const QList<QByteArray> parts = line.mid(colon + 1).simplified().split(' ');
        bool ok = false;
        const quint64 value = parts.value(0).toULongLong(&ok);
        if (ok) {
            // Some lines, such as HugePages_Total, are plain counts without a unit and are stored
            // unscaled.
            const bool kB = parts.value(1) == "kB";
            values.insert(line.left(colon).trimmed(), kB ? value * 1024 : value);
        }
    }
    return values;
}

// The blocks of /proc/cpuinfo, one per logical processor, as key -> value.
QVector<QMap<QByteArray, QByteArray>> CpuInfo() {
    QVector<QMap<QByteArray, QByteArray>> processors;
    for (const QByteArray& line : ReadSystemFile(QStringLiteral("/proc/cpuinfo")).split('\n')) {
        const int colon = line.indexOf(':');
        if (colon <= 0) {
            continue;
        }
        const QByteArray key = line.left(colon).trimmed();
        // A "processor" line starts a new block, and the keys after it go to the last block; keys
        // before the first one are dropped.
        if (key == "processor") {
            processors.append(QMap<QByteArray, QByteArray>());
        }
        if (!processors.isEmpty()) {
            processors.last().insert(key, line.mid(colon + 1).trimmed());
        }
    }
    return processors;
}

QString MacText(const unsigned char* pBytes) {
    return QString::asprintf("%02X%02X%02X%02X%02X%02X", pBytes[0], pBytes[1], pBytes[2], pBytes[3], pBytes[4],
                             pBytes[5]);
}

// The name is what the driver query needs; bPhysical and iIndex decide the order, and bPhysical
// also decides whether a factory address is asked for.
struct STRU_NET_ADAPTER {
    QString strName;
    int iIndex = 0;
    bool bPhysical = false;  // backed by a device, not a bridge, tunnel or container link
    QString strMac;          // current address, 12 upper-case hexadecimal digits
};

// Wired Ethernet adapters with a 6-byte, non-zero address; physical ones first, each group by index.
QVector<STRU_NET_ADAPTER> EthernetAdapters() {
    QVector<STRU_NET_ADAPTER> adapters;
    // The root is taken once for the whole scan, so a change of it midway cannot mix adapters of
    // two trees.
    const QString netDir = SystemPath(QStringLiteral("/sys/class/net"));
    for (const QString& name : QDir(netDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System)) {
        const QString dir = netDir + QLatin1Char('/') + name + QLatin1Char('/');
        // Gives -1 for a file that cannot be opened and 0 for text that is no number; neither
        // matches the type or address length wanted below.
        auto readInt = [&dir](const char* szFile) {
            QFile f(dir + QLatin1String(szFile));
            return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toInt() : -1;
        };
        // Wi-Fi cards report the Ethernet type too, so they are told apart by their "wireless" or
        // "phy80211" entry.
        if (readInt("type") != kArphrdEther || readInt("addr_len") != kMacBytes ||
            QFileInfo::exists(dir + QStringLiteral("wireless")) ||
            QFileInfo::exists(dir + QStringLiteral("phy80211"))) {
            continue;
        }
        QFile addressFile(dir + QStringLiteral("address"));
        if (!addressFile.open(QIODevice::ReadOnly)) {
            continue;
        }
        const QList<QByteArray> parts = addressFile.readAll().trimmed().split(':');
        if (parts.size() != kMacBytes) {
            continue;
        }
        unsigned char bytes[kMacBytes] = {};
        bool valid = true;
        bool zero = true;
        // Stops at the first bad part. Each part must be two characters long, so an accepted value
        // fits in a byte: "1a" gives 26.
        for (int i = 0; i < kMacBytes && valid; ++i) {
            bytes[i] = static_cast<unsigned char>(parts[i].toUInt(&valid, 16));
            valid = valid && parts[i].size() == 2;
            zero = zero && bytes[i] == 0;
        }
        if (!valid || zero) {
            continue;
        }
        adapters.append({name, readInt("ifindex"), QFileInfo::exists(dir + QStringLiteral("device")), MacText(bytes)});
    }
    // A physical card with index 3 comes before a bridge with index 2; within a group the lower
    // index wins, which keeps the choice independent of the folder's listing order.
    std::sort(adapters.begin(), adapters.end(), [](const STRU_NET_ADAPTER& a, const STRU_NET_ADAPTER& b) {
        return a.bPhysical != b.bPhysical ? a.bPhysical : a.iIndex < b.iIndex;
    });
    return adapters;
}

// The factory address that the card's driver reports; false when it reports none.
bool QueryPermanentAddress(const QString& strInterface, QString& strMac) {
    const QByteArray name = strInterface.toLocal8Bit();
    // IFNAMSIZ counts the terminating zero, so a name of that length would leave no room for it in
    // ifr_name.
    if (name.isEmpty() || name.size() >= IFNAMSIZ) {
        return false;
    }
    // The socket only serves as a handle for the ioctl; nothing is sent through it.
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    // The address bytes follow the fixed part of ethtool_perm_addr, so the buffer holds both and
    // is aligned for that type.
    alignas(ethtool_perm_addr) unsigned char buffer[sizeof(ethtool_perm_addr) + kPermAddrRoom] = {};
    auto* pRequest = reinterpret_cast<ethtool_perm_addr*>(buffer);
    pRequest->cmd = ETHTOOL_GPERMADDR;
    // Goes in as the room offered and comes back as the length of the address, which is why it is
    // compared with kMacBytes after the call.
    pRequest->size = kPermAddrRoom;
    ifreq ifr{};
    std::memcpy(ifr.ifr_name, name.constData(), static_cast<size_t>(name.size()));
    ifr.ifr_data = reinterpret_cast<char*>(pRequest);
    const bool answered = ::ioctl(fd, SIOCETHTOOL, &ifr) == 0 && pRequest->size == kMacBytes;
    ::close(fd);
    // An all-zero answer counts as no address. strMac is left untouched on every failure.
    if (!answered || std::all_of(pRequest->data, pRequest->data + kMacBytes, [](unsigned char c) { return c == 0; })) {
        return false;
    }
    strMac = MacText(pRequest->data);
    return true;
}

// A 64-bit process needs a 64-bit system; a 32-bit one has to look at the kernel's architecture.
bool IsOs64Bit() {
    return QT_POINTER_SIZE == 8 || globalIsWow64();
}

}  // namespace

QString globalGetOSVersion() {
    const QStringList parts = QSysInfo::kernelVersion().split(QLatin1Char('.'));
    const int major = parts.value(0).toInt();
    // Cuts a suffix off the minor number: "5.10-rc1" gives "10-rc1", then 10. A missing part
    // counts as 0.
    const int minor = parts.value(1).section(QLatin1Char('-'), 0, 0).toInt();
    return QStringLiteral("%1.%2").arg(major).arg(minor);
}

void globalGetOSName(char* szBuffer, size_t uiBufferSize) {
    if (!szBuffer || uiBufferSize == 0) {
        return;
    }
    const QByteArray name = QSysInfo::prettyProductName().toUtf8();
    // The search for the end of the existing text stays within the buffer; when no terminating
    // zero is found there, nothing is changed.
    const size_t used = ::strnlen(szBuffer, uiBufferSize);
    if (used >= uiBufferSize) {
        return;
    }
    // One byte is held back for the zero: with 16 bytes and 5 used, at most 10 are copied and the
    // zero lands at index 15 or before.
    const size_t room = uiBufferSize - used - 1;
    const size_t n = std::min(room, static_cast<size_t>(name.size()));
    std::memcpy(szBuffer + used, name.constData(), n);
    szBuffer[used + n] = '\0';
}

bool globalIsWow64() {
    // Compares the pointer size of this build with the architecture of the running kernel, as for
    // an i386 build on "x86_64".
    return QT_POINTER_SIZE == 4 && QSysInfo::currentCpuArchitecture().contains(QLatin1String("64"));
}

QString globalGetMemorySizeText() {
    const quint64 total = MemInfo().value("MemTotal");
    // Adding half a unit before the division rounds to the nearest: 15.6 GiB becomes 16.1 and is
    // cut to 16, while 15.4 becomes 15.9 and gives 15.
    return QStringLiteral("%1GB").arg((total + kGiB / 2) / kGiB);
}

QString globalGetCpuText() {
    const QVector<QMap<QByteArray, QByteArray>> processors = CpuInfo();
    const QString name = processors.isEmpty() ? QString() : QString::fromUtf8(processors.first().value("model name"));
    // The name is filled in last, so a "%1" inside it would not be taken for a placeholder. With
    // no processor read the text is "0 * ".
    return QStringLiteral("%1 * %2").arg(processors.size()).arg(name);
}

void globalFillProcessorInfo(QMap<QString, QString>& mapInfo) {
    mapInfo.insert(QStringLiteral("PageSize"), QString::number(::sysconf(_SC_PAGESIZE)));

    // Bit n stands for processor n that this process may run on, so processors 0 to 3 give 15. It
    // stays 0 when the call fails, and processors from 64 on have no bit.
    quint64 mask = 0;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0) {
        for (int cpu = 0; cpu < 64; ++cpu) {
            if (CPU_ISSET(cpu, &set)) {
                mask |= Q_UINT64_C(1) << cpu;
            }
        }
    }
    mapInfo.insert(QStringLiteral("ActiveProcessorMask"), QString::number(mask));
    mapInfo.insert(QStringLiteral("NumberOfProcessors"), QString::number(::sysconf(_SC_NPROCESSORS_ONLN)));

    // The architecture this program was built for, as the process sees the machine.
    const QString arch = QSysInfo::buildCpuArchitecture();
    // Stays empty for an architecture not listed below, such as arm64; the key is inserted all the
    // same.
    QString text;
    if (arch == QLatin1String("i386")) {
        const QVector<QMap<QByteArray, QByteArray>> processors = CpuInfo();
        // The number in the text is the "cpu family" of the first processor, 0 when it is not
        // known.
        const int level = processors.isEmpty() ? 0 : processors.first().value("cpu family").toInt();
        text = QString::asprintf("Intel x86, CPU vendor is %d", level);
    } else if (arch == QLatin1String("ia64")) {
        text = QStringLiteral("Intel Itanium-based, 64 bits");
    } else if (arch == QLatin1String("x86_64")) {
        text = QStringLiteral("AMD, 64 bits\n");
    } else if (arch == QLatin1String("unknown")) {
        text = QStringLiteral("UNKNOWN\n");
    }
    mapInfo.insert(QStringLiteral("ProcessorArchitecture"), text);
}

void globalFillOperatingSystemInfo(QMap<QString, QString>& mapInfo) {
    // Must start zeroed, because globalGetOSName appends to the text it finds.
    char name[1048] = {};
    globalGetOSName(name, sizeof name);
    mapInfo.insert(QStringLiteral("OperatingSystem"),
                   QString::fromUtf8(name) + (IsOs64Bit() ? QStringLiteral(" 64-bit") : QStringLiteral(" 32-bit")));
}

void globalFillMemoryStatusInfo(QMap<QString, QString>& mapInfo) {
    const QMap<QByteArray, quint64> mem = MemInfo();
    const quint64 totalPhys = mem.value("MemTotal");
    // Kernels without MemAvailable fall back to MemFree. The cap at the total keeps the unsigned
    // subtraction for the load from wrapping.
    const quint64 availPhys = std::min(mem.value("MemAvailable", mem.value("MemFree")), totalPhys);
    // With 16000 in total and 4000 available, 12000 * 100 / 16000 gives 75; an unread total gives
    // 0 instead of a division by zero.
    const quint64 load = totalPhys ? (totalPhys - availPhys) * 100 / totalPhys : 0;

    // The process's address space: its limit when one is set, else the x86-64 user space (128 TiB).
    quint64 totalVirtual = QT_POINTER_SIZE == 8 ? (Q_UINT64_C(1) << 47) : (Q_UINT64_C(3) << 30);
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        totalVirtual = std::min<quint64>(totalVirtual, limit.rlim_cur);
    }
    quint64 usedVirtual = 0;
    for (const QByteArray& line : ReadSystemFile(QStringLiteral("/proc/self/status")).split('\n')) {
        if (line.startsWith("VmSize:")) {
            // Skips the seven characters of "VmSize:" and turns kB into bytes: "5000 kB" gives
            // 5120000.
            usedVirtual = line.mid(7).simplified().split(' ').value(0).toULongLong() * 1024;
        }
    }

    mapInfo.insert(QStringLiteral("MemoryLoad"), QString::number(load));
    mapInfo.insert(QStringLiteral("TotalPhys"), QString::number(totalPhys));
    mapInfo.insert(QStringLiteral("AvailPhys"), QString::number(availPhys));
    // The page file figures count physical memory and swap together, so without swap they equal
    // the physical ones.
    mapInfo.insert(QStringLiteral("TotalPageFile"), QString::number(totalPhys + mem.value("SwapTotal")));
    mapInfo.insert(QStringLiteral("AvailPageFile"), QString::number(availPhys + mem.value("SwapFree")));
    mapInfo.insert(QStringLiteral("TotalVirtual"), QString::number(totalVirtual));
    // Usage is capped at the total, so the result ends at 0 and does not wrap.
    mapInfo.insert(QStringLiteral("AvailVirtual"), QString::number(totalVirtual - std::min(usedVirtual, totalVirtual)));
}

void globalFillCpuFrequency(QMap<QString, QString>& mapInfo) {
    // The rated frequency where the kernel knows it, else the current one.
    qint64 mhz =
        ReadSystemFile(QStringLiteral("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq")).trimmed().toLongLong() /
        1000;
    // The cpufreq file holds kHz, so 3600000 became 3600 above. Where it is absent the value is 0
    // and /proc/cpuinfo is used, which already counts in MHz.
    if (mhz <= 0) {
        const QVector<QMap<QByteArray, QByteArray>> processors = CpuInfo();
        mhz = processors.isEmpty() ? 0 : static_cast<qint64>(processors.first().value("cpu MHz").toDouble());
    }
    // The tenths are cut, not rounded: 3792 MHz gives 3 and 792 / 100 = 7, so "3.7 GHz".
    mapInfo.insert(QStringLiteral("CpuFrequency"),
                   QString::asprintf("%d.%d GHz\n", static_cast<int>(mhz / 1000), static_cast<int>(mhz % 1000 / 100)));
}

void globalFillSystemInfo(QMap<QString, QString>& mapInfo) {
    globalFillProcessorInfo(mapInfo);
}

bool globalGetMacAddress(QString& strMac) {
    const QVector<STRU_NET_ADAPTER> adapters = EthernetAdapters();
    if (adapters.isEmpty()) {
        return false;
    }
    strMac = adapters.first().strMac;
    return true;
}

bool globalGetPermanentMacAddress(QString& strMac) {
    // The query goes to the running kernel even when another root is set; the root only decides
    // which names are asked for.
    for (const STRU_NET_ADAPTER& adapter : EthernetAdapters()) {
        if (adapter.bPhysical && QueryPermanentAddress(adapter.strName, strMac)) {
            return true;
        }
    }
    return false;
}

bool globalGetPhysicalMacAddress(QString& strMac) {
    {
        // The lock is released before the search, since SystemPath takes the same mutex.
        QMutexLocker lock(&g_mutex);
        if (!g_strMacCache.isEmpty()) {
            strMac = g_strMacCache;
            return true;
        }
    }
    QString mac;
    if (!globalGetPermanentMacAddress(mac) && !globalGetMacAddress(mac)) {
        return false;
    }
    QMutexLocker lock(&g_mutex);
    // Two threads may search at the same time; the first result stored wins and both return it, so
    // the machine's text never changes within a run.
    if (g_strMacCache.isEmpty()) {
        g_strMacCache = mac;
    }
    strMac = g_strMacCache;
    return true;
}

void globalSetSystemInfoRoot(const QString& strRoot) {
    // A MAC text already cached stays, so a root meant to affect it has to be set before the first
    // successful globalGetPhysicalMacAddress.
    QMutexLocker lock(&g_mutex);
    g_strRoot = strRoot;
}
