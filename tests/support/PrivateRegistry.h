// On Windows the program keeps its settings in the registry, under HKEY_CURRENT_USER: for the
// tests' process that root is a key of their own (RegOverridePredefKey), made empty and removed
// afterwards, as XDG_CONFIG_HOME is a folder of their own on Linux. (Not a volatile key: the
// program's keys below it could not be made.) Settings a test saves never
// reach the user's registry nor the next run.
#pragma once

#include <windows.h>

#include <string>

namespace tkx::test {

class PrivateRegistry {
public:
    PrivateRegistry()
        : name_(L"Software\\TKX40-tests\\" + std::to_wstring(::GetCurrentProcessId())) {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, name_.c_str());  // left by a run that was killed
        if (::RegCreateKeyExW(HKEY_CURRENT_USER, name_.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &key_, nullptr) != ERROR_SUCCESS) {
            key_ = nullptr;
            return;
        }
        overridden_ = ::RegOverridePredefKey(HKEY_CURRENT_USER, key_) == ERROR_SUCCESS;
    }
    ~PrivateRegistry() {
        if (overridden_) ::RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
        if (key_ == nullptr) return;
        ::RegCloseKey(key_);
        ::RegDeleteTreeW(HKEY_CURRENT_USER, name_.c_str());
    }
    PrivateRegistry(const PrivateRegistry&) = delete;
    PrivateRegistry& operator=(const PrivateRegistry&) = delete;

    // Whether the process now sees the key of its own as HKEY_CURRENT_USER.
    bool ok() const { return overridden_; }

private:
    std::wstring name_;
    HKEY key_ = nullptr;
    bool overridden_ = false;
};

}  // namespace tkx::test
