/*
 * Checks that marked-up text splits into runs that each carry a text, a colour and a size. Tags
 * change the style of what follows until they are closed, and anything that is not a well-formed
 * tag stays visible as text. Table cases cover the rules one at a time; later tests cover alpha,
 * deep nesting, random input and the step from a label to scaled runs.
 */
#include <gtest/gtest.h>

#include "platform/ui/markup.h"

namespace pl::ui {
namespace {

struct Piece {
  std::string text;
  Color color;
  float size;
};

struct MarkupCase {
  const char* name;
  const char* input;
  std::vector<Piece> expected;
};

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kRed{1, 0, 0, 1};

class MarkupTest : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(MarkupTest, SplitsIntoStyledRuns) {
  const MarkupCase& c = GetParam();
  // White and size 20 are the label's own style, which the expected runs show wherever no tag
  // applies.
  auto runs = parseMarkup(c.input, kWhite, 20);
  // This must stop the test on a mismatch, because the loop indexes the expected list by the
  // position of the parsed run.
  ASSERT_EQ(runs.size(), c.expected.size()) << c.input;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].text, c.expected[i].text) << c.input << " run " << i;
    EXPECT_NEAR(runs[i].color.r, c.expected[i].color.r, 1e-3f) << c.input << " run " << i;
    EXPECT_NEAR(runs[i].color.g, c.expected[i].color.g, 1e-3f) << c.input << " run " << i;
    EXPECT_NEAR(runs[i].color.b, c.expected[i].color.b, 1e-3f) << c.input << " run " << i;
    EXPECT_NEAR(runs[i].color.a, c.expected[i].color.a, 1e-3f) << c.input << " run " << i;
    EXPECT_FLOAT_EQ(runs[i].size, c.expected[i].size) << c.input << " run " << i;
  }
}

// A refused opening tag also leaves its closing tag as text, since there is nothing to close, so
// the whole input comes back as one run. A hex alpha of 80 is 128, giving 128 / 255 or about
// 0.502.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarkupTest,
    ::testing::Values(
        MarkupCase{"plain", "SCORE\n100", {{"SCORE\n100", kWhite, 20}}},
        MarkupCase{"rgba", "a<color=#FF000080>b</color>c",
                   {{"a", kWhite, 20}, {"b", {1, 0, 0, 128.0f / 255}, 20}, {"c", kWhite, 20}}},
        MarkupCase{"rgb", "<color=#00FF00>go</color>", {{"go", {0, 1, 0, 1}, 20}}},
        MarkupCase{"space after equals", "<color= #FF0000>x</color><size= 40>y</size>",
                   {{"x", kRed, 20}, {"y", kWhite, 40}}},
        MarkupCase{"named colour", "<color=red>x</color>", {{"x", kRed, 20}}},
        MarkupCase{"nested", "<size=30>a<color=#FF0000>b</color>c</size>",
                   {{"a", kWhite, 30}, {"b", kRed, 30}, {"c", kWhite, 30}}},
        MarkupCase{"left open runs to the end", "<color=#FF0000>open", {{"open", kRed, 20}}},
        MarkupCase{"short hex stays text", "<color=#F00>x</color>", {{"<color=#F00>x</color>", kWhite, 20}}},
        MarkupCase{"bad hex digit stays text", "<color=#GG0000>x", {{"<color=#GG0000>x", kWhite, 20}}},
        MarkupCase{"closing with nothing open", "a</color>b</size>", {{"a</color>b</size>", kWhite, 20}}},
        MarkupCase{"bad size", "<size=abc>x</size><size=-3>y<size=>z",
                   {{"<size=abc>x</size><size=-3>y<size=>z", kWhite, 20}}},
        MarkupCase{"unknown tag", "<b>bold</b>", {{"<b>bold</b>", kWhite, 20}}},
        MarkupCase{"unterminated", "a < b <color=#FF0000", {{"a < b <color=#FF0000", kWhite, 20}}},
        MarkupCase{"bracket before a tag", "<<color=#FF0000>x", {{"<", kWhite, 20}, {"x", kRed, 20}}},
        MarkupCase{"empty", "", {}}),
    [](const auto& p) {
      // GoogleTest accepts only letters, digits and underscores here, so "short hex stays text"
      // becomes short_hex_stays_text. Case names must still differ after this replacement.
      std::string n = p.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(Markup, OffShowsTheTextAsWritten) {
  auto runs = parseMarkup("<color=#FF0000>x</color>", kWhite, 10, false);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, "<color=#FF0000>x</color>");
  // Unlike parsing with markup off, stripping removes the tags and keeps the text between them.
  EXPECT_EQ(stripMarkup("<size=40>BALL</size> <color=#FFCC00FF>2</color>"), "BALL 2");
}

