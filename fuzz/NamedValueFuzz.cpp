// libFuzzer target: a value typed into a named field. The first byte picks the name, the rest is
// the value. A value the field takes must show as a value the field takes again unchanged, and
// must come back the same after the fields went into the record and back.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "edit/NamedFields.h"

using namespace tkx::edit;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto names = NamedFields();
    const NamedField& field = names[data[0] % names.size()];
    const std::string typed(reinterpret_cast<const char*>(data + 1), size - 1);

    tkx::config::T_GK_OKM_Command record;
    record.ResetToDefaults();
    FieldTexts fields;
    RecordToWindow(record, fields);
    if (!SetValue(field, typed, fields)) return 0;
    const std::string shown = ShownValue(field, fields);

    FieldTexts again;
    RecordToWindow(record, again);
    if (!SetValue(field, shown, again) || ShownValue(field, again) != shown) std::abort();

    if (!IsStored(field, fields)) return 0;
    StoreFields(fields, record);
    FieldTexts reopened;
    RecordToWindow(record, reopened);
    if (ShownValue(field, reopened) != shown) std::abort();
    return 0;
}
