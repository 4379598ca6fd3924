// The settings as values of a registry key: REG_DWORD numbers and REG_SZ texts.
#pragma once

#include <windows.h>

#include <string>

#include "edit/ProgramSettings.h"

namespace tkx::platform::windows {

inline constexpr wchar_t kSettingsSubKey[] = L"Software\\Varnex\\TKX40G";

class RegistryKey : public edit::SettingsStore {
public:
    // Opens the key for reading; a key that is missing holds no values.
    static RegistryKey ForReading(HKEY root, const wchar_t* subKey = kSettingsSubKey);
    // Opens the key for writing, making it when it is missing; ok() says whether it could.
    static RegistryKey ForWriting(HKEY root, const wchar_t* subKey = kSettingsSubKey);
    // Whether the key exists under the root.
    static bool Exists(HKEY root, const wchar_t* subKey = kSettingsSubKey);

    RegistryKey(RegistryKey&& other) noexcept;
    ~RegistryKey();
    RegistryKey& operator=(RegistryKey&&) = delete;

    bool ok() const { return key_ != nullptr && !failed_; }

    std::optional<edit::StoredValue> Find(std::string_view name) const override;
    void Put(std::string_view name, edit::StoredValue value) override;

private:
    explicit RegistryKey(HKEY key) : key_(key) {}
    HKEY key_ = nullptr;
    bool failed_ = false;
};

}  // namespace tkx::platform::windows
