// Unit tests of the generators' shared random source and argument reading.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "args.hpp"
#include "rng.hpp"

namespace {

TEST(Rng, FirstValuesFromSeedOne) {
  Rng rng(1);
  EXPECT_EQ(rng.next(), 1082269761ULL);
  EXPECT_EQ(rng.next(), 1152992998833853505ULL);
  EXPECT_EQ(rng.next(), 11177516664432764457ULL);
  EXPECT_EQ(rng.state, 11177516664432764457ULL);
}

// The step written out from its definition, on seeds with high bits set,
// where a lost bit or an arithmetic right shift would show.
TEST(Rng, StepMatchesDefinition) {
  for (std::uint64_t seed : {1ULL, 2ULL, 0x8000000000000000ULL, ~0ULL, 0x123456789abcdefULL}) {
    Rng rng(seed);
    std::uint64_t x = seed;
    for (int i = 0; i < 100; ++i) {
      x ^= x << 13;
      x ^= x >> 7;
      x ^= x << 17;
      ASSERT_EQ(rng.next(), x);
      ASSERT_NE(x, 0u);
    }
  }
}

TEST(Rng, RangeOfOneValueStillDraws) {
  Rng rng(1), twin(1);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(rng.range(5, 6), 5u);
    twin.next();
    EXPECT_EQ(rng.state, twin.state);
  }
}

TEST(Rng, RangeIsPlainRemainder) {
  Rng rng(12345), twin(12345);
  const std::vector<std::pair<std::uint64_t, std::uint64_t>> bounds = {
      {0, 7}, {10, 13}, {1, ~0ULL}, {0, ~0ULL}, {~0ULL - 3, ~0ULL}, {100, 101}};
  for (auto [from, to] : bounds) {
    std::uint64_t x = twin.next();
    EXPECT_EQ(rng.range(from, to), from + x % (to - from));
  }
}

// The stop leaves the state as it was: an exit handler registered in the
// dying process prints it.
Rng* watched = nullptr;
void print_watched() { std::fprintf(stderr, "state=%llu\n", static_cast<unsigned long long>(watched->state)); }

TEST(RngDeathTest, EmptyRangeStopsWithoutDrawing) {
  for (auto [from, to] : std::vector<std::pair<std::uint64_t, std::uint64_t>>{{3, 3}, {4, 3}, {0, 0}}) {
    EXPECT_EXIT(
        {
          static Rng rng(1);
          watched = &rng;
          std::atexit(print_watched);
          rng.range(from, to);
        },
        testing::ExitedWithCode(101), "empty random range(.|\n)*state=1\n");
  }
}

TEST(RandomWord, LengthZeroDrawsNothing) {
  Rng rng(77);
  EXPECT_EQ(random_word(rng, 0, 0), "");
  EXPECT_EQ(random_word(rng, 0, 26), "");
  EXPECT_EQ(rng.state, 77u);
}

TEST(RandomWordDeathTest, AlphabetOfZeroStops) {
  EXPECT_EXIT(
      {
        Rng rng(1);
        random_word(rng, 1, 0);
      },
      testing::ExitedWithCode(101), "empty random range");
}

TEST(RandomWordDeathTest, HugeLengthWithAlphabetOfZeroStops) {
  EXPECT_EXIT(
      {
        Rng rng(1);
        random_word(rng, ~0ULL, 0);
      },
      testing::ExitedWithCode(101), "empty random range");
}

TEST(RandomWord, BytesFromDraws) {
  for (std::uint64_t max_c : {1ULL, 2ULL, 26ULL, 31ULL, 200ULL, 256ULL, 300ULL, ~0ULL}) {
    Rng rng(99), twin(99);
    std::string w = random_word(rng, 50, max_c);
    ASSERT_EQ(w.size(), 50u);
    for (char ch : w) {
      std::uint64_t c = twin.next() % max_c;
      EXPECT_EQ(static_cast<unsigned char>(ch), (97 + c) % 256);
    }
    EXPECT_EQ(rng.state, twin.state);
  }
}

