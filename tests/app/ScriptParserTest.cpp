#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Script.h"

namespace stampede::scenario {
namespace {

std::vector<std::string> texts(const LineTokens& tokens) {
    std::vector<std::string> result;
    for (const auto& token : tokens.tokens) result.push_back(token.text);
    return result;
}

TEST(ScriptTokenizer, SplitsWordsStringsAndComments) {
    const LineTokens tokens =
        tokenizeLine("\texpect  text \"Menu \\\"A\\\" \\\\ B\" == \"x # y\"  # a comment\r");
    ASSERT_FALSE(tokens.error) << *tokens.error;
    EXPECT_EQ(texts(tokens), (std::vector<std::string>{"expect", "text", "Menu \"A\" \\ B", "==", "x # y"}));
    EXPECT_FALSE(tokens.tokens[1].quoted);
    EXPECT_TRUE(tokens.tokens[2].quoted);
    // The raw form is what was written, so a query is echoed back as typed.
    EXPECT_EQ(tokens.tokens[2].raw, "\"Menu \\\"A\\\" \\\\ B\"");
    EXPECT_TRUE(tokenizeLine("   # only a comment").tokens.empty());
    EXPECT_TRUE(tokenizeLine("").tokens.empty());
    // An empty string is a word of its own.
    EXPECT_EQ(texts(tokenizeLine("log \"\"")), (std::vector<std::string>{"log", ""}));
}

struct BadLine {
    const char* line;
    const char* message;  // a part of the error
};

class ScriptTokenizerErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptTokenizerErrors, ReportsWhatIsWrong) {
    const LineTokens tokens = tokenizeLine(GetParam().line);
    ASSERT_TRUE(tokens.error) << GetParam().line;
    EXPECT_NE(tokens.error->find(GetParam().message), std::string::npos) << *tokens.error;
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptTokenizerErrors,
                         ::testing::Values(BadLine{"log \"never closed",
                                                   "unterminated string starting at column 5"},
                                           BadLine{"log \"ends in a backslash\\", "unterminated string"},
                                           BadLine{"log \"a\\nb\"", "unknown escape \\n"},
                                           BadLine{"log ab\"c\"", "a quote inside a word"},
                                           BadLine{"log \"a\"b", "must be followed by a space"},
                                           BadLine{"log a\x01z", "control character 0x01"},
                                           BadLine{"log \"a\x7f\"", "control character 0x7f"},
                                           BadLine{"wait 1 # note\x1b[2J", "0x1b in a comment at column 14"},
                                           BadLine{"# \x07", "0x07 in a comment"}));

struct ErrorCase {
    const char* script;
    int line;
    const char* message;  // a part of the error
};

class ScriptParserErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ScriptParserErrors, NamesTheLineAndTheProblem) {
    const ParseResult result = parseScript(GetParam().script, "case.txt");
    ASSERT_TRUE(result.error) << GetParam().script;
    EXPECT_EQ(result.error->line, GetParam().line);
    EXPECT_NE(result.error->message.find(GetParam().message), std::string::npos) << result.error->message;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ScriptParserErrors,
    ::testing::Values(
        ErrorCase{"# setup\n\nwait 1\njump 3\n", 4, "unknown command jump"},
        ErrorCase{"\"wait\" 1\n", 1, "must not be quoted"},
        ErrorCase{"wait\n", 1, "wait takes 1 argument, got 0"},
        ErrorCase{"wait 1 2\n", 1, "wait takes 1 argument, got 2"},
        ErrorCase{"wait soon\n", 1, "SECONDS must be a number, got soon"},
        ErrorCase{"wait -1\n", 1, "wait takes 0 to"}, ErrorCase{"wait nan\n", 1, "must be a number"},
        ErrorCase{"wait 1e300\n", 1, "wait takes 0 to"},
        ErrorCase{"frames 1.5\n", 1, "N must be a whole number"},
        ErrorCase{"frames 99999999999999999999\n", 1, "N must be a whole number"},
        ErrorCase{"key Space sideways\n", 1, "key expects down|up, got sideways"},
        ErrorCase{"key Spacebar down\n", 1, "unknown key Spacebar (keys go by their names"},
        ErrorCase{"key space down\n", 1, "unknown key space"},
        ErrorCase{"key \"\" down\n", 1, "unknown key \"\""},
        ErrorCase{"button 7 down\n", 1, "button expects 0|1|2"},
        ErrorCase{"app sleep\n", 1, "app expects pause|resume"},
        ErrorCase{"network wifi\n", 1, "network expects none|carrier|lan"},
        ErrorCase{"ad dismiss\n", 1, "ad expects close|reward|complete|skip"},
        ErrorCase{"scroll Bar/Handle high\n", 1, "VALUE must be a number"},
        ErrorCase{"enable PauseOverlay Nobody off\n", 1, "unknown class Nobody"},
        ErrorCase{"enable PauseOverlay PauseController maybe\n", 1, "expects on|off, got maybe"},
        ErrorCase{"enable PauseOverlay\n", 1, "enable takes 3 arguments, got 1"},
        ErrorCase{"axis \"Mouse X\" 2\n", 1, "\"Mouse X\" follows the pointer's motion: use pointer"},
        ErrorCase{"axis \"Mouse Y\" -1\n", 1, "use pointer DX DY"},
        ErrorCase{"autopilot fly\n", 1, "autopilot expects on|off|drive, got fly"}));

