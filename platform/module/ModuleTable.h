#pragma once
// A table of a library's functions that a private module fills (ModuleLoader.h): loaded on first use from
// any thread, once; when the module is missing, one line on the standard error stream and in the client's log
// says what is lost and why (the loader's message, which names the missing file: the module or a library it
// needs), and the table's functions are harmless stand-ins that do nothing and return zero or nullptr, so that
// frees and closes stay safe and creations fail. No Qt here: the camera engine uses it too.
//
// A table is a struct of function pointers, one per library function, named as the library names it. Its
// module exports one function that returns the filled table. The stand-ins are written once per table:
//     const Table kUnavailable{&platform::Unavailable<decltype(&::name)>::call, ...};

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

#include "log/QZLog.h"
#include "module/ModuleLoader.h"

namespace platform {

// Stands in for a function of a missing module: does nothing and returns zero, nullptr or an empty value.
template <typename Function>
struct Unavailable;
template <typename Result, typename... Arguments>
struct Unavailable<Result (*)(Arguments...)> {
    static Result call(Arguments...) { return Result(); }
};
template <typename Result, typename... Arguments>
struct Unavailable<Result (*)(Arguments..., ...)> {
    static Result call(Arguments..., ...) { return Result(); }
};

template <typename Table>
class ModuleTable {
public:
    // module: the module's name beside the program (lib<module>.so); entry: its exported function, which
    // returns the filled table; unavailable: the stand-ins; missing: the log line's text when the module
    // cannot be loaded (what is not loaded, what is lost), before the loader's message.
    ModuleTable(const char* module, const char* entry, const Table& unavailable, const char* missing)
        : m_defaultModule(module), m_entry(entry), m_unavailable(unavailable), m_missing(missing), m_module(module) {}
    ModuleTable(const ModuleTable&) = delete;
    ModuleTable& operator=(const ModuleTable&) = delete;

    // Loads the module on the first call; false (logged once) when it cannot be loaded.
    bool load() {
        if (m_table.load(std::memory_order_acquire)) {
            return true;
        }
        if (m_failed.load(std::memory_order_acquire)) {
            return false;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_table.load() && !m_failed.load()) {
            typedef const Table* (*Entry)();
            auto entry = reinterpret_cast<Entry>(loadModuleEntry(m_module, m_entry, &m_error));
            if (entry) {
                m_table.store(entry(), std::memory_order_release);
            } else {
                // Written whatever the logs' settings: without the module, what it holds does not work. The
                // log keeps the line for the user's feedback (also when the module is asked for before the log
                // is opened).
                std::fprintf(stderr, "%s: %s\n", m_missing, m_error.c_str());
                const std::string log = qzlog::kClientLogName;
                qzlog::WriteWhenOpen(std::wstring(log.begin(), log.end()), enum_log_level_error, "ModuleTable::load",
                                     std::string(m_missing) + ": " + m_error);
                m_failed.store(true, std::memory_order_release);
            }
        }
        return m_table.load(std::memory_order_acquire) != nullptr;
    }

    // The table, loading the module on the first call; the stand-ins without the module.
    const Table& table() {
        if (const Table* table = m_table.load(std::memory_order_acquire)) {
            return *table;
        }
        return load() ? *m_table.load(std::memory_order_acquire) : m_unavailable;
    }

    // Why the module could not be loaded (the loader's message, naming the module's file); empty while it
    // is loaded or not tried yet.
    std::string error() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_failed.load() ? m_error : std::string();
    }

    // Names the module before its first successful load (tests name a missing one); nullptr names the
    // default again. A failed load is tried again with the new name.
    void setModule(const char* name) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_table.load()) {
            m_module = name ? name : m_defaultModule;
            m_error.clear();
            m_failed.store(false);
        }
    }

private:
    const char* const m_defaultModule;
    const char* const m_entry;
    const Table& m_unavailable;
    const char* const m_missing;
    std::mutex m_mutex;
    std::string m_module;
    std::string m_error;
    std::atomic<const Table*> m_table{nullptr};
    std::atomic<bool> m_failed{false};
};

}  // namespace platform
