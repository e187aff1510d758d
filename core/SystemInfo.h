#pragma once
// What the machine is, for the request headers and sign-in ("dev_type"), the analytics (processor,
// memory, a machine identifier from the network card) and the feedback report (key=value lines).
// Read from the kernel (/proc, /sys) and QSysInfo; nothing is kept except the machine's MAC address.

#include <QMap>
#include <QString>

#include <cstddef>

// "<major>.<minor>" of the running kernel, e.g. "6.1".
QString globalGetOSVersion();

// Appends the operating system's name (e.g. "Debian GNU/Linux 12 (bookworm)") to the zero-terminated text
// in szBuffer, never writing more than uiBufferSize bytes including the terminating zero.
void globalGetOSName(char* szBuffer, size_t uiBufferSize);

// Whether this is a 32-bit process on a 64-bit kernel.
bool globalIsWow64();

// Installed physical memory as "<n>GB", n in units of 2^30 bytes rounded to the nearest; "0GB" when it
// cannot be read.
QString globalGetMemorySizeText();

// "<logical processors> * <name of the first processor>", e.g. "8 * Intel(R) Core(TM) i7-8700 CPU".
QString globalGetCpuText();

// Feedback-report values, added to (or overwriting) the map's keys:
// "PageSize", "ActiveProcessorMask", "NumberOfProcessors", "ProcessorArchitecture".
void globalFillProcessorInfo(QMap<QString, QString>& mapInfo);
// "OperatingSystem": the name of globalGetOSName and " 64-bit" or " 32-bit" for the system's word size.
void globalFillOperatingSystemInfo(QMap<QString, QString>& mapInfo);
// "MemoryLoad" (percent in use) and "TotalPhys", "AvailPhys", "TotalPageFile", "AvailPageFile",
// "TotalVirtual", "AvailVirtual" in bytes.
void globalFillMemoryStatusInfo(QMap<QString, QString>& mapInfo);
// "CpuFrequency": "<GHz>.<tenths> GHz\n" of the first processor.
void globalFillCpuFrequency(QMap<QString, QString>& mapInfo);
// The same as globalFillProcessorInfo.
void globalFillSystemInfo(QMap<QString, QString>& mapInfo);

// The current address of the first wired Ethernet adapter (physical cards before virtual ones) as 12
// upper-case hexadecimal digits; false when there is none.
bool globalGetMacAddress(QString& strMac);
// The factory address of the first network card that reports one; false when none does.
bool globalGetPermanentMacAddress(QString& strMac);
// The machine's MAC text: the factory address, else the current one. The first success is kept for the
// life of the process; a failure is not kept, so the next call tries again.
bool globalGetPhysicalMacAddress(QString& strMac);

// Reads /proc and /sys below another folder; "" restores the real ones. For tests.
void globalSetSystemInfoRoot(const QString& strRoot);