INSTANTIATE_TEST_SUITE_P(
    RegistryNames, ScriptParserErrors,
    ::testing::Values(
        ErrorCase{"call Nobody.Run\n", 1, "unknown class Nobody"},
        ErrorCase{"call GameController.Fly\n", 1, "GameController has no operation Fly"},
        ErrorCase{"call GameController\n", 1, "expected Class.Operation, got GameController"},
        ErrorCase{"call GameController.GameStart 1\n", 1, "takes 0 arguments, got 1"},
        ErrorCase{"call LoadingController.display\n", 1, "takes 1 argument (Scenes), got 0"},
        ErrorCase{"call DataController.AddCoins many\n", 1,
                  "argument 1 of DataController.AddCoins must be an int"},
        ErrorCase{"call DataController.AddCoins 2.5\n", 1, "must be an int"},
        ErrorCase{"call DataController.AddCoins 3000000000\n", 1, "must be an int"},
        ErrorCase{"call DataController.AddCoins \"5\"\n", 1, "must be an int"},
        ErrorCase{"call LoadingController.display \"Gameplay\"\n", 1, "must be a member of Scenes"},
        ErrorCase{"expect get GameController.speed == 1\n", 1, "GameController has no field speed"},
        ErrorCase{"expect get GameController._gameStatus[x] == 1\n", 1, "the index in"},
        ErrorCase{"expect raised GameController.gameWon == 1\n", 1,
                  "GameController has no static event gameWon"},
        ErrorCase{"print get Nobody.x\n", 1, "unknown class Nobody"}));

INSTANTIATE_TEST_SUITE_P(
    Expectations, ScriptParserErrors,
    ::testing::Values(ErrorCase{"expect weather == sunny\n", 1, "unknown query weather"},
                      ErrorCase{"expect\n", 1, "missing query"},
                      ErrorCase{"expect scene Splash\n", 1, "expected an operator"},
                      ErrorCase{"expect scene ==\n", 1, "missing the value"},
                      ErrorCase{"expect scene == Main menu\n", 1, "unexpected menu after the value"},
                      ErrorCase{"expect text == \"x\"\n", 1, "text takes 1 argument"},
                      ErrorCase{"expect time > soon\n", 1, "> compares numbers, got soon"},
                      ErrorCase{"expect time <= \"3\"\n", 1, "<= compares numbers"},
                      ErrorCase{"expect scene \"==\" Splash\n", 1, "expected an operator"},
                      ErrorCase{"expect sdk admob interstitial.fly == 1\n", 1,
                                "unknown admob operation interstitial.fly"},
                      ErrorCase{"expect sdk unity load == 1\n", 1, "sdk expects admob or pelora"},
                      ErrorCase{"print scene now\n", 1, "unexpected now after the query scene"}));

