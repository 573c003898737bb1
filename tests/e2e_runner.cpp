// Runs the built programs against a table of cases, one case a line:
//
//   [>full | >closed] [>memory=SIZE] [>slow=SECONDS] PROGRAM ARGUMENT... STDIN STDOUT STDERR STATUS
//
// A word is bare (no blank, no quote) or a double-quoted text with the escapes
// \n \t \r \0 \\ \" and \xHH. STDIN, STDOUT and STDERR are texts built from parts
// joined by '+': a quoted text, optionally repeated as "..."*N, or @PATH, the bytes
// of a file below the source folder; a quoted ARGUMENT may be built the same way (CTest runs the
// tables in the source folder, so a file named as an ARGUMENT is named as below it). STDOUT and
// STDERR may instead be * (not compared) or ~"REGEX" (the whole text must match). ">full" runs the
// program with standard output on /dev/full, ">closed" with standard output closed.
// ">memory=SIZE" (a number with K, M or G) limits the program's address space
// (RLIMIT_AS) to SIZE bytes; --no-memory-limits skips those cases, for builds whose
// sanitizers need more address space than any such limit. ">slow=SECONDS" gives the program
// its standard input through a pipe that stays empty for that many seconds, as a
// roster typed in or a slow pipe would. Lines that are empty or
// start with # are comments.
//
// Usage: e2e_runner --bin DIR --root DIR [--no-memory-limits] FILE...
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct expectation {
    enum { exact, any, pattern } kind = exact;
    std::string text;
};

struct test_case {
    std::string where;              // file:line
    std::string stdout_target;      // "", "full" or "closed"
    rlim_t memory = RLIM_INFINITY;  // the limit of the program's address space
    unsigned slow = 0;              // seconds before standard input arrives
    std::vector<std::string> command;
    std::string stdin_text;
    expectation out, err;
    int status = 0;
};

struct run_result {
    std::string out, err;
    int status = 0;  // exit status, or -signal when killed
};

[[noreturn]] void die(const std::string& what)
{
    std::cerr << "e2e_runner: " << what << '\n';
    std::exit(2);
}

std::string read_file(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        die("cannot read " + path);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Splits a case line into raw words; quoted texts keep their quotes and escapes.
std::vector<std::string> split_words(const std::string& line, const std::string& where)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        std::string word;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            if (line[i] == '"') {
                word += line[i++];
                while (i < line.size() && line[i] != '"') {
                    if (line[i] == '\\' && i + 1 < line.size())
                        word += line[i++];
                    word += line[i++];
                }
                if (i == line.size())
                    die(where + ": unterminated quote");
            }
            word += line[i++];
        }
        words.push_back(word);
    }
    return words;
}

// Decodes the quoted text that starts at word[at]; moves at past the closing quote.
std::string unquote(const std::string& word, std::size_t& at, const std::string& where)
{
    std::string text;
    ++at;  // opening quote
    while (word[at] != '"') {
        char c = word[at++];
        if (c != '\\') {
            text += c;
            continue;
        }
        char e = word[at++];
        switch (e) {
        case 'n': text += '\n'; break;
        case 't': text += '\t'; break;
        case 'r': text += '\r'; break;
        case '0': text += '\0'; break;
        case '\\': text += '\\'; break;
        case '"': text += '"'; break;
        case 'x': {
            int hi = hex_digit(word[at]), lo = hex_digit(word[at + 1]);
            if (hi < 0 || lo < 0)
                die(where + ": bad \\x escape");
            text += static_cast<char>(hi * 16 + lo);
            at += 2;
            break;
        }
        default: die(where + ": unknown escape \\" + std::string(1, e));
        }
    }
    ++at;  // closing quote
    return text;
}

std::string data_text(const std::string& word, const std::string& root, const std::string& where)
{
    std::string text;
    std::size_t at = 0;
    for (;;) {
        if (word[at] == '@') {
            std::size_t end = word.find('+', at);
            if (end == std::string::npos)
                end = word.size();
            text += read_file(root + "/" + word.substr(at + 1, end - at - 1));
            at = end;
        } else if (word[at] == '"') {
            std::string part = unquote(word, at, where);
            std::size_t times = 1;
            if (at < word.size() && word[at] == '*') {
                std::size_t digits = 0;
                times = std::stoul(word.substr(at + 1), &digits);
                at += 1 + digits;
            }
            for (std::size_t k = 0; k < times; ++k)
                text += part;
        } else {
            die(where + ": a text must be quoted or @PATH: " + word);
        }
        if (at == word.size())
            return text;
        if (word[at] != '+')
            die(where + ": parts of a text are joined by +: " + word);
        ++at;
    }
}