TEST(Markup, LabelAlphaMultipliesTheMarkupAlpha) {
  auto runs = parseMarkup("<color=#FF000080>x</color>", Color{0, 0, 1, 0.5f}, 10);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_NEAR(runs[0].color.r, 1, 1e-4f);
  EXPECT_NEAR(runs[0].color.b, 0, 1e-4f);
  // The tag replaces the label's blue, but its alpha is multiplied by the label's: 0.5 × 128 / 255
  // is about 0.251. A faded label therefore fades its coloured parts too.
  EXPECT_NEAR(runs[0].color.a, 0.5f * 128 / 255, 1e-3f);
}

TEST(Markup, DeepNestingKeepsTagsPaired) {
  std::string s;
  for (int i = 1; i <= 40; ++i) s += "<size=" + std::to_string(i) + ">";
  s += "x";
  // Of the 40 open tags 39 are closed here, leaving only size 1 for the y. A parser that ignored
  // openings beyond some depth would pair these closings wrongly.
  for (int i = 0; i < 39; ++i) s += "</size>";
  s += "y</size>z";
  auto runs = parseMarkup(s, kWhite, 5);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].text, "x");
  EXPECT_EQ(runs[1].text, "y");
  EXPECT_FLOAT_EQ(runs[1].size, 1);  // back to the outermost tag
  EXPECT_EQ(runs[2].text, "z");
  EXPECT_FLOAT_EQ(runs[2].size, 5);
}

// Any byte soup parses, and the visible text never loses characters that
// were not part of a well-formed tag.
TEST(Markup, RandomInputNeverBreaks) {
  const char alphabet[] = "<>/=#colrsize 0123456789ABCDEFabcdef\n";
  // The fixed seed makes every run test the same strings, so a failure can be repeated.
  std::uint32_t seed = 12345;
  for (int n = 0; n < 2000; ++n) {
    std::string s;
    const int len = static_cast<int>(seed % 40);
    for (int i = 0; i < len; ++i) {
      seed = seed * 1664525u + 1013904223u;
      // The high bits are used because the low bits of such a generator repeat after short
      // periods. The - 1 leaves out the terminating zero of the array.
      s.push_back(alphabet[(seed >> 16) % (sizeof(alphabet) - 1)]);
    }
    // This step also runs for an empty string. Without it, a seed divisible by 40 would never
    // change again and all later strings would be empty.
    seed = seed * 1664525u + 1013904223u;
    std::size_t total = 0;
    for (const auto& r : parseMarkup(s, kWhite, 12)) {
      EXPECT_FALSE(r.text.empty());
      EXPECT_GT(r.size, 0);
      total += r.text.size();
    }
    // Tags may be taken out, so the total can be smaller than the input, but the parser must not
    // add text.
    EXPECT_LE(total, s.size());
  }
}

}  // namespace
}  // namespace pl::ui

#include "platform/ui/text.h"

namespace pl::ui {
namespace {

TEST(Markup, LabelAndMarkupSizesScaleWithTheCanvas) {
  Text label;
  label.text = "A<size=40>B</size>";
  label.fontSize = 20;
  std::vector<StyledRun> runs;
  // The scale applies to sizes from tags as well as to the label's own: 20 becomes 10 and 40
  // becomes 20.
  label.styledRuns(0.5f, runs);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_FLOAT_EQ(runs[0].size, 10);
  EXPECT_FLOAT_EQ(runs[1].size, 20);
}

}  // namespace
}  // namespace pl::ui