INSTANTIATE_TEST_SUITE_P(
    AdNetworks, ScriptParserErrors,
    ::testing::Values(ErrorCase{"ads admob IntersitialHighId\n", 1, "ads takes at least 3 arguments"},
                      ErrorCase{"ads unity * fill\n", 1, "ads expects admob|pelora"},
                      ErrorCase{"ads admob * sometimes\n", 1,
                                "expected fill, nofill, error CODE or showfail"},
                      ErrorCase{"ads admob * error\n", 1, "needs a numeric error code"},
                      ErrorCase{"ads admob * fill latency -2\n", 1, "latency"},
                      ErrorCase{"ads admob init fail\n", 1, "ads admob init expects ok or never"},
                      ErrorCase{"ads pelora init never\n", 1, "ads pelora init expects ok or fail"}));

TEST(ScriptParser, RejectsAnOverLongLineWithItsNumber) {
    const std::string script =
        "wait 1\n" + std::string("log ") + std::string(kMaxLineLength, 'x') + "\nwait 1\n";
    const ParseResult result = parseScript(script, "long.txt");
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->line, 2);
    EXPECT_NE(result.error->message.find("line is too long"), std::string::npos);
    // Exactly at the limit is still a line.
    const std::string atLimit = "print log \"" + std::string(kMaxLineLength - 12, 'x') + "\"";
    ASSERT_EQ(atLimit.size(), kMaxLineLength);
    EXPECT_FALSE(parseScript(atLimit, "limit.txt").error);
    // So is one ending in CR LF: the line ending does not count.
    const ParseResult crlf = parseScript("wait 1\r\n" + atLimit + "\r\nwait 1\r\n", "crlf.txt");
    ASSERT_FALSE(crlf.error) << crlf.error->message;
    EXPECT_EQ(crlf.script.commands.size(), 3u);
}

TEST(ScriptParser, SkipsAByteOrderMarkAtTheStartOnly) {
    const ParseResult marked = parseScript("\xEF\xBB\xBFwait 1\nkey W down\n", "bom.txt");
    ASSERT_FALSE(marked.error) << marked.error->message;
    ASSERT_EQ(marked.script.commands.size(), 2u);
    EXPECT_EQ(marked.script.commands[0].word(), "wait");
    EXPECT_EQ(marked.script.commands[1].line, 2);
    // Anywhere else it is a stray character.
    const ParseResult later = parseScript("wait 1\n\xEF\xBB\xBFwait 1\n", "bom.txt");
    ASSERT_TRUE(later.error);
    EXPECT_EQ(later.error->line, 2);
}

// Commands are kept as their lines, so a long script costs its text and a
// few bytes a command; past the cap it is refused with the line.
TEST(ScriptParser, CapsTheNumberOfCommands) {
    const std::string script = "# generated\nwait 0\nwait 0\n\nwait 0\n";
    const ParseResult full = parseScript(script, "full.txt", 3);
    ASSERT_FALSE(full.error) << full.error->message;
    ASSERT_EQ(full.script.commands.size(), 3u);
    EXPECT_EQ(full.script.commands[2].line, 5);

    const ParseResult over = parseScript(script + "# one too many\nwait 0\n", "over.txt", 3);
    ASSERT_TRUE(over.error);
    EXPECT_EQ(over.error->line, 7);
    EXPECT_EQ(over.error->message, "the script has more than 3 commands; split it into several");
    EXPECT_EQ(kMaxCommands, 1'000'000u);
}

