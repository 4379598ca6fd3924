// Writes the manual pages tkx40ctl.1 and tkx40cfg.1 and the bash completion of tkx40ctl from
// tkx40ctl's own command table, the one its --help prints, so that the three never disagree.
// Usage: tkx40doc OUTPUT_FOLDER
#include <libintl.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/Commands.h"
#include "cli/ExitCode.h"
#include "cli/Messages.h"
#include "config/Version.h"
#include "edit/NamedFields.h"

namespace {

using tkx::cli::Command;
using tkx::cli::Commands;

using tkx::cli::Completes;
using tkx::cli::OptionSpec;
using tkx::cli::Tr;

// Every option of the command table once, in the order of first appearance.
std::vector<OptionSpec> AllOptions() {
    std::vector<OptionSpec> options;
    for (const Command& command : Commands()) {
        for (const OptionSpec& option : command.options) {
            bool seen = false;
            for (const OptionSpec& known : options) seen = seen || known.name == option.name;
            if (!seen) options.push_back(option);
        }
    }
    return options;
}

// Pairs an exit status with the English text that the EXIT STATUS section shows through Tr and
// that TablePot puts into the template.
struct ExitHelp {
    int code;
    const char* text;
};

// The order of this array is the order of the entries in the EXIT STATUS section and of their
// msgids in the template.
constexpr ExitHelp kExitCodes[] = {
    {tkx::cli::ExitOk, "success"},
    {tkx::cli::ExitProblem,
     "the configuration has a problem (check, set, to-device, print, provision; watch --once: "
     "configurations with problems stay in the queue); nothing was written or printed "
     "(provision --keep-going: the rows without problems were written). For "
     "diff: the two configurations differ"},
    {tkx::cli::ExitUsageOrIo, "usage error, or a file or device could not be read or written"},
    {tkx::cli::ExitBadSignature, "encrypted file: wrong signature"},
    {tkx::cli::ExitBadSize, "encrypted file: wrong size"},
    {tkx::cli::ExitWrongKey, "encrypted file: wrong key, or the file is damaged"},
};

// Text for roff: hyphens as minus signs (so that options can be copied), backslashes doubled.
// The few characters beyond ASCII that the texts use, by their roff names.
std::string Roff(const std::string& text) {
    // Multibyte sequences are matched before any single byte is escaped. The ellipsis gets a
    // leading \& so that a line starting with it is not read as a request.
    static constexpr std::pair<std::string_view, std::string_view> kNamed[] = {
        {"\u2192", "\\(->"}, {"\u2026", "\\&..."}};
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Tests whether one of the named sequences starts at byte i. Near the end of the text,
        // compare only looks at the bytes that remain, so a partial match there simply fails.
        const auto named = std::find_if(std::begin(kNamed), std::end(kNamed), [&](const auto& n) {
            return text.compare(i, n.first.size(), n.first) == 0;
        });
        if (named != std::end(kNamed)) {
            out += named->second;
            // Skips the remaining bytes of the matched sequence, and the loop's ++i steps past its
            // last one. For the three-byte arrow, i moves on by 2 here and 1 more in the loop.
            i += named->first.size() - 1;
        } else if (c == '\\') {
            // In roff, \e prints a backslash; a bare backslash would start an escape sequence.
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            // Every other byte, including UTF-8 bytes outside kNamed, is copied unchanged.
            out += c;
        }
    }
    return out;
}

// A table's text as a sentence of the page: capital first letter (Latin or Cyrillic, as UTF-8),
// full stop.
std::string Sentence(std::string text) {
    // Bytes are read as unsigned so that the range tests work where char is signed.
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // An ASCII first byte goes through toupper, so digits, quotes and other non-letters stay as
    // they are. Empty text skips every branch and becomes just ".".
    if (!text.empty() && byte(0) < 0x80) {
        text[0] = static_cast<char>(std::toupper(byte(0)));
    } else if (text.size() >= 2 && byte(0) == 0xD0 && byte(1) >= 0xB0 && byte(1) <= 0xBF) {
        text[1] = static_cast<char>(byte(1) - 0x20);  // а..п
    } else if (text.size() >= 2 && byte(0) == 0xD1 && byte(1) >= 0x80 && byte(1) <= 0x8F) {
        // The capitals of the other sixteen sit under lead byte 0xD0, so both bytes change.
        // Example: 0xD1 0x80 becomes 0xD0 0xA0, since 0x80 + 0x20 = 0xA0. Any first byte outside
        // these ranges is left unchanged.
        text[0] = static_cast<char>(0xD0);  // р..я
        text[1] = static_cast<char>(byte(1) + 0x20);
    }
    // Escaping runs on the capitalized text, and the full stop is appended after the escaping.
    return Roff(text) + ".";
}

