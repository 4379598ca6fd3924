/*
 * Runs the commands that reach a configuration's fields by name. Set and Diff load each file
 * through LoadConfigurationFile with a KeyReader, then turn the record into window texts with
 * OpenedFields, so values are typed and compared as the window holds them. Set checks its
 * NAME=VALUE arguments before any file is read, types them into the texts, stores them back,
 * validates as check does, and only then chooses plain or encrypted output. Diff walks the named
 * fields in their listed order and reports each differing value as text or JSON.
 */
#include "cli/FieldCommands.h"

#include <algorithm>
#include <set>

#include "cli/ConfigurationFile.h"
#include "cli/Escape.h"
#include "cli/ExitCode.h"
#include "cli/Json.h"
#include "cli/Messages.h"
#include "cli/StandardStream.h"
#include "config/Cp1251.h"
#include "config/EncryptedFile.h"
#include "edit/NamedFields.h"

namespace tkx::cli {
namespace {

using config::T_GK_OKM_Command;

// A record in the window's fields as they show it after the file was opened: the silent
// validation, then every page.
edit::FieldTexts OpenedFields(T_GK_OKM_Command& record) {
    // The order follows the window: validation runs first, and only then are the pages filled from
    // the record.
    edit::ValidateAll(record);
    edit::FieldTexts fields;
    edit::RecordToWindow(record, fields);
    return fields;
}

// Reads the assignments; prints the first mistake as a usage error naming the field.
std::optional<std::vector<edit::TypedValue>> ReadAssignments(const std::vector<std::string>& args,
                                                             Streams io) {
    std::vector<edit::TypedValue> assignments;
    // Fields are told apart by the address FindNamedField returns, so naming a field twice is
    // refused even with different values.
    std::set<const edit::NamedField*> given;
    for (const std::string& arg : args) {
        // The split is at the first '=', so a value may hold '=' itself: "A=x=y" gives the name A
        // and the value "x=y", and "A=" gives an empty value.
        const std::size_t equals = arg.find('=');
        if (equals == std::string::npos) {
            io.err << "tkx40ctl: " << Format(Tr("'{1}' is not NAME=VALUE"), {arg}) << "\n";
            return std::nullopt;
        }
        const std::string name = arg.substr(0, equals);
        const edit::NamedField* field = edit::FindNamedField(name);
        if (field == nullptr) {
            io.err << "tkx40ctl: "
                   << Format(Tr("there is no field named '{1}' (tkx40ctl fields lists them)"),
                             {name})
                   << "\n";
            return std::nullopt;
        }
        if (!given.insert(field).second) {
            io.err << "tkx40ctl: " << Format(Tr("{1} is given twice"), {name}) << "\n";
            return std::nullopt;
        }
        // Conversion to Windows-1251 happens here, before Set loads FILE, so a character the code
        // page lacks ends as a usage error without reading the file.
        std::optional<std::string> value = config::Utf8ToCp1251(arg.substr(equals + 1));
        if (!value) {
            io.err << "tkx40ctl: "
                   << Format(Tr("{1} cannot take characters that Windows-1251 cannot hold; it "
                                "takes {2}"),
                             {name, Tr(std::string(field->accepts))})
                   << "\n";
            return std::nullopt;
        }
        assignments.push_back({field, std::move(*value)});
    }
    return assignments;
}

// A value on one line of the comparison: escaped as file names are, "" when empty.
std::string OnOneLine(const std::string& cp1251) {
    // An empty value would vanish after the colon or the arrow, so it shows as two quotes; any
    // other value is decoded to UTF-8 and escaped so control bytes cannot break the line.
    return cp1251.empty() ? "\"\"" : EscapedFileName(config::Cp1251ToUtf8(cp1251));
}

}  // namespace

std::string TypingProblemText(const edit::TypingProblem& problem, const std::string& typed) {
    // NotStored is not a bad value: the field's page is off while GprsActive is 0, so the message
    // asks for GprsActive=1 instead.
    if (problem.failure == edit::TypingFailure::NotStored) {
        return Tr(
            "is not stored while GprsActive is 0 (the window disables its page); give "
            "GprsActive=1 too");
    }
    return Format(
        Tr("cannot take '{1}': it takes {2}"),
        {EscapedFileName(config::Cp1251ToUtf8(typed)), Tr(std::string(problem.field->accepts))});
}

int Fields(const Arguments& args, Streams io) {
    if (!args.positional.empty()) {
        io.err << "tkx40ctl: " << Tr("fields takes no arguments") << "\n";
        return ExitUsageOrIo;
    }
    for (const edit::NamedField& field : edit::NamedFields()) {
        io.out << field.name << "\t" << edit::PageCaption(field.page) << "\t" << field.field << "\t"
               << field.accepts << "\n";
    }
    return ExitOk;
}

int Set(const Arguments& args, Streams io) {
    if (args.positional.size() < 2) {
        io.err << "tkx40ctl: " << Tr("set takes a FILE and at least one NAME=VALUE") << "\n";
        return ExitUsageOrIo;
    }
    const std::string& path = args.positional[0];
    const auto assignments =
        ReadAssignments({args.positional.begin() + 1, args.positional.end()}, io);
    if (!assignments) return ExitUsageOrIo;
    const std::string out = args.Value(kSetOut.name).value_or(path);
    // The test is on the option's presence, so "-o -" is accepted and sends the result to standard
    // output.
    if (IsStandardStream(path) && !args.Has(kSetOut.name)) {
        io.err << "tkx40ctl: "
               << Tr("set - reads standard input, which cannot be written in place: give -o OUT "
                     "(-o - writes standard output)")
               << "\n";
        return ExitUsageOrIo;
    }
    KeyReader keys(args, io);
    T_GK_OKM_Command record;
    bool wasEncrypted = false;
    // wasEncrypted records the input's form; it decides the output's form only when OUT is
    // standard output.
    if (const int code = LoadConfigurationFile(path, io, record, keys, &wasEncrypted);
        code != ExitOk) {
        return code;
    }
    edit::FieldTexts fields = OpenedFields(record);
    // Only the first problem is reported; its typed value is found again by matching the field
    // pointer among the assignments.
    const std::vector<edit::TypingProblem> problems = edit::TypeValues(*assignments, fields);
    if (!problems.empty()) {
        const edit::NamedField& field = *problems.front().field;
        const auto typed = std::find_if(assignments->begin(), assignments->end(),
                                        [&field](const auto& a) { return a.field == &field; });
        io.err << "tkx40ctl: " << field.name << " "
               << TypingProblemText(problems.front(), typed->value) << "\n";
        return ExitUsageOrIo;
    }
    edit::StoreFields(fields, record);

    PrintingView view(record, io.out);  // as check prints them
    // Validation after the change prints its findings to standard output as check does; any
    // finding ends with ExitProblem before anything is written.
    edit::ValidateAll(record, view);
    if (view.shown()) return ExitProblem;

    // Standard output has no name: it takes the form the configuration came in.
    const bool encrypt = IsStandardStream(out) ? wasEncrypted : config::HasEncryptedExtension(out);
    std::optional<KeyOption> key;
    // A key is asked for only when the output is encrypted, and Get is told OUT; without a key the
    // command ends with ExitUsageOrIo.
    if (encrypt) {
        key = keys.Get(out);
        if (!key) return ExitUsageOrIo;
    }
    const FileContent content = ConfigurationFileContent(record, key ? &*key : nullptr);
    if (content.code != config::EncipherCode::Ok) return CannotEncipher(content, io);
    // A plain configuration holds its keys readably.
    if (IsStandardStream(out)) return WriteOneOutput(out, content.data, io);
    // Owner::KeepOld when a key enciphered the content, Owner::OursOnly for the plain form.
    return WriteOutput(out, content.data, io, std::nullopt,
                       key ? platform::Owner::KeepOld : platform::Owner::OursOnly);
}

int Diff(const Arguments& args, Streams io) {
    if (args.positional.size() != 2) {
        io.err << "tkx40ctl: " << Tr("diff takes two files, A and B") << "\n";
        return ExitUsageOrIo;
    }
    const std::string& pathA = args.positional[0];
    const std::string& pathB = args.positional[1];
    // Each file has its own pair of key options, so A and B may be encrypted with different keys.
    KeyReader keysA(args, io, {kKeyA.name, kKeyAFile.name});
    KeyReader keysB(args, io, {kKeyB.name, kKeyBFile.name});
    T_GK_OKM_Command a;
    T_GK_OKM_Command b;
    if (const int code = LoadConfigurationFile(pathA, io, a, keysA); code != ExitOk) return code;
    if (const int code = LoadConfigurationFile(pathB, io, b, keysB); code != ExitOk) return code;
    const edit::FieldTexts fieldsA = OpenedFields(a);
    const edit::FieldTexts fieldsB = OpenedFields(b);

    const bool json = args.Has(kJson.name);
    std::string report;
    bool equal = true;
    // Values are compared as ShownValue takes them from the opened texts, still in Windows-1251;
    // they are decoded only for output.
    for (const edit::NamedField& field : edit::NamedFields()) {
        const std::string old = edit::ShownValue(field, fieldsA);
        const std::string now = edit::ShownValue(field, fieldsB);
        if (old == now) continue;
        if (json) {
            // While equal is still true this is the first difference, which opens with a newline;
            // later ones open with a comma and newline, e.g. "\n  {…},\n  {…}".
            report += std::string(equal ? "\n" : ",\n") +
                      "  {\"field\": " + JsonString(field.name) +
                      ", \"a\": " + JsonString(config::Cp1251ToUtf8(old)) +
                      ", \"b\": " + JsonString(config::Cp1251ToUtf8(now)) + "}";
        } else {
            report +=
                std::string(field.name) + ": " + OnOneLine(old) + " → " + OnOneLine(now) + "\n";
        }
        equal = false;
    }
    if (json) {
        // The closing newline comes only after differences, so equal files give {"equal": true,
        // "differences": []}.
        report = std::string("{\"equal\": ") + (equal ? "true" : "false") + ", \"differences\": [" +
                 report + (equal ? "" : "\n") + "]}\n";
    }
    io.out << report;
    return equal ? ExitOk : ExitProblem;
}

const OptionSpec kSetOut{"-o", true, "OUT",
                         "write the changed configuration to OUT instead of FILE; an OUT ending "
                         "in .cry is encrypted with the key, and - (standard output) takes the "
                         "form of FILE; a plain OUT (or FILE) that another user owns is refused, "
                         "as it holds keys",
                         Completes::File};
const OptionSpec kKeyA{"--key-a",
                       true,
                       "KEY",
                       "the key of A when it is encrypted; - reads it from standard input",
                       Completes::Nothing,
                       "key-a"};
const OptionSpec kKeyAFile{
    "--key-a-file",  true,   "PATH", "read the key of A from the first line of the file PATH",
    Completes::File, "key-a"};
const OptionSpec kKeyB{"--key-b",
                       true,
                       "KEY",
                       "the key of B when it is encrypted; - reads it from standard input",
                       Completes::Nothing,
                       "key-b"};
const OptionSpec kKeyBFile{
    "--key-b-file",  true,   "PATH", "read the key of B from the first line of the file PATH",
    Completes::File, "key-b"};
const OptionSpec kJson{
    "--json", false, "",
    "print the differences as JSON: {\"equal\": …, \"differences\": [{\"field\", "
    "\"a\", \"b\"}, …]}"};

}  // namespace tkx::cli
