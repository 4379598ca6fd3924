#include "export/DeviceWrite.h"

#include "config/ConfigWriter.h"
#include "platform/FileIo.h"

namespace tkx::exporting {
namespace {

using platform::WriteStatus;

constexpr const char* kWriteError = "Ошибка записи в файл\r\n";
constexpr const char* kReadOnlyAdvice = "Проверьте отсутствие запрета записи";
constexpr const char* kWriteAdvice =
    "Проверьте отсутствие запрета записи\r\nи наличие свободного места";

DeviceWriteResult Failure(const std::string& path, WriteStatus status) {
    return {false, kWriteError + path,
            status == WriteStatus::NotReplaceable ? kReadOnlyAdvice : kWriteAdvice};
}

}  // namespace

std::string DeviceFilePath(const std::string& root, const std::string& name) {
    if (!root.empty() && root.back() == '/') return root + name;
    return root + "/" + name;
}

DeviceWriteResult WriteToDevice(const config::T_GK_OKM_Command& record, const std::string& root) {
    const std::string text = config::WriteText(record);
    const std::string configPath = DeviceFilePath(root, kConfigFileName);
    const std::string clockPath = DeviceFilePath(root, kClockFileName);

    // Both old files must be replaceable before either is touched, so that a write-protected
    // disk or a read-only file leaves the disk as it was.
    for (const std::string& path : {configPath, clockPath}) {
        if (const auto check = platform::CheckReplaceable(path); !check.ok()) {
            return Failure(path, check.status);
        }
    }
    if (const auto written = platform::WriteFileSafely(configPath, text); !written.ok()) {
        return Failure(configPath, written.status);
    }
    if (const auto written = platform::WriteFileSafely(clockPath, kClockFileContent);
        !written.ok()) {
        return Failure(clockPath, written.status);
    }
    // The device is unplugged as soon as the confirmation appears: the files must be on the
    // medium by then, not in the cache.
    if (platform::SyncFileSystemOf(root) != 0) return Failure(configPath, WriteStatus::Failed);
    const platform::ReadResult back = platform::ReadBackFromMedium(configPath);
    if (!back.ok() || back.data != text) return Failure(configPath, WriteStatus::Failed);
    return {true, "Операция выполнена", "Файлы успешно записаны в устройство"};
}

}  // namespace tkx::exporting
