/*
 * Resets the record to its defaults, then runs the silent validation pass, and supplies the
 * two-line question shown before the reset.
 */
#include "edit/Reset.h"

#include "edit/Validation.h"

namespace tkx::edit {

void ResetConfiguration(config::T_GK_OKM_Command& record) {
    record.ResetToDefaults();
    ValidateAll(record);
}

MessageTexts ResetQuestion() {
    return {"Вы хотите \"сбросить\" настройки в значение \"по-умолчанию\"?",
            "(все введённые значения параметров будут потеряны)"};
}

}  // namespace tkx::edit
