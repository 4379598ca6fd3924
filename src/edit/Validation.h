// The validation pass over the record: duty message times, then the servers, then the balance
// settings and the configuration key, in a fixed order. Silent mode corrects the record; the
// interactive mode asks the user through a ValidationView and may stop the command.
#pragma once

#include <optional>
#include <string>

#include "config/Command.h"
#include "edit/Fields.h"

namespace tkx::edit {

// One message of the pass: texts in UTF-8 with CR LF line breaks.
struct Problem {
    std::string error;
    std::string recommendation;
    std::optional<int> offeredDefault;  // the value behind the default button, if there is one
    FieldRef field;
};

// What the interactive pass needs from whoever shows it (the window, or a script's stand-in).
class ValidationView {
public:
    virtual ~ValidationView() = default;
    // Shows the problem; true only when the user took the offered default.
    virtual bool Ask(const Problem& problem) = 0;
    // A default that was taken is shown in its field as decimal text.
    virtual void ShowValue(FieldRef field, const std::string& decimalText) = 0;
    // A group failed: its page is shown and the field receives the focus.
    virtual void FocusField(Page page, FieldRef field) = 0;
    // The configuration key check reads the field, which may differ from the record.
    virtual std::string ConfigurationKeyField() const = 0;
};

// Silent, correcting pass; callers usually ignore the result.
bool ValidateAll(config::T_GK_OKM_Command& record);
// Interactive pass; false abandons the command that asked.
bool ValidateAll(config::T_GK_OKM_Command& record, ValidationView& view);

// Predicates for instance k of a server or SIM card.
bool ServerAddressInvalid(const config::T_GK_OKM_Command& record, int k);
bool ServerPortInvalid(const config::T_GK_OKM_Command& record, int k);
bool BalancePeriodInvalid(const config::T_GK_OKM_Command& record, int k);
bool BalanceCommandMissing(const config::T_GK_OKM_Command& record, int k);

}  // namespace tkx::edit
