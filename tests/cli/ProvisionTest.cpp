// tkx40ctl provision: a batch of configuration files from a table of field values.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CliFixture.h"
#include "config/Sha256.h"
#include "support/Fixtures.h"

namespace {

using tkx::test::Cli;
using tkx::test::Outcome;

// The text of a slot in `dump`'s JSON.
std::string SlotText(const std::string& dump, const std::string& slot) {
    // Finds the slot's entry, then the first text1 after it; 10 is the length of the text1 key
    // with its colon, space and opening quote. The text ends at the next quote, so a text holding
    // an escaped quote is cut short, which is why the x\"y check below searches the raw JSON.
    const std::size_t at = dump.find("\"slot\": \"" + slot + "\"");
    if (at == std::string::npos) return "<no slot " + slot + ">";
    const std::size_t text = dump.find("\"text1\": \"", at) + 10;
    return dump.substr(text, dump.find('"', text) - text);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops each newline, so a final line break adds no empty line.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::istringstream in(line);
    // A plain comma split with no quoting, and a trailing empty cell is lost: "a,b," gives two
    // cells.
    for (std::string cell; std::getline(in, cell, ',');) cells.push_back(cell);
    return cells;
}

std::size_t FilesIn(const std::string& folder) {
    std::error_code error;
    std::size_t n = 0;
    // A missing folder sets error and counts as 0 files.
    for (auto it = std::filesystem::directory_iterator(folder, error);
         !error && it != std::filesystem::directory_iterator(); ++it) {
        ++n;
    }
    return n;
}

class Provision : public Cli {
protected:
    std::string Template() { return Fixture("sample.ini"); }
    std::string Out() { return dir_ + "/out"; }
    // Builds the command line with the fixture template and the out folder; extra options are
    // appended after a space only when there are some.
    Outcome Run(const std::string& table, const std::string& options = "") {
        return Ctl("provision " + Make("table.csv", table) + " --template " + Template() +
                   " --out " + Out() + (options.empty() ? "" : " ") + options);
    }
    // Writes a settings file with MaskMode 0; as RowsOfOneNameAreAnError shows, every
    // configuration is then named config.ini.
    void MaskOff() {
        Make("settings/Varnex/TKX40G.reg",
             "Windows Registry Editor Version 5.00\n\n"
             "[HKEY_LOCAL_MACHINE\\Software\\Varnex\\TKX40G]\n\"MaskMode\"=dword:00000000\n");
    }
};

// Fifty devices on one template: each file passes check and carries its row's values; the
// manifest's keys and fingerprints are the files'.
TEST_F(Provision, FiftyRowsGiveFiftyCheckedFilesAndTheirManifest) {
    std::string table = "Identifier,Phone[1],Server[1],ChannelKey\n";
    std::vector<std::string> keys;
    for (int row = 0; row < 50; ++row) {
        char id[16], key[80];
        // Identifiers are twelve uppercase hex digits, 000000A00000 for row 0 and counting up.
        std::snprintf(id, sizeof id, "%012X", 0xA00000 + row);
        // Four 16-digit fields of row to row+3, so row 1's key is 0000000000000001 followed by
        // ...0002, ...0003 and ...0004, 64 uppercase hex digits in all.
        std::snprintf(key, sizeof key, "%016X%016X%016X%016X", row, row + 1, row + 2, row + 3);
        // Even rows give their key (with separators, as a person may type it); odd rows ask for
        // a fresh one, by "new" or by an empty cell.
        std::string keyCell;
        if (row % 2 == 0) {
            // Pairs joined by dashes: 32 pairs and 31 dashes, none after the last pair.
            for (int i = 0; i < 64; i += 2)
                keyCell += std::string(key + i, 2) + (i < 62 ? "-" : "");
        } else {
            // Odd rows alternate: rows 1, 5, 9 and so on say new, rows 3, 7, 11 and so on leave
            // the cell empty.
            keyCell = row % 4 == 1 ? "new" : "";
        }
        // keys holds the typed key without dashes, or empty where the row draws one.
        keys.push_back(row % 2 == 0 ? key : "");
        table += std::string(id) + ",+7900000" + std::to_string(1000 + row) + ",10.0." +
                 std::to_string(row) + ".1:" + std::to_string(5000 + row) + "," + keyCell + "\r\n";
    }
    const std::string manifestPath = dir_ + "/keys/manifest.csv";
    // The manifest's folder is made beforehand; OutputsAreCheckedBeforeTheFirstFile shows a
    // missing one stops the batch.
    std::filesystem::create_directories(dir_ + "/keys");
    const Outcome run = Run(table, "--manifest " + manifestPath);
    ASSERT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(FilesIn(Out()), 50u);
    // The last line of standard output is the summary.
    EXPECT_EQ(Lines(run.out).back(), "50 written, 0 unchanged");

    struct stat st {};
    ASSERT_EQ(::stat(manifestPath.c_str(), &st), 0);
    // Only the owner may read or write the manifest, which lists the channel keys.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    const std::vector<std::string> manifest = Lines(tkx::test::ReadFile(manifestPath));
    // Header plus one line per row.
    ASSERT_EQ(manifest.size(), 51u);
    EXPECT_EQ(manifest[0], "row,identifier,file,channel_key,sha256");
    std::vector<std::string> drawn;
    for (int row = 0; row < 50; ++row) {
        SCOPED_TRACE("row " + std::to_string(row + 2));
        char id[16];
        std::snprintf(id, sizeof id, "%012X", 0xA00000 + row);
        const std::string name = "TKX40G_" + std::string(id) + ".ini";
        const std::string file = Out() + "/" + name;
        const std::vector<std::string> cells = Cells(manifest[row + 1]);
        ASSERT_EQ(cells.size(), 5u);
        EXPECT_EQ(cells[0], std::to_string(row + 2));
        // The identifier is shown in groups of four: 000000A00000 appears as 0000-00A0-0000.
        EXPECT_EQ(cells[1], std::string(id).substr(0, 4) + "-" + std::string(id).substr(4, 4) +
                                "-" + std::string(id).substr(8));
        EXPECT_EQ(cells[2], name);
        // The fingerprint is the SHA-256 of the written file's bytes.
        EXPECT_EQ(cells[4], tkx::config::Sha256Hex(tkx::test::ReadFile(file)));

        const Outcome check = Ctl("check " + file);
        EXPECT_EQ(check.exit, 0) << check.out;
        const std::string dump = Ctl("dump --window " + file).out;
        EXPECT_EQ(SlotText(dump, "Identifier"), id);
        EXPECT_EQ(SlotText(dump, "Phone[1]"), "+7900000" + std::to_string(1000 + row));
        char address[16];
        // The server address comes back with each part padded to three digits: row 5 gives
        // 010.000.005.001.
        std::snprintf(address, sizeof address, "010.000.%03d.001", row);
        EXPECT_EQ(SlotText(dump, "Server[1]"), address);
        // The port is kept as value2 of its entry: row 5 gives 5005.
        EXPECT_NE(dump.find("\"value2\": " + std::to_string(5000 + row)), std::string::npos);
        // The channel key is kept in four slots whose texts, joined, make the hex digits the
        // manifest lists.
        const std::string fileKey =
            SlotText(dump, "ChannelKey[1]") + SlotText(dump, "ChannelKey[2]") +
            SlotText(dump, "ChannelKey[3]") + SlotText(dump, "ChannelKey[4]");
        EXPECT_EQ(cells[3], fileKey);
        if (!keys[row].empty()) {
            // A typed key comes back without its dashes.
            EXPECT_EQ(fileKey, keys[row]);
        } else {
            drawn.push_back(fileKey);
        }
        // What the template gives and no cell changes.
        EXPECT_EQ(SlotText(dump, "Login[1]"), "Тест");
    }
    // Fresh keys are drawn for each row.
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(std::unique(drawn.begin(), drawn.end()), drawn.end());
    // Exactly the 25 odd rows drew keys.
    EXPECT_EQ(drawn.size(), 25u);
}

// A row with a problem stops the batch before anything is written, and names its row and field;
// --keep-going writes the others and still fails.
TEST_F(Provision, RowsWithProblemsAreNamedAndStopTheBatch) {
    struct Case {
        std::string row;
        std::string err;
    };
    const std::vector<Case> cases{
        {"0000000000B2,abc,", "row 3: Phone[1]: cannot take 'abc': it takes up to 17"},
        {"0000000000B2,,10.0.0.0:0",
         "row 3: Server[1]: Недопустимый номер порта сервера для приема сообщений."},
        {"0000000000B2,+7,1.2.3.4:1,extra", "row 3: it has 4 cells where the header has 3"},
        {"0000000000B2,,1.2.3.4:99999:1", "row 3: Server[1]: cannot take '1.2.3.4:99999:1'"},
        {"日本,,", "row 3: Identifier: \"日本\" holds characters that Windows-1251 cannot hold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        std::filesystem::remove_all(Out());
        const std::string table =
            "Identifier,Phone[1],Server[1]\n"
            "0000000000B1,+71,\n" +
            c.row + "\n\n0000000000B3,+73,\n";
        // Exit 1 marks rows with problems, while the usage errors below give 2.
        const Outcome stopped = Run(table);
        EXPECT_EQ(stopped.exit, 1);
        EXPECT_NE(stopped.err.find("tkx40ctl: " + c.err), std::string::npos) << stopped.err;
        // The blank line is not among the 3 rows counted.
        EXPECT_NE(stopped.err.find("1 of 3 rows have problems; nothing was written"),
                  std::string::npos)
            << stopped.err;
        // Every row is checked before the output folder is made, so a bad row 3 leaves no trace of
        // row 2.
        EXPECT_FALSE(std::filesystem::exists(Out()));
        EXPECT_EQ(stopped.out, "");

        // --keep-going writes rows 2 and 5 and still exits 1.
        const Outcome kept = Run(table, "--keep-going --manifest " + dir_ + "/m.csv");
        EXPECT_EQ(kept.exit, 1);
        EXPECT_NE(kept.err.find(c.err), std::string::npos);
        EXPECT_EQ(FilesIn(Out()), 2u);
        // The blank line is skipped but counted, as a spreadsheet counts it.
        EXPECT_EQ(kept.out, "row 2: written " + Out() +
                                "/TKX40G_0000000000B1.ini\nrow 5: written " + Out() +
                                "/TKX40G_0000000000B3.ini\n2 written, 0 unchanged, 1 rows " +
                                "with problems not written\n");
        // The manifest holds its header and the two written rows.
        EXPECT_EQ(Lines(tkx::test::ReadFile(dir_ + "/m.csv")).size(), 3u);
    }
}

// The GPRS box is set as its click sets it, and the fields of its page are typed only while it is
// checked, as in the window.
TEST_F(Provision, GprsBoxGovernsItsPage) {
    // GprsActive 0 with an Apn given is refused for that row.
    Outcome run = Run("Identifier,GprsActive,Apn[1]\n0000000000D1,0,\n0000000000D2,0,x.ru\n");
    EXPECT_EQ(run.exit, 1);
    EXPECT_NE(run.err.find("row 3: Apn[1]: is not stored while GprsActive is 0"), std::string::npos)
        << run.err;
    // Row 2 leaves the box clear with no Apn; row 3 checks it and gives one, so the batch
    // succeeds.
    run = Run("Identifier,GprsActive,Apn[1]\n0000000000D1,0,\n0000000000D2,1,x.ru\n");
    ASSERT_EQ(run.exit, 0) << run.err;
    const auto dumpOf = [&](const std::string& name) {
        return Ctl("dump " + Out() + "/TKX40G_" + name + ".ini").out;
    };
    // Row 2's file holds GprsActive as command 7 with value1 0.
    EXPECT_NE(dumpOf("0000000000D1")
                  .find(R"("slot": "GprsActive", "key": "sm", "command": 7, )"
                        R"("index": 0, "value1": 0,)"),
              std::string::npos)
        << dumpOf("0000000000D1");
    // The dot of x.ru is stored as a comma.
    EXPECT_EQ(SlotText(dumpOf("0000000000D2"), "Apn[1]"), "x,ru");
}

// A control character in a cell would reach the device, whose logins never hold one.
TEST_F(Provision, ControlCharactersInTextCellsAreRowProblems) {
    // A tab ends the Apn on row 2 and an escape ends the Login on row 3.
    const Outcome run =
        Run("Identifier,Apn[1],Login[1]\n0000000000E1,mts\t,u\n0000000000E2,m,u\x1b\n");
    EXPECT_EQ(run.exit, 1);
    EXPECT_NE(run.err.find("row 2: Apn[1]: cannot take"), std::string::npos) << run.err;
    // Both rows are reported, so checking goes on past the first bad row.
    EXPECT_NE(run.err.find("row 3: Login[1]: cannot take"), std::string::npos) << run.err;
}

// Two rows that would write one file are an error naming both, whatever --keep-going says.
TEST_F(Provision, RowsOfOneNameAreAnError) {
    // Row 4's dashed identifier reduces to row 2's, so both would be TKX40G_0000000000C1.ini.
    const std::string table =
        "Identifier,Phone[1]\n0000000000C1,+1\n0000000000C2,+2\n"
        "00-00-00-00-00-C1,+3\n";
    Outcome run = Run(table, "--keep-going");
    // Exit 2 even with --keep-going: a name clash is not a row problem that can be skipped.
    EXPECT_EQ(run.exit, 2);
    EXPECT_NE(run.err.find("rows 2 and 4 would both be written as TKX40G_0000000000C1.ini\n"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(std::filesystem::exists(Out()));

    MaskOff();
    // With the mask off, two distinct identifiers clash on one name.
    run = Run("Identifier\n0000000000C1\n0000000000C2\n");
    EXPECT_EQ(run.exit, 2);
    EXPECT_NE(run.err.find("rows 2 and 3 would both be written as config.ini (the file-name mask "
                           "is off in the program settings, so every configuration is named "
                           "config.ini)"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(std::filesystem::exists(Out()));
    // One row is fine; no row at all is nothing to do, with an empty manifest.
    EXPECT_EQ(Run("Identifier\n0000000000C1\n").exit, 0);
    // A header and a blank line hold no rows.
    run = Run("Identifier\n\n", "--manifest " + dir_ + "/m.csv");
    EXPECT_EQ(run.exit, 0);
    EXPECT_EQ(run.out, "0 written, 0 unchanged\n");
    EXPECT_EQ(tkx::test::ReadFile(dir_ + "/m.csv"), "row,identifier,file,channel_key,sha256\n");
    // config.ini is left from the one-row run with the mask off; the empty run does not remove it.
    EXPECT_TRUE(std::filesystem::exists(Out() + "/config.ini"));
}

// A file that holds the row's configuration stays; one that holds another stops the batch before
// anything is written, unless --force.
TEST_F(Provision, ExistingFilesAreLeftOrReplacedOnlyByForce) {
    // A fixed key in every row means no key is drawn, so a rerun makes the same bytes.
    const std::string key = std::string(64, 'A');
    const std::string table = "Identifier,ChannelKey,Phone[1]\n0000000000D1," + key +
                              ",+1\n0000000000D2," + key + ",+2\n";
    ASSERT_EQ(Run(table).exit, 0);
    const std::string d1 = Out() + "/TKX40G_0000000000D1.ini";
    const std::string d2 = Out() + "/TKX40G_0000000000D2.ini";
    const std::string first = tkx::test::ReadFile(d1);

    // The same table again: files that already hold these bytes are reported unchanged.
    Outcome run = Run(table);
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.out,
              "row 2: unchanged " + d1 + "\nrow 3: unchanged " + d2 + "\n0 written, 2 unchanged\n");

    // d1 now holds other content and d2 is gone.
    tkx::test::WriteFile(d1, "gi-0000000000D1\r\n");
    std::filesystem::remove(d2);
    run = Run(table);
    // Exit 2 with d2 not written: existing files are compared before any write.
    EXPECT_EQ(run.exit, 2);
    EXPECT_NE(run.err.find("row 2: " + d1 + " holds another configuration (--force replaces it)"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(tkx::test::ReadFile(d1), "gi-0000000000D1\r\n");
    EXPECT_FALSE(std::filesystem::exists(d2));

    run = Run(table, "--force");
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.out,
              "row 2: replaced " + d1 + "\nrow 3: written " + d2 + "\n2 written, 0 unchanged\n");
    // --force restores d1 to exactly the first run's bytes.
    EXPECT_EQ(tkx::test::ReadFile(d1), first);
}

// --encrypt writes .cry files that open with their row's FileKey; the same configuration (the
// keys given, not drawn afresh) is recognised under its random filler. The table here is as a
// spreadsheet in a Russian locale saves it: a byte order mark, ";" between cells, CR LF, quotes.
TEST_F(Provision, EncryptedFilesOpenWithTheirRowsKey) {
    const std::string key = std::string(64, 'E');
    // A byte order mark, quoted header and cells, and a doubled quote that stands for one quote in
    // x"y.
    const std::string table =
        "\xEF\xBB\xBF\"FileKey\";Identifier;Login[1];ChannelKey\r\n"
        "key one;0000000000E1;\"Пользователь\";" +
        key + "\r\n\"key two\";0000000000E2;\"x\"\"y\";" + key + "\r\n";
    const std::string manifest = dir_ + "/m.csv";
    Outcome run = Run(table, "--encrypt --manifest " + manifest);
    ASSERT_EQ(run.exit, 0) << run.err;
    const std::string e1 = Out() + "/TKX40G_0000000000E1.cry";
    const std::string e2 = Out() + "/TKX40G_0000000000E2.cry";
    const Outcome one = Ctl("dump --window " + e1 + " --key 'key one'");
    ASSERT_EQ(one.exit, 0) << one.err;
    EXPECT_EQ(SlotText(one.out, "Login[1]"), "Пользователь");
    EXPECT_EQ(SlotText(one.out, "Identifier"), "0000000000E1");
    EXPECT_EQ(Ctl("check " + e1 + " --key 'key one'").exit, 0);
    // The other row's key does not open e1: exit 5.
    EXPECT_EQ(Ctl("dump " + e1 + " --key 'key two'").exit, 5);
    const Outcome two = Ctl("dump " + e2 + " --key 'key two'");
    ASSERT_EQ(two.exit, 0) << two.err;
    EXPECT_NE(two.out.find(R"("slot": "Login[1]", "key": "gl", "command": 11, "index": 1, )"
                           R"("value1": 0, "value2": 0, "text1": "x\"y")"),
              std::string::npos)
        << two.out;
    // id reads the identifier without a key.
    EXPECT_EQ(Ctl("id " + e2).out, "0000-0000-00E2\n");
    const std::vector<std::string> lines = Lines(tkx::test::ReadFile(manifest));
    ASSERT_EQ(lines.size(), 3u);
    // The manifest's fingerprint is of the encrypted bytes as written.
    EXPECT_EQ(Cells(lines[1])[4], tkx::config::Sha256Hex(tkx::test::ReadFile(e1)));

    const std::string bytes = tkx::test::ReadFile(e1);
    run = Run(table, "--encrypt");
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.out,
              "row 2: unchanged " + e1 + "\nrow 3: unchanged " + e2 + "\n0 written, 2 unchanged\n");
    // The rerun leaves the file's bytes untouched.
    EXPECT_EQ(tkx::test::ReadFile(e1), bytes);

    // A FileKey of only spaces counts as blank and is a row problem.
    run = Run("FileKey,Identifier\n   ,0000000000E3\n", "--encrypt");
    EXPECT_EQ(run.exit, 1);
    EXPECT_NE(run.err.find("row 2: FileKey: an encrypted file is keyed with it, and it is blank"),
              std::string::npos)
        << run.err;
}

// An encrypted template is opened with the key options, as any FILE.
TEST_F(Provision, AnEncryptedTemplateOpensWithItsKey) {
    const std::string encrypted = dir_ + "/template.cry";
    // The template is encrypted with key tpl first.
    ASSERT_EQ(Ctl("encrypt " + Template() + " --key tpl -o " + encrypted).exit, 0);
    const std::string table = Make("table.csv", "Identifier\n0000000000A7\n");
    const std::string command =
        "provision " + table + " --template " + encrypted + " --out " + Out();
    // No key gives 2 and a wrong key 5, and neither makes the output folder.
    EXPECT_EQ(Ctl(command).exit, 2);
    EXPECT_EQ(Ctl(command + " --key other").exit, 5);
    EXPECT_FALSE(std::filesystem::exists(Out()));
    // --key - reads the key from standard input, fed here by the pipe.
    const Outcome run = CtlPiped("tpl\n", command + " --key -");
    ASSERT_EQ(run.exit, 0) << run.err;
    const std::string dump = Ctl("dump " + Out() + "/TKX40G_0000000000A7.ini").out;
    EXPECT_EQ(SlotText(dump, "Login[1]"), "Тест");
    EXPECT_EQ(SlotText(dump, "Identifier"), "0000000000A7");
}

// The manifest is its owner's alone even where an older, wider one stood.
TEST_F(Provision, ManifestIsMadeForItsOwnerOnly) {
    const std::string manifest = Make("m.csv", "old");
    ::chmod(manifest.c_str(), 0644);
    // The run must narrow the existing 0644 file to 0600.
    ASSERT_EQ(Run("Identifier\n0000000000F1\n", "--manifest " + manifest).exit, 0);
    struct stat st {};
    ASSERT_EQ(::stat(manifest.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// Every output is looked at before the first file is written: a manifest that cannot be written,
// or that names the table, the template or a file of the batch, stops the batch with nothing
// written (and says so truthfully).
TEST_F(Provision, OutputsAreCheckedBeforeTheFirstFile) {
    // A copy of the template, so a case can name it as the manifest without touching the fixture.
    const std::string table = Make("table.csv", "Identifier\n000000000001\n000000000002\n");
    const std::string copy = Make("template.ini", tkx::test::ReadFile(Template()));
    struct Case {
        std::string manifest;
        std::string err;
    };
    // Each case names something the manifest may not be: a path in a missing folder, a folder, the
    // table, the table through a path with ./ in it, the template, and a file row 3 would write.
    for (const Case& c : std::vector<Case>{
             {dir_ + "/missing/m.csv", "missing/m.csv: No such file or directory"},
             {dir_, "it is a folder or a special file that is never replaced"},
             {table, "--manifest " + table + " names the table; nothing was written"},
             {dir_ + "/./table.csv", "names the table; nothing was written"},
             {copy, "--manifest " + copy + " names the template; nothing was written"},
             {Out() + "/TKX40G_000000000002.ini",
              "row 3 would be written as TKX40G_000000000002.ini, which --manifest names as "
              "well"},
         }) {
        SCOPED_TRACE(c.manifest);
        const Outcome run = Ctl("provision " + table + " --template " + copy + " --out " + Out() +
                                " --manifest " + c.manifest);
        EXPECT_EQ(run.exit, 2);
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(std::filesystem::exists(Out())) << "nothing was written";
        // The table and template are left byte for byte as they were.
        EXPECT_EQ(tkx::test::ReadFile(table), "Identifier\n000000000001\n000000000002\n");
        EXPECT_EQ(tkx::test::ReadFile(copy), tkx::test::ReadFile(Template()));
    }
}

// A cell of a key that the field cannot take is named by its row and field, never shown: the
// messages go to terminals and logs.
TEST_F(Provision, AKeyCellIsNeverShown) {
    // The first secret is 64 characters, 16 + 6 + 42, the length of a key, but not all hex; the
    // second is Cyrillic.
    for (const std::string& secret :
         {std::string("0123456789abcdefSECRET") + std::string(42, '0'), std::string("ключ")}) {
        SCOPED_TRACE(secret);
        const Outcome run = Run("Identifier,ChannelKey\n000000000001," + secret + "\n");
        EXPECT_EQ(run.exit, 1);
        EXPECT_NE(run.err.find("tkx40ctl: row 2: ChannelKey: "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("(not shown: it is a key)"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find(secret), std::string::npos) << run.err;
        // Not even the first four bytes appear; for the Cyrillic secret that is its first two
        // letters in UTF-8.
        EXPECT_EQ(run.err.find(secret.substr(0, 4)), std::string::npos) << run.err;
    }
}

TEST_F(Provision, UsageErrors) {
    struct Case {
        std::string table;
        std::string options;
        std::string err;
    };
    // An empty regular file to pass where --out needs a folder.
    const std::string file = Make("plain-file", "");
    const std::vector<Case> cases{
        {"Identifier,Phone,Server[1]\n", "",
         "column 2 of the header is \"Phone\", which is no field name; the names are: "
         "SmsPassword, FileKey"},
        {"Phone[1],Identifier,Phone[1]\n", "", "columns 1 and 3 of the header both name Phone[1]"},
        {"Identifier\n\"0000\n", "", "table.csv: line 2: a quoted cell is not closed"},
        {"Identifier\n\"00\"00\n", "", "table.csv: line 2: a quoted cell goes on after its"},
        {"", "", "table.csv has no header row of field names"},
        {"Identifier,Login[1]\n1,\xc8\xec\xff\n", "",
         "table.csv: line 2 is not UTF-8 text; save the table as CSV in UTF-8"},
        {"Identifier\n1\n", "--template " + dir_ + "/missing.ini", "cannot read"},
        {"Identifier\n1\n", "--out " + file, "plain-file is not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        const std::string table = Make("table.csv", c.table);
        // The fixture template is added only when the case brings no --template of its own.
        const std::string options = c.options.find("--template") == std::string::npos
                                        ? " --template " + Template() + " " + c.options
                                        : " " + c.options;
        // Likewise the default --out is left off when the case gives one.
        const std::string out =
            c.options.find("--out") == std::string::npos ? " --out " + Out() : "";
        const Outcome run = Ctl("provision " + table + options + out);
        EXPECT_EQ(run.exit, 2);
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        // Usage errors, like the rest, leave no output folder.
        EXPECT_FALSE(std::filesystem::exists(Out()));
    }
    // A table beyond its cap is refused as a table, before any of it is read.
    const std::string huge = Make("huge.csv", "Identifier\n");
    // 64 << 20 is 67108864 bytes, so the file is one byte over the cap; the bytes past the header
    // are zeros from resize_file.
    std::filesystem::resize_file(huge, (std::uintmax_t{64} << 20) + 1);
    const Outcome tooLarge =
        Ctl("provision " + huge + " --template " + Template() + " --out " + Out());
    EXPECT_EQ(tooLarge.exit, 2);
    EXPECT_EQ(tooLarge.err,
              "tkx40ctl: cannot read " + huge +
                  ": larger than 67108864 bytes (64 MiB), the most a table may hold\n");
    // Without --out the command is a usage error.
    const Outcome noOut =
        Ctl("provision " + Make("t.csv", "Identifier\n") + " --template " + Template());
    EXPECT_EQ(noOut.exit, 2);
    EXPECT_NE(noOut.err.find("provision takes one TABLE, --template FILE and --out FOLDER"),
              std::string::npos);
    const Outcome help = Ctl("provision --help");
    EXPECT_EQ(help.exit, 0);
    EXPECT_NE(help.out.find("  --keep-going"), std::string::npos);
    EXPECT_NE(help.out.find("  --manifest OUT"), std::string::npos);
}

}  // namespace
