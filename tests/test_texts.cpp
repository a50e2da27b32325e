// test_texts.cpp -- the committed scroller texts as a viewer meets them, timed from the scroll
// speeds: one pass of the big text, how soon every control has been named, the longest paragraph,
// and a bar text that keeps to itself. The figures are printed, so the log shows how close they run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "assets/font_cells.h"
#include "base/controls.h"
#include "base/display.h"
#include "base/pacing.h"
#include "effects/bar_scroller.h"
#include "support/bmp_fixture.h"

namespace {

constexpr double longest_pass_seconds = 6 * 60;
constexpr double controls_within_seconds = 45;
constexpr double longest_paragraph_seconds = 60;

std::string committed_text(const char* name)
{
    const std::vector<unsigned char> bytes = read_file(std::string(COPPERLINE_SOURCE_DIR) + "/assets/data/" + name);
    return std::string(bytes.begin(), bytes.end());
}

// Every byte of the big text takes one cell, line ends included, at the default speed.
double big_seconds(double bytes)
{
    return bytes * big_cell_width / (double(Controls{}.scroll_speed) * frames_per_second);
}

// The text starts with a screenful already shown; byte `end` has come in at the right edge once
// the text has moved its cells less that screenful.
double big_seconds_until_shown(std::size_t end)
{
    return std::max(0.0, big_seconds(double(end)) - big_seconds(double(screen_width) / big_cell_width));
}

bool is_letter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// Where the first mention of `word` as a whole word ends, or npos.
std::size_t first_word_end(const std::string& text, const std::string& word)
{
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const std::size_t end = at + word.size();
        if ((at == 0 || !is_letter(text[at - 1])) && (end == text.size() || !is_letter(text[end])))
            return end;
    }
    return std::string::npos;
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', from)) {
        lines.push_back(text.substr(from, end + 1 - from));
        from = end + 1;
    }
    if (from < text.size())
        lines.push_back(text.substr(from));
    return lines;
}

}   // namespace

TEST(CommittedBigText, OnePassTakesAtMostSixMinutesAtTheDefaultSpeed)
{
    const std::string text = committed_text("scrolltext.txt");
    const double seconds = big_seconds(double(text.size()));
    std::printf("big text: %zu bytes, one pass %.1f s\n", text.size(), seconds);
    EXPECT_LE(seconds, longest_pass_seconds);
}

TEST(CommittedBigText, NoParagraphRunsOverAMinute)
{
    const std::vector<std::string> paragraphs = lines_of(committed_text("scrolltext.txt"));
    ASSERT_GT(paragraphs.size(), 1u);
    std::size_t longest = 0;
    for (const std::string& paragraph : paragraphs) {
        longest = std::max(longest, paragraph.size());
        EXPECT_LE(big_seconds(double(paragraph.size())), longest_paragraph_seconds) << paragraph;
    }
    std::printf("big text: %zu paragraphs, the longest %.1f s\n", paragraphs.size(), big_seconds(double(longest)));
}

// Each key the viewer has, as the README's controls table names it.
class CommittedBigTextControls : public testing::TestWithParam<const char*> {};

TEST_P(CommittedBigTextControls, AreNamedWithinTheFirst45SecondsOfScrolling)
{
    const std::string text = committed_text("scrolltext.txt");
    const std::size_t end = first_word_end(text, GetParam());
    ASSERT_NE(end, std::string::npos) << GetParam() << " is never named";
    const double seconds = big_seconds_until_shown(end);
    std::printf("big text: %s on the screen after %.1f s\n", GetParam(), seconds);
    EXPECT_LE(seconds, controls_within_seconds);
}

INSTANTIATE_TEST_SUITE_P(Keys, CommittedBigTextControls,
                         testing::Values("LEFT", "RIGHT", "DOWN", "UP", "SHIFT", "SPACE", "MOUSE", "ALT", "ENTER",
                                         "ESCAPE"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             std::transform(name.begin(), name.end(), name.begin(), ::tolower);
                             return name;
                         });

// The bar comes round every minute or so: a line there that sends the viewer's eyes elsewhere
// nags on every round.
TEST(CommittedBarText, NoLineSendsTheViewerToLookElsewhere)
{
    const std::string text = committed_text("scrolltext2.txt");
    const std::size_t shown =
        text.size() - std::size_t(std::count(text.begin(), text.end(), '\r'));   // CR LF shows as one space
    std::printf("bar text: one round %.1f s\n", double(shown) * mini_cell_width / (bar_shift * frames_per_second));
    for (const char* pointer : {"UP THERE", "ABOVE", "BELOW", "LOOK AT", "KEEP READING", "WATCH THE", "UP TOP"})
        EXPECT_EQ(text.find(pointer), std::string::npos) << pointer;
}