// True for a word with at least one uppercase letter and no lowercase one. So "KEY", "OUT" and
// "NAME=VALUE" count, while "x" and "123" do not (the latter has no letter).
bool IsPlaceholder(const std::string& word) {
    bool letter = false;
    for (char c : word) {
        if (std::islower(static_cast<unsigned char>(c))) return false;
        if (std::isupper(static_cast<unsigned char>(c))) letter = true;
    }
    return letter;
}

// A synopsis as the help prints it ("FILE [--key KEY] [-o OUT]"), in roff: options bold,
// placeholders italic, brackets and bars plain.
std::string RoffSynopsis(const std::string& synopsis) {
    std::string out;
    std::string word;
    // Classifies the word collected so far, appends it to out and empties it. It is called at
    // every separator, so empty words between two separators add nothing.
    auto flush = [&] {
        if (word.empty()) return;
        // A word starting with a dash is an option: it is shown bold and escaped, so its hyphens
        // become minus signs.
        if (word[0] == '-')
            out += "\\fB" + Roff(word) + "\\fR";
        else if (IsPlaceholder(word))
            out += "\\fI" + word + "\\fR";
        else
            out += Roff(word);
        word.clear();
    };
    for (char c : synopsis) {
        // Brackets, bars and spaces end a word and are copied as they are. Example: "[--key KEY]"
        // becomes "[", bold --key, " ", italic KEY, "]".
        if (c == '[' || c == ']' || c == '|' || c == ' ') {
            flush();
            out += c;
        } else {
            word += c;
        }
    }
    // Emits the last word, which no separator follows.
    flush();
    return out;
}

// A command's longer description: its paragraphs, each indented as the command's text, lines
// kept from being taken for requests.
std::string RoffParagraphs(const std::string& text) {
    std::string out;
    std::istringstream lines(text);
    std::string line;
    // Starts true so that the first non-empty line opens a paragraph. A run of blank lines sets it
    // again but still yields a single .IP, and an empty text yields an empty string.
    bool paragraph = true;
    while (std::getline(lines, line)) {
        if (line.empty()) {
            paragraph = true;
            continue;
        }
        // Only the first line after a blank opens a paragraph; the lines after it join that
        // paragraph as filled text.
        if (paragraph) out += ".IP\n";
        paragraph = false;
        // The test looks at the raw line, which is safe because Roff never changes a leading dot
        // or apostrophe. The zero-width \& keeps such a line from being read as a request.
        if (line[0] == '.' || line[0] == '\'') out += "\\&";
        out += Roff(line) + "\n";
    }
    return out;
}

// Example: name "--key" with value "KEY" gives "\fB\-\-key\fR \fIKEY\fR". An option with an empty
// value name gets only the bold name.
std::string OptionTerm(const OptionSpec& option) {
    return "\\fB" + Roff(option.name) + "\\fR" +
           (option.value.empty() ? "" : " \\fI" + option.value + "\\fR");
}

// The .TH line carries the name, section 1, the date, the version and the translated heading.
// TKX40_RELEASE_DATE is joined to the literals around it by adjacent-literal concatenation, so it
// has to expand to a string literal.
std::string Header(const char* name) {
    return std::string(".TH ") + name + " 1 \"" TKX40_RELEASE_DATE "\" \"tkx40 " +
           tkx::config::kVersion + "\" \"" + Tr("User Commands") + "\"\n";
}

