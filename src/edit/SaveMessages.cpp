#include "edit/SaveMessages.h"

namespace tkx::edit {

MessageTexts WriteFailureMessage(const std::string& fileName, bool notReplaceable) {
    return {"Ошибка записи в файл\r\n" + fileName,
            notReplaceable ? "Проверьте отсутствие запрета записи"
                           : "Проверьте отсутствие запрета записи\r\nи наличие свободного места"};
}

MessageTexts SavedNotice(const std::string& fileName) {
    return {"Операция выполнена", "Конфигурация успешно записана в файл:\r\n\r\n" + fileName};
}

}  // namespace tkx::edit
