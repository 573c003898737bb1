// The example transcripts of the README and the manual pages, run: a line that
// starts with "$ " is a command (with the lines of its here-document, if any), the
// lines after it up to the next command are what it shows on the terminal,
// standard output and standard error together. Seconds in the reports of pairopt
// vary and are compared as "T.TT seconds"; a manual page cannot end a line with a
// blank, so there the blanks at the ends of lines are not compared. A transcript
// marked illustrative, for the random tries of pairseat, is run but its output is
// not compared. The transcripts of one document run in turn in one folder, so that
// a file one of them writes is there for the next; the bundled examples/ are there
// too.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/programs/numbered_output.h"

namespace {

struct command {
    std::string text;   // the shell command, here-document included
    std::string shown;  // what the document shows it writing
    bool illustrative = false;
    int line = 0;  // where it stands in the document
};

// The lines that follow a here-document's "<<'END'" or "<<END", up to END.
std::string heredoc_end(const std::string& text)
{
    static const std::regex opening("<<-?'?([A-Za-z_]+)'?");
    std::smatch m;
    return std::regex_search(text, m, opening) ? m[1].str() : "";
}

// The commands of one transcript, its lines as the reader sees them.
void add_transcript(const std::vector<std::string>& lines, int first_line, bool illustrative,
                    std::vector<command>& commands)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].starts_with("$ ")) {
            if (commands.empty() || commands.back().line < first_line)
                return;  // a block of lines without a command first: not a transcript
            commands.back().shown += lines[i] + "\n";
            continue;
        }
        command c{lines[i].substr(2) + "\n", "", illustrative, first_line + static_cast<int>(i)};
        const std::string end = heredoc_end(c.text);
        while (!end.empty() && ++i < lines.size()) {
            c.text += lines[i] + "\n";
            if (lines[i] == end)
                break;
        }
        commands.push_back(c);
    }
}

// Fenced blocks of the README; "<!-- illustrative ... -->" on the line before the
// fence marks one.
std::vector<command> readme_commands(const std::string& text)
{
    std::vector<command> commands;
    std::istringstream in(text);
    std::vector<std::string> block;
    std::string line, before;
    bool inside = false, illustrative = false;
    int number = 0, first = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.starts_with("```")) {
            if (inside)
                add_transcript(block, first, illustrative, commands);
            else
                illustrative = before.starts_with("<!-- illustrative");
            inside = !inside;
            block.clear();
            first = number + 1;
        } else if (inside) {
            block.push_back(line);
        }
        before = line;
    }
    return commands;
}

// The text of a line of a manual page in no-fill mode, its escapes undone.
std::string roff_text(std::string line)
{
    static const std::regex escapes("\\\\-|\\\\e|\\\\&");
    std::string text;
    std::sregex_token_iterator part(line.begin(), line.end(), escapes, {-1, 0});
    for (; part != std::sregex_token_iterator(); ++part) {
        const std::string p = *part;
        text += p == "\\-" ? "-" : p == "\\e" ? "\\" : p == "\\&" ? "" : p;
    }
    return text;
}

// The .nf ... .fi blocks of a manual page; a comment ".\" illustrative ..." as
// the first line of the block marks one.
std::vector<command> page_commands(const std::string& text)
{
    std::vector<command> commands;
    std::istringstream in(text);
    std::vector<std::string> block;
    std::string line;
    bool inside = false, illustrative = false;
    int number = 0, first = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line == ".nf") {
            inside = true;
            illustrative = false;
            block.clear();
            first = number + 1;
        } else if (line == ".fi" && inside) {
            add_transcript(block, first, illustrative, commands);
            inside = false;
        } else if (inside && line.starts_with(".\\\" illustrative")) {
            illustrative = true;
            ++first;
        } else if (inside) {
            block.push_back(roff_text(line));
        }
    }
    return commands;
}