// A command word is bare, or a quoted text as for the data (repetition allowed).
std::string command_word(const std::string& word, const std::string& root, const std::string& where)
{
    if (word.empty() || word[0] != '"')
        return word;
    return data_text(word, root, where);
}

expectation expected_text(const std::string& word, const std::string& root,
                          const std::string& where)
{
    if (word == "*")
        return {expectation::any, ""};
    if (word[0] == '~')
        return {expectation::pattern, data_text(word.substr(1), root, where)};
    return {expectation::exact, data_text(word, root, where)};
}

// A size such as 1G, 512M or 4096.
rlim_t memory_size(const std::string& text, const std::string& where)
{
    std::size_t digits = 0;
    unsigned long long size = 0;
    try {
        size = std::stoull(text, &digits);
    } catch (const std::exception&) {
        die(where + ": bad memory size " + text);
    }
    const std::string unit = text.substr(digits);
    const unsigned shift = unit == "K"    ? 10
                           : unit == "M"  ? 20
                           : unit == "G"  ? 30
                           : unit.empty() ? 0
                                          : 64;
    if (shift == 64)
        die(where + ": bad memory size " + text);
    return static_cast<rlim_t>(size << shift);
}

std::vector<test_case> read_cases(const std::string& path, const std::string& root)
{
    std::vector<test_case> cases;
    std::istringstream lines(read_file(path));
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::string where = path + ":" + std::to_string(number);
        std::vector<std::string> words = split_words(line, where);
        if (words.empty() || words[0][0] == '#')
            continue;
        test_case c;
        c.where = where;
        std::size_t first = 0;
        if (words[0] == ">full" || words[0] == ">closed")
            c.stdout_target = words[first++].substr(1);
        if (first < words.size() && words[first].rfind(">memory=", 0) == 0)
            c.memory = memory_size(words[first++].substr(8), where);
        if (first < words.size() && words[first].rfind(">slow=", 0) == 0)
            c.slow = static_cast<unsigned>(std::stoul(words[first++].substr(6)));
        if (words.size() < first + 5)
            die(where + ": a case needs a program, stdin, stdout, stderr and a status");
        std::size_t data = words.size() - 4;
        for (std::size_t k = first; k < data; ++k)
            c.command.push_back(command_word(words[k], root, where));
        c.stdin_text = data_text(words[data], root, where);
        c.out = expected_text(words[data + 1], root, where);
        c.err = expected_text(words[data + 2], root, where);
        c.status = std::stoi(words[data + 3]);
        cases.push_back(c);
    }
    return cases;
}

// A temporary file that holds `contents`, opened for reading and writing.
int temporary_file(const std::string& contents)
{
    char name[] = "/tmp/e2e_runner.XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0)
        die("cannot make a temporary file");
    unlink(name);
    std::size_t done = 0;
    while (done < contents.size()) {
        ssize_t wrote = write(fd, contents.data() + done, contents.size() - done);
        if (wrote <= 0)
            die("cannot write a temporary file");
        done += static_cast<std::size_t>(wrote);
    }
    lseek(fd, 0, SEEK_SET);
    return fd;
}

std::string file_contents(int fd)
{
    std::string text;
    lseek(fd, 0, SEEK_SET);
    char buf[65536];
    ssize_t got;
    while ((got = read(fd, buf, sizeof buf)) > 0)
        text.append(buf, static_cast<std::size_t>(got));
    close(fd);
    return text;
}

// In the child, between fork and exec: standard streams and the memory limit.
// Only calls that are safe after fork; a failure shows as exit status 127.
[[noreturn]] void start_program(const test_case& c, const char* program, char** argv, int in,
                                int out, int err)
{
    bool ready = dup2(in, 0) == 0 && dup2(err, 2) == 2;
    if (c.stdout_target == "full") {
        int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
        ready = ready && full >= 0 && dup2(full, 1) == 1;
    } else if (c.stdout_target == "closed") {
        close(1);
    } else {
        ready = ready && dup2(out, 1) == 1;
    }
    if (c.memory != RLIM_INFINITY) {
        const rlimit limit{c.memory, c.memory};
        ready = ready && setrlimit(RLIMIT_AS, &limit) == 0;
    }
    std::signal(SIGPIPE, SIG_DFL);
    if (ready)
        execve(program, argv, environ);
    _exit(127);
}