// An option the table gains without a description stops the build, so that no option goes
// undocumented.
bool CheckDescribed() {
    // Every command is checked before the function returns, so all faulty options are reported in
    // one run. The equality test flags both an option that takes a value but has no value name and
    // one that takes none but has a value name.
    bool ok = true;
    for (const Command& command : Commands()) {
        for (const auto& option : command.options) {
            if (option.text.empty() || option.takesValue == option.value.empty()) {
                std::fprintf(stderr,
                             "tkx40doc: the option %s of '%s' has no description or value name; "
                             "add them to the command table in src/cli/Commands.cpp\n",
                             option.name.c_str(), command.name.c_str());
                ok = false;
            }
        }
    }
    return ok;
}

// Each fixed section goes through Tr, so the page comes out in the language main has set up. The
// synopsis lines that name the program and its placeholders are written untranslated.
std::string CtlPage() {
    std::ostringstream page;
    page
        << Header("TKX40CTL")
        << Tr(".SH NAME\n"
              "tkx40ctl \\- the command\\-line companion of the TKX40\\-GPRS configurator\n")
        << Tr(".SH SYNOPSIS\n")
        << ".B tkx40ctl\n"
           ".I COMMAND\n"
           ".RI [ FILE \" | \" FOLDER ]\n"
           ".RI [ OPTIONS ]\n"
           ".br\n"
           ".B tkx40ctl \\-\\-help\n"
           ".br\n"
           ".B tkx40ctl help\n"
           ".I COMMAND\n"
           ".br\n"
           ".B tkx40ctl \\-\\-version\n"
        << Tr(".SH DESCRIPTION\n"
              ".B tkx40ctl\n"
              "reads, checks and writes configurations of the TKX40\\-GPRS converter without a "
              "window, for scripts and batch work.\n"
              "It runs the same code as the desktop configurator\n"
              ".BR tkx40cfg (1).\n"
              ".PP\n"
              "A\n"
              ".I FILE\n"
              "whose name ends in\n"
              ".B .cry\n"
              "(any letter case) is an encrypted configuration file, opened with its key; any "
              "other "
              "file is a configuration text (Windows\\-1251).\n"
              "A\n"
              ".I FILE\n"
              "(or\n"
              ".IR TABLE )\n"
              "given as\n"
              ".B \\-\n"
              "is standard input, which has no name: it is an encrypted configuration file when it "
              "starts with the signature line\n"
              ".B TKX40kHz\\-GPRS\n"
              "(as any encrypted file does), and a configuration text otherwise; it is read up to "
              "the size a file may have.\n"
              "Standard input can be read only once: a command line that names it twice (for "
              "instance\n"
              ".B diff \\- \\-\n"
              "or\n"
              ".I FILE\n"
              "and\n"
              ".B \\-\\-key \\-\n"
              "both) is a usage error.\n"
              "An output file given as\n"
              ".B \\-\n"
              "is standard output.\n"
              "Messages go to standard error as UTF\\-8.\n")
        << Tr(".SH COMMANDS\n");
    // Each command becomes a .TP entry: a tag line with the bold name and its synopsis, the
    // summary as a sentence, then the details as indented paragraphs.
    for (const Command& command : Commands()) {
        page << ".TP\n\\fB" << Roff(command.name) << "\\fR";
        if (!command.synopsis.empty()) page << " " << RoffSynopsis(command.synopsis);
        page << "\n" << Sentence(Tr(command.summary)) << "\n";
        page << RoffParagraphs(Tr(command.details));
        // A command without options gets no nested list.
        if (command.options.empty()) continue;
        // The options sit between .RS and .RE, so their .TP entries are indented one level deeper
        // than the command's own text.
        page << ".RS\n";
        for (const auto& option : command.options) {
            // When IsRequired holds for this command and option, the translated "Required. " comes
            // before the option's sentence.
            page << ".TP\n"
                 << OptionTerm(option) << "\n"
                 << (tkx::cli::IsRequired(command, option) ? Tr("Required. ") : "")
                 << Sentence(Tr(option.text)) << "\n";
        }
        page << ".RE\n";
    }
    page << Tr(".SH OPTIONS\n"
               ".TP\n"
               ".B \\-\\-help\n"
               "Show the commands and exit.\n"
               "After a command,\n"
               ".B \\-\\-help\n"
               "or\n"
               ".B \\-h\n"
               "shows that command's usage, a line per option, and exits; so does\n"
               ".B tkx40ctl help\n"
               ".IR COMMAND .\n"
               "Help is wrapped to the width of the terminal, or to\n"
               ".B COLUMNS\n"
               "when standard output is no terminal and the variable is set, else to 80 columns.\n"
               ".TP\n"
               ".B \\-\\-version\n"
               "Show the version and exit.\n"
               ".PP\n"
               "A value follows its option as the next argument or after\n"
               ".BR = ,\n"
               "as in\n"
               ".BR \\-\\-key=KEY .\n"
               ".PP\n"
               "A key given as\n"
               ".B \\-\\-key\n"
               ".I KEY\n"
               "shows in\n"
               ".BR ps (1)\n"
               "and in the shell history.\n"
               ".B \\-\\-key\\-file\n"
               ".IR PATH ,\n"
               ".B \\-\\-key\\~\\-\n"
               "(one line of standard input, not echoed on a terminal) and the variable\n"
               ".B TKX40_KEY\n"
               "give the same key out of sight.\n"
               "Two key options at once are a usage error.\n")
         << Tr(".SH EXIT STATUS\n");
    // The same kExitCodes array fills this section and the template, so each status listed here
    // also has a msgid there. The code is written as a plain number.
    for (const ExitHelp& exit : kExitCodes) {
        page << ".TP\n.B " << exit.code << "\n" << Sentence(Tr(exit.text)) << "\n";
    }
    // Environment, files, examples and see-also are fixed text; the roff escapes in the example
    // lines keep their hyphens as minus signs.
    page
        << Tr(".SH ENVIRONMENT\n"
              ".TP\n"
              ".B TKX40_KEY\n"
              "The key of an encrypted configuration file when neither\n"
              ".B \\-\\-key\n"
              "nor\n"
              ".B \\-\\-key\\-file\n"
              "is given.\n"
              ".TP\n"
              ".B COLUMNS\n"
              "The width help is wrapped to when standard output is no terminal.\n"
              ".TP\n"
              ".BR LANGUAGE \", \" LC_ALL \", \" LC_MESSAGES \", \" LANG\n"
              "The language of the messages and the help (English, or Russian in a Russian "
              "locale). The validation's and the device's texts are Russian in every locale, "
              "and what scripts read (JSON, CSV, configuration texts, exit statuses) never "
              "changes with it.\n"
              ".TP\n"
              ".B XDG_CONFIG_HOME\n"
              "The folder of the program settings (default\n"
              ".IR ~/.config ).\n"
              ".SH FILES\n"
              ".TP\n"
              ".I $XDG_CONFIG_HOME/Varnex/TKX40G.reg\n"
              "The program settings that the configurator's settings dialog writes: the save "
              "folder "
              "(the default\n"
              ".I FOLDER\n"
              "of\n"
              ".BR list )\n"
              "and the file\\-name mask (used by\n"
              ".B name\n"
              "and\n"
              ".BR provision ).\n"
              "A missing or damaged file means the defaults.\n")
        << Tr(".SH EXAMPLES\n"
              "Check a configuration and write it onto the device's disk:\n"
              ".PP\n"
              ".RS\n"
              ".nf\n"
              "tkx40ctl check config.ini && tkx40ctl to\\-device config.ini \\-\\-disk /media/usb\n"
              ".fi\n"
              ".RE\n"
              ".PP\n"
              "Print the configuration text an encrypted file carries, its key in the first line "
              "of "
              "a file of the user's own:\n"
              ".PP\n"
              ".RS\n"
              ".nf\n"
              "tkx40ctl decrypt config.cry \\-\\-key\\-file ~/.config/tkx40.key\n"
              ".fi\n"
              ".RE\n"
              ".PP\n"
              "The same with the key typed at the terminal (it is not echoed), or handed over by a "
              "password store:\n"
              ".PP\n"
              ".RS\n"
              ".nf\n"
              "tkx40ctl decrypt config.cry \\-\\-key \\-\n"
              "pass show tkx40/site | tkx40ctl decrypt config.cry \\-\\-key \\-\n"
              ".fi\n"
              ".RE\n"
              ".PP\n"
              "Change a field of a configuration on its way through a pipe:\n"
              ".PP\n"
              ".RS\n"
              ".nf\n"
              "tkx40ctl set \\- Phone[1]=+79001234567 \\-o \\- < old.ini > new.ini\n"
              ".fi\n"
              ".RE\n"
              ".PP\n"
              "Make a configuration for each row of a table on one template, encrypted with each "
              "row's key, and keep the channel keys for the monitoring station:\n"
              ".PP\n"
              ".RS\n"
              ".nf\n"
              "tkx40ctl provision site.csv \\-\\-template site.ini \\-\\-out site \\-\\-encrypt "
              "\\-\\-manifest keys.csv\n"
              ".fi\n"
              ".RE\n"
              ".PP\n"
              "where\n"
              ".I site.csv\n"
              "holds, for instance:\n"
              ".PP\n"
              ".RS\n"
              ".nf\n"
              "Identifier,FileKey,Phone[1],Server[1],ChannelKey\n"
              "0123456789AB,secret one,+79001234567,10.0.0.1:5000,new\n"
              "0123456789AC,secret two,+79001234568,10.0.0.1:5000,new\n"
              ".fi\n"
              ".RE\n")
        << Tr(".SH SEE ALSO\n") << ".BR tkx40cfg (1)\n";
    return page.str();
}