TEST(ScriptParser, ReadsEveryCommandOfAScenario) {
    const ParseResult result = parseScript(
        "ads admob IntersitialHighId error 2 latency 1.5\n"
        "ads pelora init fail\n"
        "network carrier\n"
        "wait 7.5\n"
        "call LoadingController.display Gameplay\n"
        "call DataController.AddCoins -20\n"
        "click \"MenuCanvas/Home/Play Button\"\n"
        "key Space down\n"
        "axis Horizontal -0.5\n"
        "pointer 3 -4\n"
        "frames 30\n"
        "expect sdk admob interstitial.load IntersitialHighId >= 1\n"
        "expect sdk admob initialize == 1\n"
        "print sdk pelora load video\n"
        "expect get GameController._gameStatus[2] == x\n"
        "expect get GameController._gameStatus.length == 0\n"
        "expect text \"A B/C\" contains \"Level : 1\"\n"
        "ad skip\n",
        "all.txt");
    ASSERT_FALSE(result.error) << result.error->line << ": " << result.error->message;
    // The list reads each line again when asked: keep the commands.
    std::vector<Command> c;
    for (const Command& command : result.script.commands) c.push_back(command);
    ASSERT_EQ(c.size(), 18u);

    // Each command line reads into the command's own type.
    EXPECT_EQ(c[0].word(), "ads");
    const auto& ads = std::get<commands::Ads>(c[0].body);
    EXPECT_EQ(ads.unit, "IntersitialHighId");
    EXPECT_EQ(ads.behaviour.kind, sdk::Outcome::Error);
    EXPECT_EQ(ads.behaviour.errorCode, 2);
    EXPECT_DOUBLE_EQ(ads.behaviour.latency, 1.5);
    EXPECT_EQ(c[1].word(), "ads");
    EXPECT_EQ(std::get<commands::AdsInit>(c[1].body).init.kind, sdk::InitOutcome::Fail);
    EXPECT_EQ(std::get<commands::Network>(c[2].body).reachability, Reachability::Carrier);
    EXPECT_DOUBLE_EQ(std::get<commands::Wait>(c[3].body).seconds, 7.5);
    EXPECT_EQ(c[4].line, 5);
    EXPECT_EQ(std::get<commands::Call>(c[4].body).args.at(0).text, "Gameplay");
    EXPECT_EQ(std::get<commands::Call>(c[5].body).args.at(0).text, "-20");
    EXPECT_EQ(std::get<commands::Click>(c[6].body).path, "MenuCanvas/Home/Play Button");
    EXPECT_TRUE(std::get<commands::Key>(c[7].body).down);
    EXPECT_DOUBLE_EQ(std::get<commands::Axis>(c[8].body).value, -0.5);
    EXPECT_DOUBLE_EQ(std::get<commands::Pointer>(c[9].body).dy, -4.0);
    EXPECT_EQ(std::get<commands::Frames>(c[10].body).count, 30);

    // The unit of an sdk count is optional: the operator tells where the query ends.
    const auto& sdkCount = std::get<commands::Expect>(c[11].body);
    EXPECT_EQ(sdkCount.query.args,
              (std::vector<std::string>{"admob", "interstitial.load", "IntersitialHighId"}));
    EXPECT_EQ(sdkCount.op, CompareOp::GreaterEqual);
    EXPECT_EQ(std::get<commands::Expect>(c[12].body).query.args.size(), 2u);
    const auto& printed = std::get<commands::Print>(c[13].body);
    EXPECT_EQ(printed.query.args.size(), 3u);
    EXPECT_EQ(printed.query.text, "sdk pelora load video");

    EXPECT_EQ(std::get<commands::Expect>(c[14].body).query.member, "_gameStatus");
    EXPECT_EQ(std::get<commands::Expect>(c[14].body).query.index, 2);
    EXPECT_TRUE(std::get<commands::Expect>(c[15].body).query.length);
    const auto& text = std::get<commands::Expect>(c[16].body);
    EXPECT_EQ(text.query.text, "text \"A B/C\"");
    EXPECT_EQ(text.expected.text, "Level : 1");
    EXPECT_EQ(text.op, CompareOp::Contains);
    EXPECT_EQ(std::get<commands::Ad>(c[17].body).action, AdAction::Skip);
}

}  // namespace
}  // namespace stampede::scenario