TEST(RandomWord, TwentySixGivesLowercase) {
  Rng rng(2026);
  std::string w = random_word(rng, 10000, 26);
  for (char ch : w) ASSERT_TRUE(ch >= 'a' && ch <= 'z') << int(ch);
  EXPECT_NE(w.find('a'), std::string::npos);
  EXPECT_NE(w.find('z'), std::string::npos);
}

struct Text {
  std::string name, bytes;
  bool valid;
};

const std::vector<Text> texts = {
    {"empty", "", true},
    {"ascii", "hello, world\x7f\x01", true},
    {"nul_byte", std::string("a\0b", 3), true},
    {"two_byte_lowest", "\xc2\x80", true},
    {"two_byte_highest", "\xdf\xbf", true},
    {"three_byte_lowest", "\xe0\xa0\x80", true},
    {"three_byte_before_surrogates", "\xed\x9f\xbf", true},
    {"three_byte_after_surrogates", "\xee\x80\x80", true},
    {"three_byte_highest", "\xef\xbf\xbf", true},
    {"four_byte_lowest", "\xf0\x90\x80\x80", true},
    {"four_byte_middle", "\xf3\xbf\xbf\xbf", true},
    {"four_byte_highest", "\xf4\x8f\xbf\xbf", true},
    {"mixed", "a\xc3\xa9z\xe2\x82\xac\xf0\x9f\x98\x80!", true},
    {"lone_continuation", "\x80", false},
    {"continuation_after_ascii", "a\xbf", false},
    {"overlong_c0", "\xc0\x80", false},
    {"overlong_c1", "\xc1\xbf", false},
    {"overlong_three_byte", "\xe0\x9f\xbf", false},
    {"overlong_four_byte", "\xf0\x8f\xbf\xbf", false},
    {"surrogate_low_end", "\xed\xa0\x80", false},
    {"surrogate_high_end", "\xed\xbf\xbf", false},
    {"above_10ffff", "\xf4\x90\x80\x80", false},
    {"lead_f5", "\xf5\x80\x80\x80", false},
    {"lead_ff", "\xff", false},
    {"lead_fe", "\xfe", false},
    {"truncated_two_byte", "\xc3", false},
    {"truncated_three_byte", "\xe2\x82", false},
    {"truncated_four_byte", "\xf0\x9f\x98", false},
    {"truncated_then_ascii", "\xe2\x82z", false},
    {"two_leads", "\xc3\xc3\xa9", false},
    {"valid_then_stray", "\xc3\xa9\xa9", false},
    {"five_byte_form", "\xf8\x88\x80\x80\x80", false},
};

void PrintTo(const Text& t, std::ostream* os) { *os << t.name; }

class Utf8 : public testing::TestWithParam<Text> {};
TEST_P(Utf8, Table) { EXPECT_EQ(is_utf8(GetParam().bytes), GetParam().valid); }
INSTANTIATE_TEST_SUITE_P(Text, Utf8, testing::ValuesIn(texts),
                         [](const testing::TestParamInfo<Text>& i) { return i.param.name; });

// Every code point is accepted in its own encoding, and every sequence of up
// to two bytes agrees with a decoder written from the code point ranges.
std::string encode(std::uint32_t cp) {
  std::string s;
  auto b = [&](std::uint32_t v) { s += static_cast<char>(v); };
  if (cp < 0x80) b(cp);
  else if (cp < 0x800) b(0xC0 | cp >> 6), b(0x80 | (cp & 63));
  else if (cp < 0x10000) b(0xE0 | cp >> 12), b(0x80 | (cp >> 6 & 63)), b(0x80 | (cp & 63));
  else b(0xF0 | cp >> 18), b(0x80 | (cp >> 12 & 63)), b(0x80 | (cp >> 6 & 63)), b(0x80 | (cp & 63));
  return s;
}

TEST(Utf8, EveryScalarValueEncodes) {
  for (std::uint32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
    ASSERT_EQ(is_utf8(encode(cp)), !surrogate) << cp;
  }
}

TEST(Utf8, AllOneAndTwoByteStrings) {
  for (int a = 0; a < 256; ++a) {
    std::string one(1, static_cast<char>(a));
    ASSERT_EQ(is_utf8(one), a < 0x80) << a;
    for (int b = 0; b < 256; ++b) {
      std::string two = one + static_cast<char>(b);
      bool want = (a < 0x80 && b < 0x80) || (a >= 0xC2 && a <= 0xDF && b >= 0x80 && b <= 0xBF);
      ASSERT_EQ(is_utf8(two), want) << a << " " << b;
    }
  }
}

