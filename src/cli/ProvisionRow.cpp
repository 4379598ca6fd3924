/*
 * Turns the rows of a provisioning table into configurations. ReadTableHeader maps the header's
 * cells to named fields once. BuildRow then, for each row, copies the template's field texts,
 * types the row's converted cells into them, draws a channel key when one is asked for, stores the
 * fields into a copy of the template record, validates it through a StandInView, and produces the
 * file name and content. A row's problems are collected in the row rather than ending the batch;
 * only a generator failure returns an error code.
 */
#include "cli/ProvisionRow.h"

#include <algorithm>
#include <array>
#include <map>
#include <string_view>

#include "cli/ExitCode.h"
#include "cli/FieldCommands.h"
#include "cli/Messages.h"
#include "config/AsciiCase.h"
#include "config/Cp1251.h"
#include "config/EncryptedFile.h"
#include "edit/FileNameMask.h"
#include "edit/KeyGeneration.h"
#include "edit/OpenEncrypted.h"
#include "edit/Validation.h"

namespace tkx::cli {
namespace {

using config::T_GK_OKM_Command;

// A text of the window on one line of the output.
std::string OneLine(const std::string& text) {
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A "\r\n" pair becomes one space: the '\r' is skipped here and the '\n' replaced below,
        // while a lone '\r' or '\n' also becomes a space; "a\r\nb" gives "a b".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        line += text[i] == '\n' || text[i] == '\r' ? ' ' : text[i];
    }
    return line;
}

// Every field name, comma-separated in NamedFields() order, so that a header error can list what a
// column may be called.
std::string AllNames() {
    std::string names;
    for (const edit::NamedField& field : edit::NamedFields()) {
        names += (names.empty() ? "" : ", ") + std::string(field.name);
    }
    return names;
}

// An empty ChannelKey cell, or "new" in any letter case, asks for a fresh key.
bool AsksForNewKey(const std::string& cell) {
    return cell.empty() || config::EqualIgnoringCase(cell, "new");
}

// Draws a fresh channel key into the key rows, as "Генерация" does. 0 or the generator's errno.
int DrawChannelKey(const RandomSource& random, edit::FieldTexts& fields) {
    // On a generator error it returns before any key row is touched, so the fields keep the
    // template's key.
    std::array<unsigned char, edit::kChannelKeyBytes> bytes{};
    if (const int error = random(bytes); error != 0) return error;
    const auto rows = edit::ChannelKeyRows(bytes);
    // The raw bytes are zeroed once they are turned into rows, so the key material does not stay
    // in this array.
    bytes.fill(0);
    for (int k = 1; k <= edit::kKeyRows; ++k) {
        fields.SetText({edit::FieldKind::KeyRow, k}, rows[static_cast<std::size_t>(k - 1)]);
    }
    return 0;
}

// The file name the save command proposes; an encrypted file takes ".cry" for ".ini".
std::string FileNameOf(const BatchBase& batch, const T_GK_OKM_Command& record) {
    std::string name = edit::ProposedFileName(batch.settings, record);
    // Only a trailing ".ini" is swapped: "unit7.ini" becomes "unit7.cry", while a proposed name
    // with another ending is kept as it is, even when encrypting.
    if (batch.encrypt && name.size() >= 4 && name.compare(name.size() - 4, 4, ".ini") == 0) {
        name.replace(name.size() - 4, 4, ".cry");
    }
    return name;
}

}  // namespace

std::optional<TableHeader> ReadTableHeader(const CsvRecord& record, const std::string& table,
                                           Streams io) {
    TableHeader header;
    // Maps each field name to the first column that gave it, so a repeated name is reported with
    // both 1-based column numbers.
    std::map<std::string_view, std::size_t> seen;
    for (std::size_t i = 0; i < record.cells.size(); ++i) {
        const std::string& name = record.cells[i];
        const edit::NamedField* field = edit::FindNamedField(name);
        if (field == nullptr) {
            io.err << "tkx40ctl: "
                   << Format(Tr("{1}: column {2} of the header is \"{3}\", which is no field "
                                "name; the names are: {4}"),
                             {table, std::to_string(i + 1), name, AllNames()})
                   << "\n";
            return std::nullopt;
        }
        if (const auto twice = seen.find(field->name); twice != seen.end()) {
            io.err << "tkx40ctl: "
                   << Format(Tr("{1}: columns {2} and {3} of the header both name {4}"),
                             {table, std::to_string(twice->second + 1), std::to_string(i + 1),
                              field->name})
                   << "\n";
            return std::nullopt;
        }
        seen.emplace(field->name, i);
        // If several columns are Key-shaped, the last one becomes keyColumn.
        if (field->shape == edit::ValueShape::Key) header.keyColumn = i;
        header.columns.push_back(field);
    }
    return header;
}

bool IsBlankRecord(const CsvRecord& record) {
    for (const std::string& cell : record.cells) {
        if (!cell.empty()) return false;
    }
    return true;
}

