// Replays in links through the simulator's command line: --replay FILE --link prints the link,
// --replay-link plays it as --replay plays the file, a damaged link is refused as an unreadable
// replay is; and links made by the page's own script play here, as ours read there.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>

#include "support/game_dir.h"

namespace pelzak {
namespace {

using test::GameDir;

struct Outcome {
    int status = -1;
    std::string out, err;
};

// The command's status; its standard output and error in out.txt and err.txt of the folder.
int shell(const std::string& command) {
    const int raw = std::system((command + " >out.txt 2>err.txt </dev/null").c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

Outcome sim(const std::string& arguments, const GameDir& dir) {
    const int status = shell(std::string(PELZAK_SIM_BINARY) + " " + arguments);
    return Outcome{status, dir.read("out.txt"), dir.read("err.txt")};
}

// A shell word holding text that may hold '#' (a comment where a word starts) and any byte.
std::string shell_word(const std::string& text) {
    std::string word = "'";
    for (const char c : text) {
        if (c == '\'')
            word += "'\\''";
        else
            word += c;
    }
    return word + "'";
}

// A game that sets a new best score with a Polish name and changes the options.
const char* const game_script =
    "wait 500\nkey Enter\nwait 3200\nkey Up\nwait 900\nkey Left\nwait 900\nkey Down\n"
    "wait 4000\ntype Żółw\nkey Enter\nwait 500\nkey Down Down Enter\nwait 300\n"
    "key Right\nclick 330 240\nwait 300\nkey Esc\nwait 300\nkey Esc\n";

class LinkedReplays : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.write_settings("Tak", 5, 3, "Ala", -1);
        start = dir.read("pelzak.ini");
        dir.write("game.txt", game_script);
        const Outcome recorded =
            sim("--script game.txt --record r.pzr --trace t1.txt --screen s1.png "
                "--clock 09:15:42.17",
                dir);
        ASSERT_EQ(recorded.status, 0) << recorded.err;
        end = dir.read("pelzak.ini");
        ASSERT_NE(end, start);
        dir.write("pelzak.ini", start);
        const Outcome printed = sim("--replay r.pzr --link", dir);
        ASSERT_EQ(printed.status, 0) << printed.err;
        ASSERT_TRUE(printed.out.starts_with("#r=") && printed.out.ends_with("\n"));
        link = printed.out.substr(0, printed.out.size() - 1);
    }
    GameDir dir;
    std::string start, end, link;
};

TEST_F(LinkedReplays, ALinksRunIsTheFilesRunExactly) {
    const Outcome played =
        sim("--replay-link " + shell_word("https://example.org/pelzak/" + link) +
                " --trace t2.txt --screen s2.png --settings-out end.ini --clock 01:00:00.00",
            dir);
    EXPECT_EQ(played.status, 0) << played.err;
    EXPECT_EQ(dir.read("t2.txt"), dir.read("t1.txt"));
    EXPECT_EQ(dir.read("s2.png"), dir.read("s1.png"));
    EXPECT_EQ(dir.read("end.ini"), end);
    EXPECT_EQ(dir.read("pelzak.ini"), start);  // played on a copy of the folder
}

TEST_F(LinkedReplays, ALinksSummaryIsTheFilesSummary) {
    const Outcome from_file = sim("--replay r.pzr --summary --json", dir);
    ASSERT_EQ(from_file.status, 0) << from_file.err;
    const Outcome from_link = sim("--replay-link " + shell_word(link) + " --summary --json", dir);
    EXPECT_EQ(from_link.status, 0) << from_link.err;
    EXPECT_EQ(from_link.out, from_file.out);
}

// A damaged link is an unreadable replay: status 125, the reason in words, the program not
// started and no file written.
struct BadLink {
    const char* name;
    std::string (*make)(const std::string& good);  // from the good link
    const char* said;
};

void PrintTo(const BadLink& c, std::ostream* os) {
    *os << c.name;
}

class BadLinks : public LinkedReplays, public ::testing::WithParamInterface<BadLink> {};

TEST_P(BadLinks, AreRefusedAsAnUnreadableReplay) {
    const Outcome o = sim("--replay-link " + shell_word(GetParam().make(link)) +
                              " --screen s.png --trace t.txt --settings-out o.ini",
                          dir);
    EXPECT_EQ(o.status, 125);
    EXPECT_EQ(o.err.find("pelzak-sim: "), 0U) << o.err;
    EXPECT_NE(o.err.find(GetParam().said), std::string::npos) << o.err;
    EXPECT_EQ(o.out, "");
    EXPECT_FALSE(dir.exists("s.png") || dir.exists("t.txt") || dir.exists("o.ini"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadLinks,
    ::testing::Values(
        BadLink{"cut_short", [](const std::string& l) { return l.substr(0, l.size() / 2); },
                "replay link: "},
        BadLink{"padded", [](const std::string& l) { return l + "=="; }, "padding"},
        BadLink{"foreign_address",
                [](const std::string&) { return std::string("https://example.org/#level=3"); },
                "does not start with r="},
        // Base64url of raw deflate, but the bytes are no replay.
        BadLink{"not_a_replay", [](const std::string&) { return std::string("#r=y0jNycnnAgA"); },
                "the replay in the link line 1"}),
    [](const auto& info) { return std::string(info.param.name); });

// What the command line refuses before anything runs.
struct BadArguments {
    const char* name;
    const char* arguments;
    const char* said;
};

void PrintTo(const BadArguments& c, std::ostream* os) {
    *os << c.name;
}

class BadLinkArguments : public LinkedReplays,
                         public ::testing::WithParamInterface<BadArguments> {};

TEST_P(BadLinkArguments, ExitWith125AndPrintNothing) {
    const Outcome o = sim(GetParam().arguments, dir);
    EXPECT_EQ(o.status, 125);
    EXPECT_NE(o.err.find(GetParam().said), std::string::npos) << o.err;
    EXPECT_EQ(o.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadLinkArguments,
    ::testing::Values(
        BadArguments{"link_without_replay", "--script game.txt --link", "--link goes with"},
        BadArguments{"link_with_files", "--replay r.pzr --link --screen s.png",
                     "goes with no other output"},
        BadArguments{"link_with_summary", "--replay r.pzr --link --summary",
                     "goes with no other output"},
        BadArguments{"replay_link_with_replay", "--replay r.pzr --replay-link '#r=AA'",
                     "choose one"},
        BadArguments{"replay_link_with_script", "--script game.txt --replay-link '#r=AA'",
                     "choose one"},
        BadArguments{"link_of_no_replay", "--replay game.txt --link", "replay game.txt line 1"},
        BadArguments{"link_of_missing_file", "--replay gone.pzr --link",
                     "cannot read the replay gone.pzr"}),
    [](const auto& info) { return std::string(info.param.name); });

// The page's script (web/page/replay_link.js) in Node.js: "encode FILE" prints the link it
// makes of a replay file, "decode LINK" the bytes it reads from a link.
const char* const page_script =
    "const [url, action, arg] = process.argv.slice(1);"
    "const link = await import(url);"
    "if (action === 'encode') {"
    "  const fs = await import('fs');"
    "  process.stdout.write(await link.encodeFragment(fs.readFileSync(arg)));"
    "} else {"
    "  const got = await link.decodeFragment(arg.slice(link.linkPrefix.length));"
    "  if (got.error) { console.error(got.error); process.exit(1); }"
    "  process.stdout.write(got.bytes);"
    "}";

int run_page_script(const std::string& action, const std::string& argument) {
#ifdef PELZAK_NODE
    return shell(std::string(PELZAK_NODE) + " --input-type=module -e " + shell_word(page_script) +
                 " " + shell_word("file://" PELZAK_SOURCE_DIR "/web/page/replay_link.js") + " " +
                 action + " " + shell_word(argument));
#else
    (void)action;
    (void)argument;
    return -1;
#endif
}

bool have_node() {
#ifdef PELZAK_NODE
    return true;
#else
    return false;
#endif
}

TEST_F(LinkedReplays, ThePagesLinkPlaysHere) {
    if (!have_node()) GTEST_SKIP() << "no Node.js to run the page's script";
    ASSERT_EQ(run_page_script("encode", dir.path() + "/r.pzr"), 0) << dir.read("err.txt");
    const std::string page_link = dir.read("out.txt");
    ASSERT_TRUE(page_link.starts_with("#r=")) << page_link;
    const Outcome played = sim("--replay-link " + shell_word(page_link) + " --trace t2.txt", dir);
    EXPECT_EQ(played.status, 0) << played.err;
    EXPECT_EQ(dir.read("t2.txt"), dir.read("t1.txt"));
}

TEST_F(LinkedReplays, OurLinkReadsInThePage) {
    if (!have_node()) GTEST_SKIP() << "no Node.js to run the page's script";
    ASSERT_EQ(run_page_script("decode", link), 0) << dir.read("err.txt");
    EXPECT_EQ(dir.read("out.txt"), dir.read("r.pzr"));
}

}  // namespace
}  // namespace pelzak
