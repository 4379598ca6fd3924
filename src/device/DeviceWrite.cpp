#include "device/DeviceWrite.h"

#include <cerrno>

#include "config/ConfigWriter.h"
#include "platform/FileIo.h"
#include "platform/FileSystem.h"

namespace tkx::exporting {
namespace {

using platform::WriteStatus;

constexpr const char* kWriteError = "Ошибка записи в файл\r\n";
constexpr const char* kReadOnlyAdvice = "Проверьте отсутствие запрета записи";
constexpr const char* kWriteAdvice =
    "Проверьте отсутствие запрета записи\r\nи наличие свободного места";

DeviceWriteResult Failure(const std::string& path, platform::WriteResult written) {
    return {false, kWriteError + path,
            written.status == WriteStatus::NotReplaceable ? kReadOnlyAdvice : kWriteAdvice, path,
            written.error};
}

DeviceWriteResult HalfWritten(const std::string& path, DeviceFiles files, int error) {
    DeviceWriteResult result = HalfWrittenFailure(path, files);
    result.error = error;
    return result;
}

bool Exists(const std::string& path) {
    platform::FileStatus st;
    return platform::CurrentFileSystem().Stat(path, st) == 0;
}

}  // namespace

std::string DeviceFilePath(const std::string& root, const std::string& name) {
    if (!root.empty() && root.back() == '/') return root + name;
    return root + "/" + name;
}

DeviceWriteResult HalfWrittenFailure(const std::string& path, DeviceFiles files) {
    std::string state;
    switch (files) {
        case DeviceFiles::NewConfigOldClock:
            state = "На устройстве новый файл config.ini и старый clock.txt";
            break;
        case DeviceFiles::NewConfigNoClock:
            state = "На устройстве новый файл config.ini, а файла clock.txt нет";
            break;
        case DeviceFiles::BothNewUnconfirmed:
            state = "Оба файла на устройстве новые, но их запись\r\nна носитель не подтверждена";
            break;
    }
    return {false, kWriteError + path, state + ":\r\nзапишите конфигурацию в устройство ещё раз",
            path, 0};
}

int DiskRootError(const std::string& root) {
    platform::FileStatus st;
    if (platform::CurrentFileSystem().Stat(root, st) != 0) return errno;
    return st.kind == platform::FileKind::Folder ? 0 : ENOTDIR;
}

DeviceWriteResult WriteToDevice(const config::T_GK_OKM_Command& record, const std::string& root) {
    const std::string text = config::WriteText(record);
    const std::string configPath = DeviceFilePath(root, kConfigFileName);
    const std::string clockPath = DeviceFilePath(root, kClockFileName);

    // Both old files must be replaceable before either is touched, so that a write-protected
    // disk or a read-only file leaves the disk as it was.
    for (const std::string& path : {configPath, clockPath}) {
        if (const auto check = platform::CheckReplaceable(path); !check.ok()) {
            return Failure(path, check);
        }
    }
    const bool hadClock = Exists(clockPath);

    // Both new files complete on the medium before either replaces an old one: any failure up to
    // the first rename leaves both old files.
    platform::Replacement config;
    platform::Replacement clock;
    if (const auto prepared = platform::PrepareReplacement(configPath, text, config);
        !prepared.ok()) {
        return Failure(configPath, prepared);
    }
    if (const auto prepared = platform::PrepareReplacement(clockPath, kClockFileContent, clock);
        !prepared.ok()) {
        platform::DiscardReplacement(config);
        return Failure(clockPath, prepared);
    }
    if (const int error = platform::CommitReplacement(config); error != 0) {
        platform::DiscardReplacement(config);
        platform::DiscardReplacement(clock);
        return Failure(configPath, {WriteStatus::Failed, error});
    }
    // From here on the disk holds the new config.ini: a failure must say what else it holds.
    if (const int error = platform::CommitReplacement(clock); error != 0) {
        platform::DiscardReplacement(clock);
        return HalfWritten(
            clockPath, hadClock ? DeviceFiles::NewConfigOldClock : DeviceFiles::NewConfigNoClock,
            error);
    }
    // The device is unplugged as soon as the confirmation appears: the files must be on the
    // medium by then, not in the cache.
    int error = platform::SyncFolderOf(configPath);
    if (error == 0) error = platform::SyncFileSystemOf(root);
    if (error != 0) return HalfWritten(configPath, DeviceFiles::BothNewUnconfirmed, error);
    const platform::ReadResult back = platform::ReadBackFromMedium(configPath);
    if (!back.ok() || back.data != text) {
        const int readError = back.status == platform::ReadStatus::Failed ? back.error : EIO;
        return HalfWritten(configPath, DeviceFiles::BothNewUnconfirmed, readError);
    }
    return {true, "Операция выполнена", "Файлы успешно записаны в устройство", {}, 0};
}

}  // namespace tkx::exporting
