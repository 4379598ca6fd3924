#include "cli/Commands.h"

#include <algorithm>
#include <ostream>

#include "cli/ExitCode.h"
#include "cli/Json.h"
#include "config/Command.h"
#include "config/ConfigReader.h"
#include "config/ConfigWriter.h"
#include "edit/PageTransfer.h"
#include "edit/Validation.h"
#include "platform/FileIo.h"

namespace tkx::cli {
namespace {

using config::T_GK_OKM_Command;

std::string WithNewlines(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\r\n") == 0) {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool HasEncryptedExtension(const std::string& path) {
    const auto slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.size() < 4) return false;
    std::string extension = name.substr(name.size() - 4);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".cry";
}

// Reads FILE into a fresh record the way the window's open command does. Returns an exit code.
int LoadConfiguration(const Arguments& args, Streams io, T_GK_OKM_Command& record) {
    if (args.positional.size() != 1) {
        io.err << "tkx40ctl: " << args.command << " takes exactly one FILE\n";
        return ExitUsageOrIo;
    }
    const std::string& path = args.positional[0];
    if (HasEncryptedExtension(path)) {
        io.err << "tkx40ctl: " << path
               << ": encrypted configuration files (.cry) are not supported yet\n";
        return ExitUsageOrIo;
    }
    platform::ReadResult file = platform::ReadWholeFile(path);
    if (!file.ok()) {
        io.err << "tkx40ctl: cannot read " << path << ": " << platform::ErrorText(file.error)
               << "\n";
        return ExitUsageOrIo;
    }
    record = T_GK_OKM_Command{};
    config::TLexPipe lexer;
    config::ReadConfiguration(lexer, std::move(file.data), record);
    return ExitOk;
}

// Stands in for the user at the error window: takes every offered default and presses
// "Продолжить" where there is none, printing each window on the way.
class PrintingView : public edit::ValidationView {
public:
    PrintingView(const T_GK_OKM_Command& record, std::ostream& out) : record_(record), out_(out) {}

    bool Ask(const edit::Problem& problem) override {
        out_ << WithNewlines(problem.error) << "\n"
             << WithNewlines(problem.recommendation) << "\n\n";
        shown_ = true;
        return problem.offeredDefault.has_value();
    }
    void ShowValue(edit::FieldRef, const std::string&) override {}
    void FocusField(edit::Page, edit::FieldRef) override {}
    std::string ConfigurationKeyField() const override {
        return record_.At(config::Item::FileKey, 1).Text[0];
    }

    bool shown() const { return shown_; }

private:
    const T_GK_OKM_Command& record_;
    std::ostream& out_;
    bool shown_ = false;
};

int Dump(const Arguments& args, Streams io) {
    if (args.Has("--validate") && args.Has("--window")) {
        io.err << "tkx40ctl: --validate and --window exclude each other\n";
        return ExitUsageOrIo;
    }
    T_GK_OKM_Command record;
    if (const int code = LoadConfiguration(args, io, record); code != ExitOk) return code;
    if (args.Has("--validate")) edit::ValidateAll(record);
    if (args.Has("--window")) edit::ThroughWindow(record);
    io.out << RecordToJson(record);
    return ExitOk;
}

int Text(const Arguments& args, Streams io) {
    T_GK_OKM_Command record;
    if (const int code = LoadConfiguration(args, io, record); code != ExitOk) return code;
    if (args.Has("--window")) {
        edit::ThroughWindow(record);
    } else {
        edit::ValidateAll(record);
    }
    const std::string text = config::WriteText(record);
    const auto out = args.Value("-o");
    if (!out) {
        io.out << text;
        return ExitOk;
    }
    const platform::WriteResult written = platform::WriteFileSafely(*out, text);
    if (written.status == platform::WriteStatus::NotReplaceable) {
        io.err << "tkx40ctl: cannot replace " << *out
               << ": the file or its folder is read-only; nothing was written\n";
        return ExitUsageOrIo;
    }
    if (!written.ok()) {
        io.err << "tkx40ctl: cannot write " << *out << ": " << platform::ErrorText(written.error)
               << "; the old file, if any, is unchanged\n";
        return ExitUsageOrIo;
    }
    return ExitOk;
}

int Check(const Arguments& args, Streams io) {
    T_GK_OKM_Command record;
    if (const int code = LoadConfiguration(args, io, record); code != ExitOk) return code;
    PrintingView view(record, io.out);
    edit::ValidateAll(record, view);
    return view.shown() ? ExitProblem : ExitOk;
}

const OptionSpec kKey{"--key", true};

}  // namespace

const std::vector<Command>& Commands() {
    static const std::vector<Command> commands{
        {"dump",
         "FILE [--key KEY] [--validate | --window]",
         "print the record as JSON",
         {kKey, {"--validate", false}, {"--window", false}},
         Dump},
        {"text",
         "FILE [--key KEY] [--window] [-o OUT]",
         "print the configuration text (Windows-1251)",
         {kKey, {"--window", false}, {"-o", true}},
         Text},
        {"check", "FILE [--key KEY]", "print what the validation would report", {kKey}, Check},
    };
    return commands;
}

}  // namespace tkx::cli
