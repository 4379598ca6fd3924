// The rows of a provisioning table: the header's field names, and each row built into a
// configuration from the template as the window would build it, then checked as `check` checks a
// file.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/ConfigurationFile.h"
#include "cli/Csv.h"
#include "config/Command.h"
#include "edit/NamedFields.h"
#include "edit/PageTransfer.h"
#include "edit/ProgramSettings.h"

namespace tkx::cli {

// Fills the bytes with key material; 0, or the errno of the generator's failure.
using RandomSource = std::function<int(std::span<unsigned char>)>;

// What the table's cells become.
struct TableHeader {
    std::vector<const edit::NamedField*> columns;
    std::optional<std::size_t> keyColumn;  // the ChannelKey column, if there is one
};

// Where a file of the batch stands before anything is written.
enum class OnDisk { Missing, Same, Different };

struct BatchRow {
    std::size_t number = 0;  // as a spreadsheet numbers its rows: the header is row 1
    std::vector<std::string> problems;
    config::T_GK_OKM_Command record;
    std::optional<KeyOption> key;  // of an encrypted file
    std::string name;
    std::string content;
    OnDisk onDisk = OnDisk::Missing;
    std::string existing;  // the file of that name, when there is one
};

// What every row shares.
struct BatchBase {
    TableHeader header;
    config::T_GK_OKM_Command templateRecord;
    edit::FieldTexts templateFields;
    edit::TParamWork settings;
    bool encrypt = false;
};

// The header's names, each a field of the table and none twice; nothing, having printed why,
// otherwise.
std::optional<TableHeader> ReadTableHeader(const CsvRecord& record, const std::string& table,
                                           Streams io);

// A record whose cells are all empty (a blank line, or a spreadsheet's empty row).
bool IsBlankRecord(const CsvRecord& record);

// Builds the row's configuration: the template's fields, the row's values typed into them, the
// fields back into the record, and `check`'s validation; then its file name and content. Problems
// go with the row; only a generator that gives no key stops the batch (the exit code is returned,
// having printed why).
int BuildRow(const BatchBase& base, const CsvRecord& cells, const RandomSource& random,
             BatchRow& row, Streams io);

}  // namespace tkx::cli