TEST(Utf8DeathTest, CheckTextStops) {
  check_text("plain");
  check_text("\xc3\xa9");
  EXPECT_EXIT(check_text("\xc3"), testing::ExitedWithCode(101), "UTF-8");
}

TEST(StopDeathTest, MessageAndStatus) {
  EXPECT_EXIT(stop("something failed"), testing::ExitedWithCode(101), "^something failed\n$");
}

// read_args takes a writable argv like main's.
ArgMap args_of(std::vector<std::string> list) {
  std::vector<char*> argv;
  for (auto& s : list) argv.push_back(s.data());
  return read_args(static_cast<int>(argv.size()), argv.data());
}

TEST(ReadArgs, CutsAtEqualsAndLastKeyWins) {
  ArgMap m = args_of({"prog", "seed=3", "plain", "seed=4", "a=b=c", "e=", "=x", "q==z", "max_n=+5"});
  ArgMap want = {{"seed", "4"}, {"a", "b"}, {"e", ""}, {"", "x"}, {"q", ""}, {"max_n", "+5"}};
  EXPECT_EQ(m, want);
}

TEST(ReadArgs, ProgramNameCounts) {
  EXPECT_EQ(args_of({"seed=9"}), (ArgMap{{"seed", "9"}}));
  EXPECT_EQ(args_of({}), ArgMap{});
}

TEST(ParseNumber, Table) {
  const std::vector<std::pair<std::string, std::optional<std::uint64_t>>> table = {
      {"0", 0},
      {"7", 7},
      {"+7", 7},
      {"007", 7},
      {"+000", 0},
      {"18446744073709551615", 18446744073709551615ULL},
      {"000018446744073709551615", 18446744073709551615ULL},
      {"18446744073709551614", 18446744073709551614ULL},
      {"18446744073709551616", std::nullopt},
      {"18446744073709551620", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"184467440737095516150", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"++7", std::nullopt},
      {"-7", std::nullopt},
      {"-0", std::nullopt},
      {"7x", std::nullopt},
      {"x7", std::nullopt},
      {" 7", std::nullopt},
      {"7 ", std::nullopt},
      {"1 2", std::nullopt},
      {"1.0", std::nullopt},
      {"0x10", std::nullopt},
      {"1e3", std::nullopt},
      {std::string("1\0", 2), std::nullopt},
  };
  for (auto& [text, want] : table) EXPECT_EQ(parse_number(text), want) << quoted(text);
}

TEST(Param, FallbackAndValue) {
  ArgMap m = {{"a", "12"}, {"b", "+0"}};
  EXPECT_EQ(param(m, "a", 5), 12u);
  EXPECT_EQ(param(m, "b", 5), 0u);
  EXPECT_EQ(param(m, "c", 5), 5u);
  EXPECT_EQ(required(m, "a"), 12u);
}

TEST(ParamDeathTest, MissingOrMalformedStops) {
  ArgMap m = {{"bad", "1x"}, {"empty", ""}};
  EXPECT_EXIT(param(m, "bad", 1), testing::ExitedWithCode(101), "\"bad\".*not a number.*\"1x\"");
  EXPECT_EXIT(param(m, "empty", 1), testing::ExitedWithCode(101), "\"empty\".*not a number");
  EXPECT_EXIT(required(m, "gone"), testing::ExitedWithCode(101), "\"gone\".*missing");
  EXPECT_EXIT(required(m, "bad"), testing::ExitedWithCode(101), "\"bad\".*not a number");
}

TEST(Quoted, EscapesKeepOneLine) {
  EXPECT_EQ(quoted("abc"), "\"abc\"");
  EXPECT_EQ(quoted(""), "\"\"");
  EXPECT_EQ(quoted("a\"b\\c"), "\"a\\\"b\\\\c\"");
  EXPECT_EQ(quoted("x\ny\r\xff"), "\"x\\x0ay\\x0d\\xff\"");
}

}  // namespace