// Nothing here goes through Tr, and main writes this page only in the two-argument run, so it is
// always English.
std::string CfgPage() {
    std::ostringstream page;
    page << Header("TKX40CFG")
         << ".SH NAME\n"
            "tkx40cfg \\- the desktop configurator of the TKX40\\-GPRS converter\n"
            ".SH SYNOPSIS\n"
            ".B tkx40cfg\n"
            ".RB [ \\-\\- ]\n"
            ".RI [ FILE ]\n"
            ".br\n"
            ".B tkx40cfg \\-\\-help\n"
            ".br\n"
            ".B tkx40cfg \\-\\-version\n"
            ".SH DESCRIPTION\n"
            ".B tkx40cfg\n"
            "prepares the configuration of a TKX40\\-GPRS converter, an alarm\\-transmission "
            "device that sends its messages to receiving servers over GPRS.\n"
            "It opens configuration texts and encrypted configuration files\n"
            ".RI ( *.cry ,\n"
            "asking for their key), checks the configuration against the device's ranges, saves "
            "it, writes it onto the device's USB disk and prints a configuration sheet.\n"
            "Its texts are Russian.\n"
            ".PP\n"
            "It starts with\n"
            ".IR FILE ,\n"
            "or else with\n"
            ".I config.cry\n"
            "or else\n"
            ".I config.ini\n"
            "of the working folder when there is one.\n"
            ".SH OPTIONS\n"
            ".TP\n"
            ".BR \\-\\-help \", \" \\-h\n"
            "Show the usage and exit; no display is needed.\n"
            ".TP\n"
            ".B \\-\\-version\n"
            "Show the version and exit; no display is needed.\n"
            ".TP\n"
            ".B \\-\\-\n"
            "End of the options: the next argument is the\n"
            ".I FILE\n"
            "even when it starts with\n"
            ".BR \\- .\n"
            ".SH EXIT STATUS\n"
            ".TP\n"
            ".B 0\n"
            "The window was closed, or the help or version was shown.\n"
            ".TP\n"
            ".B 2\n"
            "There is no graphical display, or an unknown option was given.\n"
            ".SH ENVIRONMENT\n"
            ".TP\n"
            ".BR DISPLAY \", \" WAYLAND_DISPLAY\n"
            "The graphical display; without one the program says so and ends.\n"
            ".TP\n"
            ".B XDG_CONFIG_HOME\n"
            "The folder of the program settings (default\n"
            ".IR ~/.config ).\n"
            ".TP\n"
            ".B XDG_STATE_HOME\n"
            "The folder of the journal (default\n"
            ".IR ~/.local/state ).\n"
            ".SH FILES\n"
            ".TP\n"
            ".I $XDG_CONFIG_HOME/Varnex/TKX40G.reg\n"
            "The program settings: open mode, save folder, print preview and file\\-name mask.\n"
            "A missing or damaged file means the defaults.\n"
            ".TP\n"
            ".I $XDG_STATE_HOME/Varnex/tkx40cfg.log\n"
            "The journal of the window's writes: a line per saved file or device write, with the "
            "time (UTC), file or disk, path, device identifier, outcome and the system's reason "
            "of a failure, separated by tabs.\n"
            "At 1 MiB it is renamed to\n"
            ".I tkx40cfg.log.1\n"
            "(replacing the older one) and a new one begins.\n"
            ".SH SEE ALSO\n"
            ".BR tkx40ctl (1)\n";
    return page.str();
}