// pairopt's report without the lines that vary with its threads: which better
// numberings come first, and the bounds raised on the way. The start line, the last
// Score line before the verdict and the verdict stay. With separation levels a
// Score line gives each level after the first as ", NAME R/S".
std::string steady_lines(const std::string& text)
{
    static const std::regex raised("Lower bound [0-9]+/[0-9]+ after T\\.TT seconds");
    static const std::regex better("Score [0-9]+/[0-9]+(, .+ [0-9]+/[0-9]+)* after T\\.TT seconds");
    std::istringstream lines(text);
    std::vector<std::string> kept;
    for (std::string line; std::getline(lines, line);) {
        if (std::regex_match(line, raised))
            continue;
        if (std::regex_match(line, better) && !kept.empty() &&
            std::regex_match(kept.back(), better))
            kept.pop_back();
        kept.push_back(line);
    }
    std::string out;
    for (const std::string& line : kept)
        out += line + "\n";
    return text.ends_with('\n') || text.empty() ? out : out.substr(0, out.size() - 1);
}

std::string masked(const std::string& text, bool page)
{
    static const std::regex seconds("[0-9]+\\.[0-9][0-9] seconds");
    static const std::regex line_end_blanks(" +\n");
    const std::string timeless = steady_lines(std::regex_replace(text, seconds, "T.TT seconds"));
    return page ? std::regex_replace(timeless, line_end_blanks, "\n") : timeless;
}

// Runs the command in folder with the built programs first on the path; returns
// what it wrote on standard output and standard error, and its status.
std::string run_in(const std::filesystem::path& folder, const std::string& text, int& status)
{
    std::ofstream(folder / "command.sh") << text;
    const std::string shell = "cd '" + folder.string() + "' && PATH='" PROGRAM_DIR "':\"$PATH\" " +
                              "sh ./command.sh 2>&1";
    std::FILE* pipe = popen(shell.c_str(), "r");
    std::string shown;
    char buf[4096];
    for (std::size_t got; (got = std::fread(buf, 1, sizeof buf, pipe)) > 0;)
        shown.append(buf, got);
    status = pclose(pipe);
    return shown;
}

void check_document(const std::string& path, const std::vector<command>& commands, bool page)
{
    ASSERT_FALSE(commands.empty()) << path << " has no transcript";
    char name[] = "/tmp/docs_test.XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    const std::filesystem::path folder = name;
    std::filesystem::create_directory_symlink(std::string(SOURCE_DIR) + "/examples",
                                              folder / "examples");
    for (const command& c : commands) {
        SCOPED_TRACE(path + ":" + std::to_string(c.line) + ": $ " + c.text);
        int status = 0;
        const std::string shown = run_in(folder, c.text, status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
        if (!c.illustrative) {
            EXPECT_EQ(masked(shown, page), masked(c.shown, page));
        }
    }
    std::filesystem::remove_all(folder);
}

}  // namespace

TEST(Docs, TheReadmeTranscriptsShowWhatTheProgramsWrite)
{
    check_document("README.md", readme_commands(source_file("README.md")), false);
}

TEST(Docs, TheManualPageTranscriptsShowWhatTheProgramsWrite)
{
    for (const char* page :
         {"fullrota", "tworota", "baserota", "pairseat", "pairopt", "pairsheet"}) {
        const std::string path = std::string("man/") + page + ".1";
        check_document(path, page_commands(source_file(path)), true);
    }
}

TEST(Docs, TranscriptsAreReadWithTheirHereDocumentsAndMarks)
{
    const std::vector<command> found = readme_commands("text\n"
                                                       "```\n"
                                                       "$ cat <<'END' | wc -l\n"
                                                       "a\n"
                                                       "END\n"
                                                       "1\n"
                                                       "$ true\n"
                                                       "```\n"
                                                       "<!-- illustrative: random -->\n"
                                                       "```\n"
                                                       "$ date\n"
                                                       "Thu\n"
                                                       "```\n"
                                                       "```\n"
                                                       "make test\n"
                                                       "```\n");
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].text, "cat <<'END' | wc -l\na\nEND\n");
    EXPECT_EQ(found[0].shown, "1\n");
    EXPECT_EQ(found[1].shown, "");
    EXPECT_FALSE(found[1].illustrative);
    EXPECT_TRUE(found[2].illustrative);
    const std::vector<command> page =
        page_commands(".nf\n.\\\" illustrative\n$ echo a\\-b\na\\-b\n.fi\n.nf\nplain\n.fi\n");
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0].text, "echo a-b\n");
    EXPECT_EQ(page[0].shown, "a-b\n");
    EXPECT_TRUE(page[0].illustrative);
}
