#include "edit/Reset.h"

#include "edit/Validation.h"

namespace tkx::edit {

void ResetConfiguration(config::T_GK_OKM_Command& record) {
    record.ResetToDefaults();
    ValidateAll(record);
}

}  // namespace tkx::edit
