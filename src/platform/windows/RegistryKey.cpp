/*
 * Wraps one open registry key as the program's settings store. ForReading and ForWriting pass the
 * handle to the private constructor, with a null handle standing for failure. Find reads one value
 * into a StoredValue, and Put writes one and records any failure in failed_. ok() requires both a
 * handle and no failed write. The destructor closes the key; moving hands the handle over, so only
 * one object closes it.
 */
#include "platform/windows/RegistryKey.h"

#include <vector>

#include "platform/windows/WideText.h"

namespace tkx::platform::windows {

RegistryKey RegistryKey::ForReading(HKEY root, const wchar_t* subKey) {
    HKEY key = nullptr;
    // The key is opened with query rights only. On failure the handle is null and Find returns
    // nullopt for every name.
    if (::RegOpenKeyExW(root, subKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) key = nullptr;
    return RegistryKey(key);
}

RegistryKey RegistryKey::ForWriting(HKEY root, const wchar_t* subKey) {
    HKEY key = nullptr;
    // RegCreateKeyExW opens the key if it exists and creates it otherwise.
    if (::RegCreateKeyExW(root, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                          KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key,
                          nullptr) != ERROR_SUCCESS) {
        key = nullptr;
    }
    return RegistryKey(key);
}

bool RegistryKey::Exists(HKEY root, const wchar_t* subKey) {
    HKEY key = nullptr;
    // Any open failure, including refused access, counts as the key not existing.
    if (::RegOpenKeyExW(root, subKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
    ::RegCloseKey(key);
    return true;
}

RegistryKey::RegistryKey(RegistryKey&& other) noexcept : key_(other.key_), failed_(other.failed_) {
    // The source's handle is nulled so its destructor closes nothing.
    other.key_ = nullptr;
}

RegistryKey::~RegistryKey() {
    if (key_) ::RegCloseKey(key_);
}

// Value names are compared without regard to letter case by the registry itself.
std::optional<edit::StoredValue> RegistryKey::Find(std::string_view name) const {
    if (!key_) return std::nullopt;
    const std::wstring wideName = Wide(name);
    DWORD type = 0;
    DWORD size = 0;
    // This first query passes no buffer and only learns the value's type and byte size.
    if (::RegQueryValueExW(key_, wideName.c_str(), nullptr, &type, nullptr, &size) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    // The buffer has one zeroed wide character beyond the reported size. If the value grew between
    // the two queries, the second query fails and Find returns nullopt.
    std::vector<BYTE> data(size + sizeof(wchar_t));
    if (::RegQueryValueExW(key_, wideName.c_str(), nullptr, &type, data.data(), &size) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    edit::StoredValue value;
    // A DWORD is accepted only when exactly four bytes were read.
    if (type == REG_DWORD && size == sizeof(DWORD)) {
        value.type = edit::StoredValue::Type::Dword;
        value.dword = *reinterpret_cast<const DWORD*>(data.data());
    } else if (type == REG_SZ || type == REG_EXPAND_SZ) {
        // size counts bytes including any terminators, so "abc" stored as 8 bytes gives "abc\0",
        // trimmed to "abc".
        std::wstring text(reinterpret_cast<const wchar_t*>(data.data()), size / sizeof(wchar_t));
        while (!text.empty() && text.back() == L'\0') text.pop_back();
        value.type = edit::StoredValue::Type::String;
        value.text = Narrow(text);
    }
    // Other value types yield a default StoredValue, not nullopt.
    return value;
}

void RegistryKey::Put(std::string_view name, edit::StoredValue value) {
    if (!key_) {
        // failed_ is never reset, so one failed Put makes ok() false for the rest of the key's
        // life.
        failed_ = true;
        return;
    }
    const std::wstring wideName = Wide(name);
    LSTATUS status = ERROR_SUCCESS;
    if (value.type == edit::StoredValue::Type::Dword) {
        const DWORD dword = value.dword;
        status = ::RegSetValueExW(key_, wideName.c_str(), 0, REG_DWORD,
                                  reinterpret_cast<const BYTE*>(&dword), sizeof dword);
    } else if (value.type == edit::StoredValue::Type::String) {
        const std::wstring text = Wide(value.text);
        // The length includes the terminator, so "abc" is written as (3+1)*2 = 8 bytes.
        status = ::RegSetValueExW(key_, wideName.c_str(), 0, REG_SZ,
                                  reinterpret_cast<const BYTE*>(text.c_str()),
                                  static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    }
    // A value of neither type writes nothing and leaves ok() unchanged.
    if (status != ERROR_SUCCESS) failed_ = true;
}

}  // namespace tkx::platform::windows
