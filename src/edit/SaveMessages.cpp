/*
 * Builds the texts the file commands show. Each function returns a two-part MessageTexts, and
 * where a file is named it follows a CR LF break.
 */
#include "edit/SaveMessages.h"

namespace tkx::edit {

MessageTexts WriteFailureMessage(const std::string& fileName, SaveFailure failure) {
    const std::string error = "Ошибка записи в файл\r\n" + fileName;
    switch (failure) {
        case SaveFailure::NotReplaceable:
            return {error, "Проверьте отсутствие запрета записи"};
        case SaveFailure::NotDurable:
            // NotDurable replaces the error line as well, because the new file was written and
            // only its flush to disk is unconfirmed.
            return {"Файл заменён новой конфигурацией, но запись\r\nна диск не подтверждена:\r\n" +
                        fileName,
                    "Проверьте диск и сохраните конфигурацию ещё раз"};
        case SaveFailure::NotAFile:
            return {error, "Это папка или устройство, а не файл:\r\nвыберите другое имя файла"};
        // Failed, and any value outside the enum, falls through to the general advice, which names
        // both write protection and free space.
        case SaveFailure::Failed:
            break;
    }
    return {error, "Проверьте отсутствие запрета записи\r\nи наличие свободного места"};
}

MessageTexts SavedNotice(const std::string& fileName) {
    return {"Операция выполнена", "Конфигурация успешно записана в файл:\r\n\r\n" + fileName};
}

MessageTexts RefusedFileMessage(const std::string& fileName, bool tooLarge) {
    return {"Ошибка чтения файла\r\n" + fileName,
            tooLarge ? "Файл больше 1 МБ и не может быть\r\nфайлом конфигурации"
                     : "Это не обычный файл: выберите\r\nфайл конфигурации"};
}

}  // namespace tkx::edit