// Joins the words with single spaces; an empty list gives an empty string.
std::string Words(const std::vector<std::string>& words) {
    std::string out;
    for (const auto& word : words) out += (out.empty() ? "" : " ") + word;
    return out;
}

// The completion of a positional argument of the kind: configuration files, tables, folders, or
// the field names that NAME=VALUE takes (from the table that tkx40ctl fields prints).
std::string ArgumentKind(const tkx::cli::Positional& argument) {
    // These words are the labels that the script's final case statement matches: file, table,
    // folder and field.
    switch (argument.what) {
        case tkx::cli::Positional::Input:
            return "file";
        case tkx::cli::Positional::Table:
            return "table";
        case tkx::cli::Positional::Folder:
            return "folder";
        case tkx::cli::Positional::Assignments:
            return "field";
    }
    // A value outside the four cases gives an empty label, which matches none of the script's
    // cases, so nothing is completed for it.
    return "";
}

std::string Completion() {
    std::vector<std::string> names;
    for (const Command& command : Commands()) names.push_back(command.name);
    // Options are sorted by how their value is completed. The list valued holds every option that
    // takes a value, whatever its kind, and the script uses it to skip the value word when
    // counting positionals.
    std::vector<std::string> files, inputs, disks, valued, plain;
    for (const OptionSpec& option : AllOptions()) {
        if (option.completes == Completes::File) files.push_back(option.name);
        if (option.completes == Completes::InputFile) inputs.push_back(option.name);
        if (option.completes == Completes::Disk) disks.push_back(option.name);
        // Options that take a free value get a case branch that only returns. While such a value
        // is typed, neither options nor positional kinds are offered.
        if (option.completes == Completes::Nothing && option.takesValue)
            plain.push_back(option.name);
        if (option.takesValue) valued.push_back(option.name);
    }
    std::vector<std::string> fields;
    for (const tkx::edit::NamedField& field : tkx::edit::NamedFields()) {
        // The trailing "=" lets completion stop at "NAME=", and compopt -o nospace in the script
        // keeps the cursor right after it.
        fields.push_back(std::string(field.name) + "=");
    }
    // Joins the words with "|" so that they form one pattern of a bash case branch.
    auto alternatives = [](const std::vector<std::string>& words) {
        std::string out;
        for (const auto& word : words) out += (out.empty() ? "" : "|") + word;
        return out;
    };

    std::ostringstream script;
    // The script runs in stages. The first word is completed from the command names; after help
    // the second word is too; then a value is completed from the option before it; last come the
    // command's options or positional arguments. _init_completion -s splits "--opt=value", so prev
    // is the option and $split is set.
    script << "# bash completion for tkx40ctl (generated from its command table by tkx40doc)\n"
              "_tkx40ctl() {\n"
              "    local cur prev words cword split\n"
              "    _init_completion -s || return\n"
              "    if ((cword == 1)); then\n"
              "        COMPREPLY=($(compgen -W '"
           << Words(names)
           << " help --help --version' -- \"$cur\"))\n"
              "        return\n"
              "    fi\n"
              "    if [[ ${words[1]} == help ]]; then\n"
              "        ((cword == 2)) && COMPREPLY=($(compgen -W '"
           << Words(names)
           << "' -- \"$cur\"))\n"
              "        return\n"
              "    fi\n"
              "    case $prev in\n"
              "        "
           << alternatives(files)
           << ")\n"
              "            _filedir\n"
              "            return\n"
              "            ;;\n"
              "        "
           << alternatives(inputs)
           << ")\n"
              "            _filedir '@([iI][nN][iI]|[cC][rR][yY])'\n"
              "            return\n"
              "            ;;\n"
              "        "
           << alternatives(disks)
           << ")\n"
              "            local IFS=$'\\n'\n"
              "            COMPREPLY=($(compgen -W \"$(tkx40ctl disks 2>/dev/null | cut -f2)\" -- "
              "\"$cur\"))\n"
              "            ((${#COMPREPLY[@]})) || _filedir -d\n"
              "            return\n"
              "            ;;\n"
              "        "
           << alternatives(plain)
           << ")\n"
              "            return\n"
              "            ;;\n"
              "    esac\n"
              "    $split && return\n"
              "    local options= arguments=()\n"
              "    case ${words[1]} in\n";
    // Emits one case line per command, naming its options and its positional kinds in order.
    // Example: a command with options --key and -o and one Input argument gives "options='--key -o
    // --help' arguments=(file)".
    for (const Command& command : Commands()) {
        std::vector<std::string> options;
        for (const auto& option : command.options) options.push_back(option.name);
        // --help is appended to each command's list, so that every command offers it.
        options.push_back("--help");
        std::vector<std::string> arguments;
        for (const auto& argument : tkx::cli::PositionalArguments(command)) {
            arguments.push_back(ArgumentKind(argument));
        }
        script << "        " << command.name << ") options='" << Words(options) << "' arguments=("
               << Words(arguments) << ") ;;\n";
    }
    // Any word that is not a command completes nothing. In the counting loop, the pattern -?*
    // needs a character after the dash, so a lone "-" (standard input) counts as a positional.
    // After "--", every word counts as one. When the count runs past the list, only a trailing
    // field kind is repeated; otherwise nothing is offered.
    script
        << "        *) return ;;\n"
           "    esac\n"
           "    if [[ $cur == -* ]]; then\n"
           "        COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
           "        return\n"
           "    fi\n"
           "    # Which positional argument is being typed: the words before it that are neither\n"
           "    # options nor their values. The last kind stands for any number (NAME=VALUE...).\n"
           "    local i n=0 ended=\n"
           "    for ((i = 2; i < cword; i++)); do\n"
           "        if [[ ! $ended && ${words[i]} == -?* ]]; then\n"
           "            case ${words[i]} in\n"
           "                --) ended=1 ;;\n"
           "                "
        << alternatives(valued)
        << ") ((i++)) ;;\n"
           "            esac\n"
           "            continue\n"
           "        fi\n"
           "        ((n++))\n"
           "    done\n"
           "    ((${#arguments[@]})) || return\n"
           "    if ((n >= ${#arguments[@]})); then\n"
           "        [[ ${arguments[-1]} == field ]] || return\n"
           "        n=$((${#arguments[@]} - 1))\n"
           "    fi\n"
           "    case ${arguments[n]} in\n"
           "        file) _filedir '@([iI][nN][iI]|[cC][rR][yY])' ;;\n"
           "        table) _filedir '@([cC][sS][vV])' ;;\n"
           "        folder) _filedir -d ;;\n"
           "        field)\n"
           "            [[ $cur == *=* ]] && return\n"
           "            COMPREPLY=($(compgen -W '"
        << Words(fields)
        << "' -- \"$cur\"))\n"
           "            compopt -o nospace\n"
           "            ;;\n"
           "    esac\n"
           "} &&\n"
           "    complete -F _tkx40ctl tkx40ctl\n";
    return script.str();
}