// Writes the text into the pipe after the case's delay, then closes it.
void feed_slowly(const test_case& c, int pipe_end)
{
    sleep(c.slow);
    std::size_t done = 0;
    while (done < c.stdin_text.size()) {
        ssize_t wrote = write(pipe_end, c.stdin_text.data() + done, c.stdin_text.size() - done);
        if (wrote <= 0)
            break;  // the program left without reading it all
        done += static_cast<std::size_t>(wrote);
    }
    close(pipe_end);
}

run_result run(const test_case& c, const std::string& bin)
{
    int feed = -1;
    int in = -1;
    if (c.slow > 0) {
        int ends[2];
        if (pipe(ends) != 0)
            die("cannot make a pipe");
        in = ends[0];
        feed = ends[1];
        fcntl(feed, F_SETFD, FD_CLOEXEC);
    } else {
        in = temporary_file(c.stdin_text);
    }
    int out = temporary_file(""), err = temporary_file("");
    for (int fd : {in, out, err})
        fcntl(fd, F_SETFD, FD_CLOEXEC);

    std::string program = bin + "/" + c.command[0];
    std::vector<char*> argv;
    for (const std::string& word : c.command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    std::cout.flush();
    pid_t pid = fork();
    if (pid < 0)
        die("cannot run " + program);
    if (pid == 0)
        start_program(c, program.c_str(), argv.data(), in, out, err);
    if (feed >= 0) {
        close(in);
        in = -1;
        feed_slowly(c, feed);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (in >= 0)
        close(in);
    run_result r;
    r.out = file_contents(out);
    r.err = file_contents(err);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    return r;
}

std::string shown(const std::string& text)
{
    constexpr std::size_t most = 2000;
    std::string s = "\"";
    for (std::size_t i = 0; i < text.size() && i < most; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n')
            s += "\\n";
        else if (c == '\t')
            s += "\\t";
        else if (c == '\r')
            s += "\\r";
        else if (c == '\\' || c == '"')
            s += std::string("\\") + static_cast<char>(c);
        else if (c < 32 || c >= 127) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            s += hex;
        } else
            s += static_cast<char>(c);
    }
    s += "\"";
    if (text.size() > most)
        s += " (" + std::to_string(text.size()) + " bytes in all)";
    return s;
}

bool matches(const expectation& e, const std::string& actual)
{
    switch (e.kind) {
    case expectation::any: return true;
    case expectation::pattern: return std::regex_match(actual, std::regex(e.text));
    case expectation::exact: break;
    }
    return e.text == actual;
}

}  // namespace

int main(int argc, char** argv)
{
    // A program that leaves before a slow input arrives closes the pipe under it.
    std::signal(SIGPIPE, SIG_IGN);
    std::string bin, root;
    bool memory_limits = true;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i];
        if (word == "--bin" && i + 1 < argc)
            bin = argv[++i];
        else if (word == "--root" && i + 1 < argc)
            root = argv[++i];
        else if (word == "--no-memory-limits")
            memory_limits = false;
        else
            files.push_back(word);
    }
    if (bin.empty() || root.empty() || files.empty())
        die("usage: e2e_runner --bin DIR --root DIR [--no-memory-limits] FILE...");

    int total = 0, failed = 0, skipped = 0;
    for (const std::string& file : files) {
        for (const test_case& c : read_cases(file, root)) {
            if (c.memory != RLIM_INFINITY && !memory_limits) {
                ++skipped;
                continue;
            }
            ++total;
            run_result r = run(c, bin);
            bool ok = matches(c.out, r.out) && matches(c.err, r.err) && r.status == c.status;
            if (ok)
                continue;
            ++failed;
            std::string command;
            for (const std::string& word : c.command)
                command += (command.empty() ? "" : " ") + shown(word);
            std::cout << c.where << ": FAILED " << command << '\n'
                      << "  status   " << r.status << " (expected " << c.status << ")\n";
            if (!matches(c.out, r.out))
                std::cout << "  stdout   " << shown(r.out) << "\n  expected " << shown(c.out.text)
                          << '\n';
            if (!matches(c.err, r.err))
                std::cout << "  stderr   " << shown(r.err) << "\n  expected " << shown(c.err.text)
                          << '\n';
        }
    }
    std::cout << total << " cases, " << failed << " failed";
    if (skipped > 0)
        std::cout << ", " << skipped << " skipped: they limit memory";
    std::cout << '\n';
    return failed == 0 ? 0 : 1;
}