int BuildRow(const BatchBase& batch, const CsvRecord& cells, const RandomSource& random,
             BatchRow& row, Streams io) {
    const TableHeader& header = batch.header;
    // A wrong cell count is a problem of this row, not of the batch: ExitOk lets the remaining
    // rows still be built and reported.
    if (cells.cells.size() != header.columns.size()) {
        row.problems.push_back(
            Format(Tr("it has {1} cells where the header has {2}"),
                   {std::to_string(cells.cells.size()), std::to_string(header.columns.size())}));
        return ExitOk;
    }
    edit::FieldTexts fields = batch.templateFields;
    std::vector<edit::TypedValue> values;
    for (std::size_t i = 0; i < cells.cells.size(); ++i) {
        const edit::NamedField& field = *header.columns[i];
        const std::string& cell = cells.cells[i];
        // An empty cell keeps the template's value; the key column's empty or "new" cell is left
        // for the key drawn below.
        if (cell.empty() || (i == header.keyColumn && AsksForNewKey(cell))) continue;
        std::optional<std::string> typed = config::Utf8ToCp1251(cell);
        // The failed value is skipped, but the row's other values are still typed, so one pass
        // reports all of its problems.
        if (!typed) {  // the table is UTF-8: the characters are the trouble
            row.problems.push_back(
                std::string(field.name) + ": " +
                Format(Tr("{1} holds characters that Windows-1251 cannot hold"),
                       {field.shape == edit::ValueShape::Key
                            ? std::string(Tr("its cell (not shown: it is a key)"))
                            : "\"" + cell + "\""}));
            continue;
        }
        values.push_back({&field, std::move(*typed)});
    }
    // TypeValues types all values into the fields together; each problem's own cell is found again
    // by its field pointer to be quoted in the message.
    for (const edit::TypingProblem& problem : edit::TypeValues(values, fields)) {
        const auto typed = std::find_if(values.begin(), values.end(), [&problem](const auto& v) {
            return v.field == problem.field;
        });
        // A key is never shown: the message goes to a terminal or a log.
        row.problems.push_back(std::string(problem.field->name) + ": " +
                               (problem.field->shape == edit::ValueShape::Key &&
                                        problem.failure != edit::TypingFailure::NotStored
                                    ? Format(Tr("cannot take its cell (not shown: it is a key): "
                                                "it takes {1}"),
                                             {Tr(std::string(problem.field->accepts))})
                                    : TypingProblemText(problem, typed->value)));
    }
    // Every device gets its own key unless the row gives one: without a ChannelKey column, too.
    if (!header.keyColumn || AsksForNewKey(cells.cells[*header.keyColumn])) {
        if (const int error = DrawChannelKey(random, fields); error != 0) {
            io.err << "tkx40ctl: "
                   << Format(Tr("row {1}: the system's cryptographic generator gave no random "
                                "bytes for a new ChannelKey; nothing was written"),
                             {std::to_string(row.number)})
                   << "\n";
            SystemReason("getrandom", error, io);
            return ExitUsageOrIo;
        }
    }
    // The record starts as the template's, so items outside the typed fields keep the template's
    // values; StoreFields then writes the field texts over it.
    row.record = batch.templateRecord;
    edit::StoreFields(fields, row.record);
    // Each window `check` would show becomes a problem of the row, under its field's name.
    StandInView view(row.record, [&row](const edit::Problem& problem) {
        const edit::NamedField* field = edit::NamedFieldOf(problem.field);
        row.problems.push_back(std::string(field != nullptr ? field->name : "?") + ": " +
                               OneLine(problem.error));
    });
    edit::ValidateAll(row.record, view);

    // FileKey is read from the record after the fields are stored, so a FileKey column overrides
    // the template's key.
    if (batch.encrypt) {
        const std::string& typed = row.record.At(config::Item::FileKey, 1).Text[0];
        if (std::optional<std::string> prepared = edit::PrepareKey(typed)) {
            row.key = KeyOption{typed, std::move(*prepared)};
        } else {
            row.problems.push_back(std::string("FileKey: ") +
                                   Tr("an encrypted file is keyed with it, and it is blank"));
        }
    }
    // A row with problems gets no name or content, so a caller can tell it from a built row by its
    // problems alone.
    if (!row.problems.empty()) return ExitOk;
    row.name = FileNameOf(batch, row.record);
    // A null key pointer writes the plain file.
    FileContent content = ConfigurationFileContent(row.record, row.key ? &*row.key : nullptr);
    if (content.code == config::EncipherCode::TooLong) {
        row.problems.push_back(Format(Tr("the encrypted file would be longer than the {1} bytes "
                                         "that are read of it"),
                                      {std::to_string(config::kEncryptedReadLimit)}));
    } else if (content.code != config::EncipherCode::Ok) {
        row.problems.push_back(std::string("FileKey: ") + Tr("the prepared key is too short"));
    } else {
        row.content = std::move(content.data);
    }
    return ExitOk;
}

}  // namespace tkx::cli