// The stream is opened in binary mode, so the text is written byte for byte. The stream is closed
// before it is tested, so a failure while flushing is caught as well.
bool Write(const std::string& folder, const std::string& name, const std::string& text) {
    const std::string path = folder + "/" + name;
    std::ofstream file(path, std::ios::binary);
    file << text;
    file.close();
    // On failure the path is reported and false is returned. Main joins the writes with &&, so the
    // files after a failed one are not written.
    if (!file) {
        std::fprintf(stderr, "tkx40doc: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// A text as a PO file quotes it.
std::string PoQuoted(const std::string& text) {
    // Example: the text say "hi", a newline, then ok, becomes "say \"hi\"\n" and "ok" on the next
    // line. Each newline closes the current quoted string and opens a new one, so a trailing
    // newline leaves a final "".
    std::string out = "\"";
    for (const char c : text) {
        // Backslashes and quotes get a backslash in front; a newline is handled apart just below.
        if (c == '\\' || c == '"') out += '\\';
        if (c == '\n') {
            out += "\\n\"\n\"";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// The texts of the command table that tkx40ctl translates when it shows them (summaries, details,
// options, exit statuses, what each field accepts), as a PO template: xgettext finds the other
// messages in the sources, where they are marked with Tr().
std::string TablePot() {
    std::vector<std::string> texts;
    // Empty texts and repeats are skipped while the first order is kept. A PO file may not repeat
    // a msgid, and the empty msgid is reserved for the header entry.
    auto add = [&texts](const std::string& text) {
        if (!text.empty() && std::find(texts.begin(), texts.end(), text) == texts.end()) {
            texts.push_back(text);
        }
    };
    for (const Command& command : Commands()) {
        add(command.summary);
        add(command.details);
        for (const OptionSpec& option : command.options) add(option.text);
    }
    for (const ExitHelp& exit : kExitCodes) add(exit.text);
    // The accepts texts of the named fields are added as well, so they can be translated wherever
    // they are shown.
    for (const tkx::edit::NamedField& field : tkx::edit::NamedFields()) {
        add(std::string(field.accepts));
    }
    // The header entry declares the template's charset as UTF-8.
    std::string pot = "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
    for (const std::string& text : texts) {
        // Every entry gets the same reference line, because these texts come from the tables and
        // not from a source line.
        pot += "#: src/cli (command table)\nmsgid " + PoQuoted(text) + "\nmsgstr \"\"\n\n";
    }
    return pot;
}

}  // namespace

int main(int argc, char** argv) {
    // Only two forms are accepted: the folder alone, or the folder with a language and a catalogue
    // folder; three arguments are a usage error.
    if (argc != 2 && argc != 4) {
        std::fputs("usage: tkx40doc OUTPUT_FOLDER [LANGUAGE LOCALE_FOLDER]\n", stderr);
        return 2;
    }
    // The check runs before anything is written, so an undocumented option leaves no output files
    // behind.
    if (!CheckDescribed()) return 1;
    const std::string folder = argv[1];
    if (argc == 4) {
        // The manual page of tkx40ctl in LANGUAGE, from the catalogue in LOCALE_FOLDER. C.UTF-8 is
        // a locale of every system, and one that lets LANGUAGE choose the messages.
        if (std::setlocale(LC_ALL, "C.UTF-8") == nullptr) {
            std::fputs("tkx40doc: the locale C.UTF-8 is missing\n", stderr);
            return 1;
        }
        ::setenv("LANGUAGE", argv[2], 1);
        ::bindtextdomain(tkx::cli::kTextDomain, argv[3]);
        ::bind_textdomain_codeset(tkx::cli::kTextDomain, "UTF-8");
        // Its text is UTF-8, which man's preconv reads from the first line.
        return Write(folder, "tkx40ctl.1", ".\\\" -*- coding: UTF-8 -*-\n" + CtlPage()) ? 0 : 1;
    }
    // The default run writes both pages, the completion script and the template. The && chain
    // stops at the first failed write, and the exit status is 1.
    const bool written = Write(folder, "tkx40ctl.1", CtlPage()) &&
                         Write(folder, "tkx40cfg.1", CfgPage()) &&
                         Write(folder, "tkx40ctl.bash", Completion()) &&
                         Write(folder, "tkx40ctl-table.pot", TablePot());
    return written ? 0 : 1;
}
